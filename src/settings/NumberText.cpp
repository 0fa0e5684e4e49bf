/*
 * Converts between doubles and decimal text in both directions, each function working on its
 * arguments alone. Writing lets snprintf do the rounding and then only rearranges the resulting
 * digit string, so no further arithmetic can disturb the value. Reading comes in two forms:
 * parseNumber rejects the whole text at the first character that does not fit, while leadingNumber
 * stops there and keeps what it has. Both turn a D exponent into "e" before the library
 * conversion.
 */
#include "settings/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kardeno {

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

QByteArray formatNumber(double value)
{
    // Infinity and NaN print without an "e", which the splitting below relies on.
    if (!std::isfinite(value))
        return "0";
    // Catches negative zero too, which would otherwise come out as "-0".
    if (value == 0)
        return "0";
    // Fifteen significant digits: d.dddddddddddddde±x
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const QByteArray text(buffer);
    const bool negative = text.startsWith('-');
    const int ePos = text.indexOf('e');
    QByteArray digits = text.mid(negative ? 1 : 0, ePos - (negative ? 1 : 0));
    digits.remove(1, 1); // the decimal point after the first digit
    // Read after rounding, so 999999999999.9999 already counts as 10^12 and takes the exponent
    // form.
    const int exponent = text.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);

    QByteArray result = negative ? "-" : "";
    if (exponent < -6 || exponent >= 12) {
        result += digits.left(1);
        if (digits.size() > 1)
            result += '.' + digits.mid(1);
        result += exponent < 0 ? "E-" : "E+";
        // 1.5e12 has the digits "15" and exponent 12, giving "1.5E+012".
        result += QByteArray::number(std::abs(exponent)).rightJustified(3, '0');
        return result;
    }
    if (exponent < 0) {
        // 0.05 has exponent -2: one zero goes between the point and the digit 5.
        result += "0." + QByteArray(-exponent - 1, '0') + digits;
        return result;
    }
    const int integerDigits = exponent + 1;
    // 1200 is held as "12" with four integer digits, so two zeros are put back; 1234.5 is split
    // after its fourth digit instead.
    if (digits.size() <= integerDigits)
        return result + digits + QByteArray(integerDigits - digits.size(), '0');
    return result + digits.left(integerDigits) + '.' + digits.mid(integerDigits);
}

std::optional<double> parseNumber(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    int i = 0;
    const int n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    int mantissaDigits = 0;
    // The cast matters: isdigit is undefined for negative values, which bytes above 127 can be
    // where char is signed.
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    QByteArray normal = t.left(i);
    if (i < n && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        int j = i + 1;
        if (j < n && (t[j] == '+' || t[j] == '-'))
            ++j;
        const int digitsStart = j;
        while (j < n && std::isdigit(static_cast<unsigned char>(t[j])))
            ++j;
        // An exponent letter without digits, as in "5E", fails the whole text.
        if (j == digitsStart)
            return std::nullopt;
        normal += 'e' + t.mid(i + 1, j - i - 1);
        i = j;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double value = normal.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::string number;
    // A plus sign is skipped, not copied, because from_chars does not accept one in front of the
    // mantissa.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number += '-';
        ++i;
    }
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) {
        number += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && isDigit(text[i])) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        // The exponent is gathered apart and joined only once a digit is found, so "5 Eur" and
        // "5Eur" both give 5.
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent += text[j++];
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                exponent += text[j++];
            number += exponent;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return number.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace kardeno
