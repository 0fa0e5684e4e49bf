#include "print/form/FormText.h"

#include <algorithm>
#include <cmath>

namespace kardeno {

char foldFormChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 224 && u <= 254))
        return static_cast<char>(u - 32);
    return c;
}

QByteArray foldFormText(const QByteArray& text)
{
    QByteArray out = text;
    for (char& c : out)
        c = foldFormChar(c);
    return out;
}

bool parseFormNumber(const QByteArray& text, int pos, double& value, int& end)
{
    const int n = static_cast<int>(text.size());
    int i = pos;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    double result = 0;
    bool digits = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        result = result * 10 + (text[i] - '0');
        digits = true;
        ++i;
    }
    if (i < n && text[i] == '.') {
        double scale = 0.1;
        int j = i + 1;
        bool fraction = false;
        while (j < n && text[j] >= '0' && text[j] <= '9') {
            result += (text[j] - '0') * scale;
            scale /= 10;
            fraction = true;
            ++j;
        }
        if (fraction || digits) {
            digits = true;
            i = j;
        }
    }
    if (!digits)
        return false;
    value = negative ? -result : result;
    end = i;
    return true;
}

std::vector<double> readFormNumbers(const QByteArray& text, int pos, int maxCount)
{
    std::vector<double> numbers;
    while (static_cast<int>(numbers.size()) < maxCount) {
        double value = 0;
        int end = 0;
        if (!parseFormNumber(text, pos, value, end))
            break;
        numbers.push_back(value);
        pos = end + 1;
    }
    return numbers;
}

int truncToInt(double value)
{
    constexpr double Limit = 100000000.0;
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(value, -Limit, Limit)));
}

QByteArray trimRightBlanks(const QByteArray& text)
{
    int n = static_cast<int>(text.size());
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.left(n);
}

QByteArray padOrCut(const QByteArray& text, int width)
{
    if (width <= 0)
        return {};
    if (text.size() >= width)
        return text.left(width);
    return text + QByteArray(width - text.size(), ' ');
}

bool isBlankText(const QByteArray& text)
{
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

} // namespace kardeno
