/*
 * Checks the conversion of lengths to dots, inches and points against a table, one test case for
 * each row.
 */
#include "print/render/Millimetres.h"

#include "../CaseName.h"

#include <gtest/gtest.h>

namespace kardeno {
namespace {

struct Conversion {
    const char* name;
    Millimetres length;
    int dpi;
    double dots;
    double inches;
    double points;
};

// The A4 row shows that dots stay fractional: 210 / 25.4 is 8.2677 inches, times 96 gives 793.70.
// A negative length keeps its sign.
const Conversion Conversions[] = {
    {"OneInch", 25.4_mm, 300, 300, 1, 72},
    {"A4Width", 210_mm, 96, 793.7007874015748, 8.267716535433071, 595.2755905511812},
    {"Zero", 0_mm, 600, 0, 0, 0},
    {"Negative", Millimetres(-12.7), 200, -100, -0.5, -36},
};

class MillimetresTest : public testing::TestWithParam<Conversion> {};

TEST_P(MillimetresTest, ConvertsToDotsInchesAndPoints)
{
    const Conversion& c = GetParam();
    EXPECT_NEAR(c.length.toDots(c.dpi), c.dots, 1e-9);
    EXPECT_NEAR(c.length.toInches(), c.inches, 1e-12);
    EXPECT_NEAR(c.length.toPoints(), c.points, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MillimetresTest, testing::ValuesIn(Conversions), test::CaseName());

} // namespace
} // namespace kardeno
