#pragma once

#include <QByteArray>

#include <vector>

namespace kardeno {

// The three line ends a text may hold, each kept as it is stored.
enum class LineEnd { CrLf = 0, Lf = 1, Cr = 2 };

QByteArray lineEndBytes(LineEnd end);

// One line of a text and the line end in front of it (the first line has none; it holds the line end that new
// lines typed into it get: that of the first line end of the text, CR LF when there is none).
struct TextLine {
    QByteArray text;
    LineEnd before = LineEnd::CrLf;
};

// Splits at CR LF, at a bare LF and at a bare CR. Joining the lines with their line ends gives the text back.
std::vector<TextLine> splitLines(const QByteArray& text);
QByteArray joinLines(const std::vector<TextLine>& lines);

} // namespace kardeno
