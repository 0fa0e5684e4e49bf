/*
 * Checks the text form of numbers in both directions. One table pairs values with the exact bytes
 * formatNumber must write, another pairs texts with the value parseNumber must return or with
 * nothing, and a last test feeds the output of the first function into the second.
 */
#include "settings/NumberText.h"

#include "../CaseName.h"

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

struct FormatCase {
    double value;
    const char* text;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, WritesTheFileForm)
{
    EXPECT_EQ(formatNumber(GetParam().value), QByteArray(GetParam().text));
}

// The text also names the test, and gtest wants unique names, so two cases with the same text
// would clash.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatNumberTest,
    ::testing::Values(FormatCase{1, "1"}, FormatCase{0.5, "0.5"}, FormatCase{-3, "-3"}, FormatCase{0, "0"},
                      FormatCase{-0.25, "-0.25"}, FormatCase{1000, "1000"}, FormatCase{123.456, "123.456"},
                      FormatCase{0.000001, "0.000001"}, FormatCase{0.0000001, "1E-007"},
                      FormatCase{-0.00000025, "-2.5E-007"}, FormatCase{999999999999.0, "999999999999"},
                      FormatCase{1e12, "1E+012"}, FormatCase{1.5e15, "1.5E+015"}, FormatCase{1e100, "1E+100"},
                      FormatCase{1e-300, "1E-300"},
                      // at most 15 significant digits
                      FormatCase{0.1 + 0.2, "0.3"}, FormatCase{1.0 / 3.0, "0.333333333333333"},
                      FormatCase{2.0 / 3.0, "0.666666666666667"}, FormatCase{123456789.123456789, "123456789.123457"}),
    [](const auto& info) { return "writes_" + kardeno::test::testName(info.param.text); });

TEST(ParseNumber, AcceptsDecimalFormsOnly)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Blanks around a number are skipped but not inside it: " 42 " is 42, "1 2" is nothing. D
    // works as an exponent letter, and 1e999 is too large for a double.
    const Case cases[] = {{"1", 1},          {" 42 ", 42},      {"-3", -3},      {"+7", 7},     {"0.5", 0.5},
                          {".5", 0.5},       {"5.", 5},         {"1E-007", 1e-7}, {"1e+012", 1e12}, {"2D3", 2000},
                          {"", std::nullopt}, {"abc", std::nullopt}, {"1x", std::nullopt}, {"-", std::nullopt},
                          {"1E", std::nullopt}, {".", std::nullopt}, {"1 2", std::nullopt}, {"1e999", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << c.text;
}

TEST(ParseNumber, ReadsBackEveryWrittenForm)
{
    // Writing keeps 15 digits, so 1/3 comes back about 3.3e-16 off, within its tolerance of
    // 3.3e-15.
    for (double value : {1.0, -3.0, 0.5, 1e-7, 1e12, 123456.789, -2.5e-7, 1.0 / 3.0})
        EXPECT_NEAR(*parseNumber(formatNumber(value)), value, std::fabs(value) * 1e-14) << value;
}

} // namespace
