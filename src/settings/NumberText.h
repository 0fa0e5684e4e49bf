#pragma once

#include <QByteArray>

#include <optional>
#include <string_view>

namespace kardeno {

// Numbers as the configuration file and the record fields write them: plain decimal, no leading blank, "-" before
// negative values, at most 15 significant digits without trailing zeros, "0." before fractions below 1, and the
// exponent form (mantissa, "E", sign, three digits) below 0.000001 and from 10^12 on.
QByteArray formatNumber(double value);

// Reads a decimal number (optional sign, digits, optional fraction, optional exponent with E or D); blanks
// around it are ignored. Nothing else is accepted.
std::optional<double> parseNumber(const QByteArray& text);

// The number a text starts with: leading blanks, a sign, digits with an optional decimal point and an optional
// exponent (E or D); 0 when the text does not start with a number. A numeric sort compares texts by it.
double leadingNumber(std::string_view text);

} // namespace kardeno
