#pragma once

#include "db/AddressRecord.h"

#include <QByteArray>

#include <array>
#include <optional>

namespace kardeno {

// The address fields an import field can be assigned to. The number is the target's place in the assignment
// window's list of address fields (0 = "nicht importieren"), so that list index and target are the same.
namespace ImportTarget {
constexpr int None = 0;
constexpr int Kundennummer = 1;
constexpr int LastMainField = 15; // targets above it go to the special-data record
constexpr int Vk = 16;
constexpr int Rabatt = 17;
constexpr int Count = 25;        // "nicht importieren" and the 24 fields
constexpr int DefaultCount = 31; // the defaults table has room for targets 0 to 30
} // namespace ImportTarget

// Where a target's value goes: a text field of the main or the special-data record, or one of the two numbers.
struct TargetDestination {
    enum class Kind { None, Main, Special, Vk, Rabatt };
    Kind kind = Kind::None;
    int field = 0; // AddressRecord::Field or SpecialRecord::Field
};
TargetDestination targetDestination(int target);

// The target of a name as the address-field list shows it ("Straße", "1.Bemerkung", ...), compared case-blind;
// "Strasse" is taken for "Straße".
std::optional<int> targetByName(const QString& name);

// The numeric value of a text: the decimal number at its start, 0 when there is none.
double leadingNumber(const QByteArray& text);

// The buffers one imported address is assembled in, and the two flags the store step keeps.
struct ImportedAddress {
    AddressRecord& address;
    SpecialRecord& special;
    bool numberSupplied = false; // for the whole run: a non-blank value was stored for Kundennummer
    bool hasSpecialData = false; // for one record: a non-blank value was stored for a target above 15
};

// A value bound for a target, looked at once: where it goes, whether it is blank, and for VK and Rabatt its number.
// A default is prepared once for a whole import.
struct PreparedValue {
    int target = ImportTarget::None;
    TargetDestination destination;
    QByteArrayView text;
    bool blank = true;
    std::int8_t number = 0; // VK and Rabatt: the value limited to their range
};
PreparedValue prepareImportValue(int target, QByteArrayView value);

// Stores a value (a default or an import value) into the target's destination, cut to the field's room.
void storePreparedValue(ImportedAddress& into, const PreparedValue& value);
inline void storeImportValue(ImportedAddress& into, int target, QByteArrayView value)
{
    storePreparedValue(into, prepareImportValue(target, value));
}

} // namespace kardeno
