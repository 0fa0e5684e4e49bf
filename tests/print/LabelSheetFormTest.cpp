// The picture of the sheet in "Aufkleberdruck": the page scaled into its frame on the character grid.
#include "print/labels/LabelSheetForm.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

TEST(LabelPreviewTest, CellsOfTheSheetAreScaledIntoTheFrameAndTheUsedOnesCrossed)
{
    const GridMetrics grid{8, 16};
    LabelLayout layout = LabelLayout::fromSettings({"3", "8", "0", "0", "0", "0", "0", "0", "N", "5", "J"});
    const LabelPreview preview = labelPreview(layout, {210_mm, 297_mm}, grid);
    ASSERT_TRUE(preview.drawn);
    EXPECT_EQ(preview.frame, QRect(QPoint(16, 32), QPoint(184, 272)));
    EXPECT_EQ(preview.area.left, 15);
    EXPECT_EQ(preview.area.top, 31);
    EXPECT_EQ(preview.area.right, 184);
    EXPECT_EQ(preview.area.bottom, 272);
    ASSERT_EQ(preview.cells.size(), 24u);
    EXPECT_EQ(preview.cells[1].rect.left, 15 + 56); // trunc(169 / 3)
    EXPECT_EQ(std::count(preview.crossed.begin(), preview.crossed.end(), true), 5);
    EXPECT_TRUE(preview.crossed[4]);
    EXPECT_FALSE(preview.crossed[5]);

    // Margins are scaled per axis: 21 columns for 210 mm, 15 lines for 297 mm.
    layout.marginLeft = 20_mm;
    layout.marginTop = 50_mm;
    const LabelPreview margins = labelPreview(layout, {210_mm, 297_mm}, grid);
    EXPECT_EQ(margins.area.left, 15 + 16);
    EXPECT_EQ(margins.area.top, 31 + 40); // trunc(50 * 240 / 297)

    EXPECT_FALSE(labelPreview(layout, {0_mm, 0_mm}, grid).drawn);
    EXPECT_FALSE(labelPreview(LabelLayout::fromSettings({"41", "20", "", "", "", "", "", "", "", "", ""}),
                              {210_mm, 297_mm}, grid)
                     .drawn);
}

} // namespace
