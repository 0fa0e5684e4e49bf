#pragma once

#include <QByteArray>

#include <optional>

namespace kardeno {

// Numbers as the configuration file and the record fields write them: plain decimal, no leading blank, "-" before
// negative values, at most 15 significant digits without trailing zeros, "0." before fractions below 1, and the
// exponent form (mantissa, "E", sign, three digits) below 0.000001 and from 10^12 on.
QByteArray formatNumber(double value);

// Reads a decimal number (optional sign, digits, optional fraction, optional exponent with E or D); blanks
// around it are ignored. Nothing else is accepted.
std::optional<double> parseNumber(const QByteArray& text);

} // namespace kardeno
