#pragma once

#include "settings/AppState.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kardeno {

class AddressDatabase;

// "KundenList.TMP" in this process's work directory (workFilesDir, made on first use): the hits of the last search or
// similar-address check, one decimal record index per line, CR LF line ends, ascending. An empty file lists every
// record. Throws FileError when the private directory cannot be made.
QString customerListPath(AppState& state);

// The text of a list file, and the numbers of one: read in order until the first line that is no number.
QByteArray formatCustomerList(const std::vector<std::int32_t>& indexes);
std::vector<std::int32_t> parseCustomerList(const QByteArray& text);

// Creates (or empties) the list file, never through a link; throws FileError when that fails.
void writeCustomerList(const QString& path, const std::vector<std::int32_t>& indexes);
// The record indexes of a list file in file order, read until the first line that is no number.
// Blank lines are skipped. A missing file reads as empty. Throws FileError when an existing file cannot be read.
std::vector<std::int32_t> readCustomerList(const QString& path);

// Calls visit(index, bytes) for the main records 0 .. count - 1 of the database, read in large blocks. A record
// that cannot be read is left out, as readAddress would treat it as a free slot; the result is the index of the
// first such record, -1 when every record was read.
std::int32_t forEachRecordBlock(AddressDatabase& db, std::int32_t count,
                        const std::function<void(std::int32_t, const char*)>& visit);

struct SearchScanResult {
    std::int32_t hitCount = 0;
    std::int32_t firstHit = -1; // the index of the first hit, -1 without hits
};

// The search of the address window: copies db.address into db.searchTemplate and writes the index of every
// record that matches it (QueryByExample) into the list file at listPath. The file is read in large blocks;
// db.address is left as it was (the caller reloads its record anyway). Throws FileError on a file failure.
SearchScanResult runSearchScan(AddressDatabase& db, const QString& listPath);

} // namespace kardeno
