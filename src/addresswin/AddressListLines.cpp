/*
 * Builds the text lines of the address list as single-byte strings, so that one byte fills one
 * column. The header and the entries of a mode share the same column widths, and visiblePart later
 * cuts both by the same offset, which keeps the bars aligned in the two padded modes. In the
 * real-length mode columns vary from entry to entry.
 */
#include "addresswin/AddressListLines.h"

#include <array>

namespace kardeno {

namespace {

constexpr std::array<AddressRecord::Field, 7> ListedFields{AddressRecord::Kundennummer, AddressRecord::Firma,
                                                           AddressRecord::Name,         AddressRecord::Vorname,
                                                           AddressRecord::Strasse,      AddressRecord::Plz,
                                                           AddressRecord::Ort};
// Both width tables run parallel to ListedFields; a change to one must be matched in the others
// and in the header's blanks.
constexpr std::array<int, 7> FixedWidths{12, 60, 60, 25, 60, 9, 40};
constexpr std::array<int, 7> CompressedWidths{12, 20, 20, 12, 20, 7, 20};

QByteArray padOrCut(const QByteArray& text, int width)
{
    if (text.size() >= width)
        return text.left(width);
    return text + QByteArray(width - text.size(), ' ');
}

QByteArray blanks(int count)
{
    return QByteArray(count, ' ');
}

// Removes spaces but no other whitespace. For a text of spaces alone, first meets last and the
// result is empty.
QByteArray trimBlanks(const QByteArray& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

AddressListMode addressListModeFromFlag(std::uint8_t flag)
{
    switch (flag) {
    case 1: return AddressListMode::CompressedLength;
    case 2: return AddressListMode::RealLength;
    default: return AddressListMode::FixedLength;
    }
}

// The blanks fill each title to its column width: in the fixed mode " Firma" has 6 characters, and
// 54 more make 60. The literal for "Straße" is split because the following "e" would otherwise be
// read as part of the hex escape.
QByteArray addressListHeader(AddressListMode mode)
{
    // "Straße" in Windows-1252.
    const QByteArray strasse("Stra\xdf" "e");
    switch (mode) {
    case AddressListMode::FixedLength:
        return "Kundennummer| Firma" + blanks(54) + "| Name" + blanks(55) + "| Vorname" + blanks(17) + "| " + strasse
               + blanks(53) + "| Plz     | Ort";
    case AddressListMode::CompressedLength:
        return "Kundennummer| Firma" + blanks(14) + "| Name" + blanks(15) + "| Vorname" + blanks(4) + "| " + strasse
               + blanks(13) + "| Plz   | Ort";
    case AddressListMode::RealLength: return "Kundennummer|Firma|Name|Vorname|" + strasse + "|Plz|Ort";
    }
    return {};
}

QByteArray addressListEntry(const AddressRecord& record, AddressListMode mode)
{
    QByteArray line;
    for (std::size_t i = 0; i < ListedFields.size(); ++i) {
        const QByteArray text = record.field(ListedFields[i]);
        // The bar stands between fields, so an empty field in real-length mode still leaves its
        // two bars side by side.
        if (i > 0)
            line.append('|');
        switch (mode) {
        case AddressListMode::FixedLength: line.append(padOrCut(text, FixedWidths[i])); break;
        case AddressListMode::CompressedLength: line.append(padOrCut(text, CompressedWidths[i])); break;
        case AddressListMode::RealLength: line.append(trimBlanks(text)); break;
        }
    }
    return line;
}

QByteArray visiblePart(const QByteArray& line, int columnOffset, int width)
{
    // Short real-length lines can end before the offset; their row is then empty.
    if (width <= 0 || columnOffset >= line.size())
        return {};
    return line.mid(columnOffset, width);
}

} // namespace kardeno
