/*
 * Checks the conversions between Unicode, the ANSI page (CP1252) and the OEM page (CP850). Round
 * trips come first, then each byte is compared with glibc's iconv as an independent reference.
 * Where iconv has no mapping, the tests fix the program's own rule: a question mark between the
 * two pages, and the code point of the same number towards Unicode.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

using namespace kardeno;

TEST(CodePage, EveryAnsiByteRoundTrips)
{
    // This includes the bytes that CP1252 leaves undefined; they too must survive the way through
    // Unicode.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(toAnsi(fromAnsi(all)), all);
}

TEST(CodePage, GermanLettersInBothPages)
{
    const QString text = QStringLiteral("Größe Äpfel Übel ß");
    EXPECT_EQ(fromAnsi(toAnsi(text)), text);
    EXPECT_EQ(fromOem(ansiToOemText(toAnsi(text))), text);
    EXPECT_EQ(oemToAnsiText(ansiToOemText(toAnsi(text))), toAnsi(text));
}

TEST(CodePage, ConversionEndsAtZeroByte)
{
    // The size of 5 is given so that the zero byte and the letters behind it really reach the
    // function.
    EXPECT_EQ(ansiToOemText(QByteArray("ab\0cd", 5)), QByteArray("ab"));
}

namespace {

// One byte through glibc's iconv; -1 when iconv has no mapping for it.
int iconvByte(const char* from, const char* to, unsigned char byte)
{
    // iconv_open takes the target first. A missing converter gives -2, to keep it apart from a
    // byte without a mapping.
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return -2;
    char in[1] = {char(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Anything other than exactly one byte written also counts as no mapping.
    if (done == size_t(-1) || sizeof out - outLeft != 1)
        return -1;
    return static_cast<unsigned char>(out[0]);
}

} // namespace

TEST(CodePage, TablesAgreeWithIconvForEveryByte)
{
    // Without this probe a system lacking the pages would make each byte look unmapped, and the
    // loop would wrongly expect question marks.
    ASSERT_NE(iconvByte("CP1252", "CP850", 'A'), -2) << "iconv lacks CP1252 or CP850";
    const struct {
        const char* from;
        const char* to;
        QByteArray (*convert)(const QByteArray&);
    } directions[] = {{"CP1252", "CP850", ansiToOemText}, {"CP850", "CP1252", oemToAnsiText}};
    for (const auto& d : directions) {
        // Starts at 1 because the conversion ends at a zero byte.
        for (int b = 1; b < 256; ++b) {
            SCOPED_TRACE(std::string(d.from) + " byte " + std::to_string(b));
            const int expected = iconvByte(d.from, d.to, static_cast<unsigned char>(b));
            const QByteArray ours = d.convert(QByteArray(1, char(b)));
            ASSERT_EQ(ours.size(), 1);
            if (expected >= 0)
                EXPECT_EQ(static_cast<unsigned char>(ours[0]), expected);
            else
                EXPECT_EQ(ours[0], '?');
        }
    }
}

TEST(CodePage, UnicodeOfBothPagesAgreesWithIconv)
{
    for (int b = 0x80; b < 256; ++b) {
        for (const char* page : {"CP1252", "CP850"}) {
            // UTF-16LE is named with its byte order so that iconv writes no byte order mark in
            // front of the character.
            iconv_t cd = iconv_open("UTF-16LE", page);
            ASSERT_NE(cd, iconv_t(-1));
            char in[1] = {char(b)};
            char16_t out[2] = {};
            char* inPtr = in;
            char* outPtr = reinterpret_cast<char*>(out);
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
            iconv_close(cd);
            const QString ours = std::string(page) == "CP850" ? fromOem(QByteArray(1, char(b)))
                                                               : fromAnsi(QByteArray(1, char(b)));
            if (ok)
                EXPECT_EQ(ours.at(0).unicode(), out[0]) << page << " byte " << b;
            else
                EXPECT_EQ(ours.at(0).unicode(), char16_t(b)) << page << " byte " << b; // undefined: C1 code point
        }
    }
}
