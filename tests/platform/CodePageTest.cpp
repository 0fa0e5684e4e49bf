#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace kardeno;

TEST(CodePage, EveryAnsiByteRoundTrips)
{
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
    EXPECT_EQ(ansiToOemText(QByteArray("ab\0cd", 5)), QByteArray("ab"));
}
