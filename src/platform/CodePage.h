#pragma once

#include <QByteArray>
#include <QString>

namespace kardeno {

// Windows-1252 ("ANSI") is the byte form of every record, form and settings text.
QString fromAnsi(const QByteArray& bytes); // every byte value maps, and maps back
QByteArray toAnsi(const QString& text);    // characters outside Windows-1252 become "?"
bool fitsAnsi(const QString& text);

// Code page 850 ("OEM", German DOS).
QString fromOem(const QByteArray& bytes);

// Byte-wise conversion between the two code pages; the result ends at the first zero byte, and a character
// the other page lacks becomes "?".
QByteArray ansiToOemText(const QByteArray& text);
QByteArray oemToAnsiText(const QByteArray& text);

} // namespace kardeno
