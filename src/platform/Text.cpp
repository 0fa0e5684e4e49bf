/*
 * Cuts trailing spaces from byte arrays and strings; tabs and line ends stay, and a text of spaces
 * becomes empty.
 */
#include "platform/Text.h"

namespace kardeno {

QByteArray rTrim(const QByteArray& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == ' ')
        --end;
    return text.left(end);
}

QString rTrim(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace kardeno
