#pragma once

#include <QByteArray>
#include <QString>

namespace kardeno {

// Removes trailing blanks only; leading blanks stay.
QByteArray rTrim(const QByteArray& text);
QString rTrim(const QString& text);

} // namespace kardeno
