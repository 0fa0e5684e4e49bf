#pragma once

#include "db/AddressRecord.h"
#include "db/SortWriter.h"

#include <QString>

#include <functional>
#include <optional>

namespace kardeno {

class AlertPresenter;
class ProgressSink;

// The twelve fields a database can be sorted by, in the order of the sort dialog's buttons.
enum class SortField {
    Kundennummer,
    Kennung,
    Anrede,
    Firma,
    Name,
    Vorname,
    Strasse,
    Plz,
    Ort,
    Telefon,
    Telefax,
    Kontakt
};
constexpr int SortFieldCount = 12;

AddressRecord::Field recordFieldOf(SortField field);
// The names the batch command takes: "Kundennummer" ... "Strasse" ... "Kontakt".
QString sortFieldName(SortField field);
std::optional<SortField> sortFieldFromName(const QString& name);

struct SortOptions {
    SortField field = SortField::Kundennummer;
    bool descending = false;
    bool numeric = false;
};

enum class SortResult {
    Sorted,
    EmptyDatabase,  // nothing to do, no message
    NotEnoughSpace, // message 13 shown, nothing changed
    Cancelled,      // the user pressed "Abbruch", nothing changed
    ReplaceFailed,  // message 47 shown, nothing changed
};

// Rewrites a main database file in the order of one field, keeping only the addresses in use that are not
// almost empty. The sorted records go to a temporary file named after "ABCSort.TMP" beside the database, which
// then replaces the main file by one rename; the special-data and multimedia files are not touched. The keys are
// held in memory, then one window of sorted records at a time (writeSortedRecords). The sort holds the database's
// exclusive lock: when another program uses the database it throws FileBusyError and changes nothing. A failure to read
// the main file throws FileError after removing the temporary file; a failure to write the sorted file shows message 47
// with its cause.
class DatabaseSorter {
public:
    static constexpr const char* TempName = "ABCSort.TMP";

    DatabaseSorter(const QString& mainPath, ProgressSink& progress, AlertPresenter& alerts);

    SortResult sort(const SortOptions& options);

    // Free bytes on the file system that holds a directory (QStorageInfo); replaceable for tests.
    std::function<qint64(const QString& directory)> freeBytes;
    // Called when the sorted file is complete on disk, just before it replaces the main file.
    std::function<void()> beforeReplace;
    // Records put in order in memory at a time (a multiple of SortWindowAlignment); smaller in tests.
    std::int32_t windowRecords = SortWindowRecords;

private:
    QString m_mainPath;
    ProgressSink& m_progress;
    AlertPresenter& m_alerts;
};

} // namespace kardeno
