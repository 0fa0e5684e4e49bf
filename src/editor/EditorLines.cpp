/*
 * Splits a text into lines that remember the line end before them, and joins them again byte for
 * byte, even when the line ends are mixed.
 */
#include "editor/EditorLines.h"

namespace kardeno {

QByteArray lineEndBytes(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        return QByteArrayLiteral("\r\n");
    case LineEnd::Lf:
        return QByteArrayLiteral("\n");
    case LineEnd::Cr:
        return QByteArrayLiteral("\r");
    }
    return {};
}

std::vector<TextLine> splitLines(const QByteArray& text)
{
    // Starts with one empty line, so an empty text gives one line and a text ending in a line end
    // gives an empty last one.
    std::vector<TextLine> lines(1);
    bool firstEndSeen = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        LineEnd end = LineEnd::Lf;
        qsizetype next = i + 1;
        if (c == '\r') {
            end = LineEnd::Cr;
            if (next < text.size() && text.at(next) == '\n') {
                end = LineEnd::CrLf;
                ++next;
            }
        }
        lines.back().text = text.mid(start, i - start);
        if (!firstEndSeen) {
            lines.front().before = end;
            firstEndSeen = true;
        }
        lines.push_back(TextLine{QByteArray(), end});
        start = next;
        // The loop's own increment then lands on next: in "a\r\nb" the CR is at 1, next is 3, and
        // i goes to 2 and then 3.
        i = next - 1;
    }
    lines.back().text = text.mid(start);
    return lines;
}

QByteArray joinLines(const std::vector<TextLine>& lines)
{
    QByteArray out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += lineEndBytes(lines[i].before);
        out += lines[i].text;
    }
    return out;
}

} // namespace kardeno
