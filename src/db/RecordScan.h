#pragma once

#include "db/AddressRecord.h"

#include <string_view>

namespace kardeno {

// Allocation-free looks at a raw 542-byte address record, for the loops that walk a whole main file.

// The text of a slot up to its first zero byte, at most the slot's size.
inline std::string_view slotText(const char* record, TextSlot slot)
{
    const char* start = record + slot.offset;
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(slot.size) && start[length] != '\0')
        ++length;
    return {start, length};
}

// The same blanks that QByteArray::trimmed() removes.
inline bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline std::string_view trimmedText(std::string_view text)
{
    while (!text.empty() && isBlankByte(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankByte(text.back()))
        text.remove_suffix(1);
    return text;
}

inline std::string_view trimmedSlotText(const char* record, AddressRecord::Field field)
{
    return trimmedText(slotText(record, AddressRecord::Slots[field]));
}

inline bool isDeletedRecord(const char* record)
{
    const QByteArray& mark = AddressRecord::deletedMarkAnsi();
    return trimmedSlotText(record, AddressRecord::Kundennummer) == std::string_view(mark.constData(), mark.size());
}

// Firma, Name, Vorname and Straße all empty after trimming.
inline bool isAlmostEmptyRecord(const char* record)
{
    return trimmedSlotText(record, AddressRecord::Firma).empty() &&
           trimmedSlotText(record, AddressRecord::Name).empty() &&
           trimmedSlotText(record, AddressRecord::Vorname).empty() &&
           trimmedSlotText(record, AddressRecord::Strasse).empty();
}

// The addresses that sorting and cleanup keep: in use and not almost empty.
inline bool isKeptAddress(const char* record)
{
    return !isDeletedRecord(record) && !isAlmostEmptyRecord(record);
}

} // namespace kardeno
