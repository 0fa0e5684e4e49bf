#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace kardeno {

class AddressDatabase;
struct AddressRecord;

// Tabs become one to eight blanks, up to the next multiple of eight columns.
QByteArray expandTabs(const QByteArray& text);

// Is record r similar to the criteria q? Plz, Strasse and Ort terms must each be empty or occur in r (upper-cased,
// tabs expanded for Strasse and Ort), and at least one of the three must be filled in.
bool isSimilarAddress(const char* criteriaBytes, const char* recordBytes);

// The stored addresses similar to criteria (as isSimilarAddress says), in file order: every record but `except`
// (the slot being entered) and the free slots. Empty when none of the three terms is filled in. The database's
// buffers are left alone; a record that cannot be read is left out.
std::vector<std::int32_t> findSimilarAddresses(AddressDatabase& db, const AddressRecord& criteria,
                                               std::int32_t except);

} // namespace kardeno
