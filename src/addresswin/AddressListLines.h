#pragma once

#include "db/AddressRecord.h"

#include <QByteArray>

namespace kardeno {

// The three display modes of the address list (kept in SettingFlags entry 8).
enum class AddressListMode { FixedLength = 0, CompressedLength = 1, RealLength = 2 };

AddressListMode addressListModeFromFlag(std::uint8_t flag); // unknown values show the fixed length

// The header line of a mode: the field names above the vertical bars of the entry lines.
QByteArray addressListHeader(AddressListMode mode);

// One entry line: Kundennummer, Firma, Name, Vorname, Straße, Plz and Ort, padded or cut to the mode's widths
// (fixed, compressed) or trimmed (real length), separated by "|". Windows-1252 bytes.
QByteArray addressListEntry(const AddressRecord& record, AddressListMode mode);

// The characters of line from column columnOffset + 1 on, at most width characters.
QByteArray visiblePart(const QByteArray& line, int columnOffset, int width);

} // namespace kardeno
