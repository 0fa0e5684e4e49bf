#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace kardeno::szdd {

// The compressed form of the distribution files, as the DOS and Windows COMPRESS and EXPAND tools write it:
// a 14-byte header ("SZDD" magic, mode 'A', the replaced last character of the file name, the expanded length
// as a 32-bit little-endian number), then LZSS over a 4096-byte window filled with blanks, whose first byte is
// written at position 4080. Each flag byte governs the next eight items, lowest bit first: a set bit is one
// literal byte, a clear bit two bytes naming a window position (12 bits) and a length of 3 to 18.
constexpr int HeaderSize = 14;
constexpr int WindowSize = 4096;
constexpr int WindowStart = WindowSize - 16;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 18;

// True when the bytes begin with the eight magic bytes of the format.
bool hasMagic(const QByteArray& head);

// Writes the content of in to out: expanded when in starts with the magic, copied unchanged otherwise.
// The expanded length of the header wins: bytes past it are ignored, and data that ends before it is an error.
// False with a German text in error when in is damaged or out cannot be written.
bool expand(QIODevice& in, QIODevice& out, QString* error);

// The compressed form of data. lastCharacter is the character the distribution name replaces with "_" (0 when
// the name keeps it), kept in the header for tools that restore the name.
QByteArray compress(const QByteArray& data, char lastCharacter = 0);

// In-memory forms of expand(), for callers that hold the whole file.
bool expand(const QByteArray& in, QByteArray* out, QString* error);

} // namespace kardeno::szdd
