/*
 * Converts text between UTF-16 and two single-byte code pages, and bytes directly from one page to
 * the other. Both pages share the values below 0x80, so only the upper halves are tabulated. The
 * tables drive decoding, and the reverse maps for encoding are built from them on first use, so
 * the two directions cannot drift apart. The byte-to-byte conversions go through Unicode once per
 * byte value to fill a 256-entry table and then only look up.
 */
#include "platform/CodePage.h"

#include <array>
#include <unordered_map>

namespace kardeno {
namespace {

// Unicode code points of the bytes 0x80..0xFF. The five bytes that Windows-1252 leaves undefined stand for
// the C1 control code points of the same value, so every byte value survives a round trip.
constexpr std::array<char16_t, 128> Windows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Code page 850 for the bytes 0x80..0xFF, the byte minus 0x80 being the index: 0x84 is entry 4,
// U+00E4. The order of the entries is the encoding itself, so none may be moved.
constexpr std::array<char16_t, 128> Cp850High{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The byte must arrive unsigned: the test then leaves 0..127 as index into high.
char16_t toUnicode(const std::array<char16_t, 128>& high, unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : high[byte - 0x80];
}

std::unordered_map<char16_t, unsigned char> reverseOf(const std::array<char16_t, 128>& high)
{
    std::unordered_map<char16_t, unsigned char> reverse;
    // emplace keeps the first byte should a code point ever be listed twice.
    for (int i = 0; i < 128; ++i)
        reverse.emplace(high[i], static_cast<unsigned char>(0x80 + i));
    return reverse;
}

const std::unordered_map<char16_t, unsigned char>& windows1252Reverse()
{
    static const auto reverse = reverseOf(Windows1252High);
    return reverse;
}

const std::unordered_map<char16_t, unsigned char>& cp850Reverse()
{
    static const auto reverse = reverseOf(Cp850High);
    return reverse;
}

// The int result keeps "no such character" (-1) apart from all byte values, 0xFF included; the
// callers choose the replacement.
int fromUnicode(const std::unordered_map<char16_t, unsigned char>& reverse, char16_t c)
{
    if (c < 0x80)
        return c;
    const auto it = reverse.find(c);
    return it == reverse.end() ? -1 : it->second;
}

// Byte-to-byte table from one page to the other; -1 where the other page lacks the character.
using ByteTable = std::array<int, 256>;

// From Windows-1252 to code page 850, byte 0xE4 becomes U+00E4 and then 0x84, while 0x80 becomes
// U+20AC, which the target lacks, and gets -1.
ByteTable byteTable(const std::array<char16_t, 128>& from, const std::unordered_map<char16_t, unsigned char>& to)
{
    ByteTable table{};
    for (int b = 0; b < 256; ++b)
        table[b] = fromUnicode(to, toUnicode(from, static_cast<unsigned char>(b)));
    return table;
}

QByteArray convertBytes(const QByteArray& text, const ByteTable& table)
{
    const qsizetype zero = text.indexOf('\0');
    // The bytes may start uninitialized because the loop below writes each of them; its bound is
    // the shortened size of out, not that of text.
    QByteArray out(zero < 0 ? text.size() : zero, Qt::Uninitialized);
    const char* in = text.constData();
    char* to = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Where char is signed, 0xE4 would be a negative index without the cast.
        const int mapped = table[static_cast<unsigned char>(in[i])];
        to[i] = mapped < 0 ? '?' : static_cast<char>(mapped);
    }
    return out;
}

} // namespace

QString fromAnsi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    // Zero bytes are converted like any other here, unlike in the byte-to-byte conversions, which
    // stop at them.
    for (char ch : bytes)
        out.append(QChar(toUnicode(Windows1252High, static_cast<unsigned char>(ch))));
    return out;
}

QByteArray toAnsi(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int mapped = fromUnicode(windows1252Reverse(), ch.unicode());
        out.append(mapped < 0 ? '?' : static_cast<char>(mapped));
    }
    return out;
}

// Uses the same lookup as toAnsi(), so true means that toAnsi() replaces nothing; an empty text
// fits.
bool fitsAnsi(const QString& text)
{
    for (QChar ch : text)
        if (fromUnicode(windows1252Reverse(), ch.unicode()) < 0)
            return false;
    return true;
}

QString fromOem(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes)
        out.append(QChar(toUnicode(Cp850High, static_cast<unsigned char>(ch))));
    return out;
}

QByteArray ansiToOemText(const QByteArray& text)
{
    // Filled on the first call only; later calls reuse it.
    static const ByteTable table = byteTable(Windows1252High, cp850Reverse());
    return convertBytes(text, table);
}

QByteArray oemToAnsiText(const QByteArray& text)
{
    static const ByteTable table = byteTable(Cp850High, windows1252Reverse());
    return convertBytes(text, table);
}

} // namespace kardeno
