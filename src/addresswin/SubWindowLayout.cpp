/*
 * Describes both sub windows as data in grid units: buttons, window rectangles, input slots and
 * the width of the picture preview. GridMetrics turns columns and rows into pixels when a
 * rectangle or a registry is built. Fields are found by their number in the registry, so the order
 * in which they are added must match the slot numbers.
 */
#include "addresswin/SubWindowLayout.h"

#include <algorithm>

namespace kardeno {

const std::vector<GridButton>& specialDataButtons()
{
    // Built once, on first use. The window's own buttons are appended to a copy of the panel's
    // buttons, which fixes the order of creation.
    static const std::vector<GridButton> buttons = [] {
        std::vector<GridButton> list = panelButtons();
        list.push_back({SubWindowControl::Dial, "&Modem - wählen", {48}, {19}, {20}, {1.3}});
        return list;
    }();
    return buttons;
}

const std::vector<GridButton>& multimediaButtons()
{
    static const std::vector<GridButton> buttons = [] {
        std::vector<GridButton> list = panelButtons();
        list.push_back({SubWindowControl::ChoosePicture, "Bil&d wählen", {2}, {1}, {20}, {1.3}});
        list.push_back({SubWindowControl::ChooseSound, "S&ound wählen", {2}, {10}, {20}, {1.3}});
        list.push_back({SubWindowControl::PlaySound, "Sound &hören", {2}, {12}, {20}, {1.3}});
        return list;
    }();
    return buttons;
}

QRect specialDataWindowRect(const GridMetrics& grid)
{
    // The last two arguments are width and height: 72 columns by 26 rows, with the corner at
    // column 5, row 4.
    return QRect(grid.x(5), grid.y(4), grid.x(72), grid.y(26));
}

QRect multimediaWindowRect(const GridMetrics& grid)
{
    return QRect(grid.x(1), grid.y(2.5), grid.x(72), grid.y(27));
}

const std::array<SpecialSlot, SpecialSlotCount>& specialSlots()
{
    using S = SpecialSlot::Source;
    using F = SpecialRecord::Field;
    const auto& w = SpecialFieldWidths;
    // The position in the table is the slot number. Without the filler at 1, Kontonummer would no
    // longer stand at KontonummerSlot (8).
    static const std::array<SpecialSlot, SpecialSlotCount> table{{
        {S::Modem, F::Zusatz1, "Modem", -1, 2, 3, 16, 3, w[0]},
        {S::None, F::Zusatz1, nullptr, -1, 0, 0, 0, 0, 0},
        {S::Special, F::Zusatz1, nullptr, 6, 2, 6, 16, 6, w[2]},
        {S::Special, F::Zusatz2, nullptr, 7, 2, 8, 16, 8, w[3]},
        {S::Special, F::Zusatz3, nullptr, 8, 2, 10, 16, 10, w[4]},
        {S::Special, F::Zusatz4, nullptr, 9, 2, 12, 16, 12, w[5]},
        {S::Special, F::Bank, "Bank", -1, 2, 14, 16, 14, w[6]},
        {S::Special, F::Bankleitzahl, "BLZ", -1, 2, 16, 16, 16, w[7]},
        {S::Special, F::Kontonummer, "Kontonummer", -1, 41, 16, 53, 16, w[8]},
    }};
    return table;
}

FieldRegistry specialDataRegistry(const GridMetrics& grid)
{
    FieldRegistry registry;
    for (const SpecialSlot& slot : specialSlots()) {
        if (slot.source == SpecialSlot::Source::None)
            registry.addEmpty();
        else
            registry.add(slot.column, slot.row, slot.maxChars, 1, grid);
    }
    return registry;
}

FieldRegistry multimediaRegistry(const GridMetrics& grid)
{
    FieldRegistry registry;
    registry.add(MultimediaColumn, PictureRow, MultimediaMaxChars, 1, grid);
    registry.add(MultimediaColumn, SoundRow, MultimediaMaxChars, 1, grid);
    return registry;
}

double previewColumns(int bitmapWidth, int bitmapHeight)
{
    // A height of zero must not reach the division below.
    if (bitmapWidth <= 0 || bitmapHeight <= 0)
        return EmptyPreviewColumns;
    // 15.0 makes this a floating-point division: 400 by 300 pixels give 20 columns, while 800 by
    // 200 would give 60 and are cut to 40.
    return std::min(15.0 * bitmapWidth / bitmapHeight, 40.0);
}

} // namespace kardeno
