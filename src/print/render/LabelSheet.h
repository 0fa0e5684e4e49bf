#pragma once

#include "print/render/Millimetres.h"

#include <QByteArray>

#include <array>
#include <cmath>
#include <vector>

namespace kardeno {

// A sheet of self-adhesive labels as the user describes it: the eleven label settings read as numbers (a text
// without a leading number counts as 0) and flags ("J" in either case is yes).
struct LabelLayout {
    double across = 1; // labels across (nx)
    double down = 1;   // labels down (ny)
    Millimetres marginTop;
    Millimetres marginBottom;
    Millimetres marginRight;
    Millimetres marginLeft;
    Millimetres gapX; // between neighbouring labels
    Millimetres gapY;
    bool gapsAtEdges = false; // the gaps also separate the outer labels from the margins
    double usedLabels = 0;    // labels at the start of a sheet that are already used
    bool usedOnFirstSheetOnly = false;

    enum Setting { Across, Down, Top, Bottom, Right, Left, GapX, GapY, Edges, FirstLabel, FirstSheetOnly, Count };
    static LabelLayout fromSettings(const std::array<QByteArray, Count>& texts);

    // Whether the cell at position stays empty on the sheet with this number (1 for the job's first sheet).
    bool cellStaysEmpty(double position, int sheet) const
    {
        return position <= usedLabels && (!usedOnFirstSheetOnly || sheet == 1);
    }
    // The number of labels on a sheet: whole columns times whole rows, 0 when either count is below 1.
    double labelsPerSheet() const;
};

// The number a label setting begins with ("." as decimal point, blanks before it allowed); 0 when it begins with
// none.
double labelNumber(const QByteArray& text);

// The most labels a sheet may have.
constexpr int MaxLabelsPerSheet = 800;

// The physical page of the label printer.
struct PageSize {
    Millimetres width;
    Millimetres height;
};

// A rectangle on the sheet, in millimetres or, for a drawing of the sheet, in any other length that the rule
// below can compute with.
template <class Length> struct SheetRect {
    Length left{};
    Length top{};
    Length right{};
    Length bottom{};
};

template <class Length> struct LabelCellIn {
    SheetRect<Length> rect;
    double position = 0; // column + across * (row - 1), counted from 1
};
using LabelCell = LabelCellIn<Millimetres>;

inline double truncated(double value)
{
    return std::trunc(value);
}
inline Millimetres truncated(Millimetres value)
{
    return value.truncated();
}

// The area inside the margins of a page: each bound truncated to whole millimetres.
SheetRect<Millimetres> labelArea(const LabelLayout& layout, PageSize page);

// The label cell rule: the labels of one sheet inside area, row by row from the top and left to right within a
// row. halfGapX and halfGapY are half the gaps, in the unit of area.
template <class Length>
std::vector<LabelCellIn<Length>> labelCells(const LabelLayout& layout, SheetRect<Length> area, Length halfGapX,
                                            Length halfGapY)
{
    std::vector<LabelCellIn<Length>> cells;
    const int columns = static_cast<int>(std::trunc(layout.across));
    const int rows = static_cast<int>(std::trunc(layout.down));
    const Length width = area.right - area.left;
    const Length height = area.bottom - area.top;
    Length y = area.top;
    bool topEdgeApplied = false;
    for (int row = 1; row <= rows; ++row) {
        Length x = area.left;
        const Length rowBottom = area.top + truncated(height * row / layout.down);
        const bool lastRow = row >= layout.down;
        const Length g = layout.gapsAtEdges || !lastRow ? halfGapY : Length{};
        if (layout.gapsAtEdges && !topEdgeApplied) {
            y += truncated(halfGapY);
            topEdgeApplied = true;
        }
        for (int column = 1; column <= columns; ++column) {
            const Length columnRight = area.left + truncated(width * column / layout.across);
            const bool lastColumn = column >= layout.across;
            const Length h = layout.gapsAtEdges || !lastColumn ? halfGapX : Length{};
            if (layout.gapsAtEdges && column == 1)
                x += truncated(halfGapX);
            LabelCellIn<Length> cell;
            cell.rect = {x, y, columnRight - h, rowBottom - g};
            cell.position = column + layout.across * (row - 1);
            cells.push_back(cell);
            x = columnRight + truncated(h);
        }
        y = rowBottom + truncated(g);
    }
    return cells;
}

// The labels of one sheet of the page, in millimetres.
std::vector<LabelCell> labelCells(const LabelLayout& layout, PageSize page);

} // namespace kardeno
