#pragma once

#include <QByteArray>

#include <vector>

namespace kardeno {

// Upper case as the form language compares keywords: "a" to "z" and the ANSI letters 224 to 254 lose 32.
char foldFormChar(char c);
QByteArray foldFormText(const QByteArray& text);

// A decimal number as the form language writes it (blanks, sign, digits, decimal point) starting at pos.
// Returns false when no number starts there; otherwise value and end (the position after the number).
bool parseFormNumber(const QByteArray& text, int pos, double& value, int& end);

// The numbers of a page command, read from pos on: blanks may precede a number, exactly one character is skipped
// after each number, reading stops where no number starts; at most maxCount numbers.
std::vector<double> readFormNumbers(const QByteArray& text, int pos, int maxCount = 11);

// A number of a form truncated toward zero, held within +-100,000,000 so that no form text can overflow a
// device coordinate.
int truncToInt(double value);

// Blanks (code 32) removed on the right only.
QByteArray trimRightBlanks(const QByteArray& text);
// Padded with blanks on the right or cut, to exactly width characters.
QByteArray padOrCut(const QByteArray& text, int width);
// True when the text holds nothing but blanks, tabs and line ends.
bool isBlankText(const QByteArray& text);

} // namespace kardeno
