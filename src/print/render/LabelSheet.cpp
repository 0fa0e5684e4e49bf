/*
 * Turns label settings given as text into a LabelLayout and computes a sheet's cells from it.
 * fromSettings reads the numbers through labelNumber, so a text without a number becomes 0 instead
 * of an error. labelCells takes the area inside the margins from labelArea and passes it on to the
 * template in the header, which does the cell arithmetic.
 */
#include "print/render/LabelSheet.h"

#include <algorithm>

namespace kardeno {

double labelNumber(const QByteArray& text)
{
    int pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    const int start = pos;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        ++pos;
    bool digits = false;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        ++pos;
        digits = true;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            ++pos;
            digits = true;
        }
    }
    // A lone "-" or "." gets past the scan without a digit and counts as 0.
    if (!digits)
        return 0.0;
    const double value = text.mid(start, pos - start).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

namespace {

bool isYes(const QByteArray& text)
{
    return text.toUpper() == "J";
}

} // namespace

LabelLayout LabelLayout::fromSettings(const std::array<QByteArray, Count>& texts)
{
    LabelLayout layout;
    layout.across = labelNumber(texts[Across]);
    layout.down = labelNumber(texts[Down]);
    layout.marginTop = Millimetres(labelNumber(texts[Top]));
    layout.marginBottom = Millimetres(labelNumber(texts[Bottom]));
    layout.marginRight = Millimetres(labelNumber(texts[Right]));
    layout.marginLeft = Millimetres(labelNumber(texts[Left]));
    layout.gapX = Millimetres(labelNumber(texts[GapX]));
    layout.gapY = Millimetres(labelNumber(texts[GapY]));
    layout.gapsAtEdges = isYes(texts[Edges]);
    layout.usedLabels = labelNumber(texts[FirstLabel]);
    layout.usedOnFirstSheetOnly = isYes(texts[FirstSheetOnly]);
    return layout;
}

double LabelLayout::labelsPerSheet() const
{
    // The lower bound of 0 is applied to each factor, otherwise -2 across and -3 down would give 6
    // labels. 2.9 across and 4 down give 2 * 4 = 8.
    return std::max(0.0, std::trunc(across)) * std::max(0.0, std::trunc(down));
}

SheetRect<Millimetres> labelArea(const LabelLayout& layout, PageSize page)
{
    return {layout.marginLeft.truncated(), layout.marginTop.truncated(), (page.width - layout.marginRight).truncated(),
            (page.height - layout.marginBottom).truncated()};
}

std::vector<LabelCell> labelCells(const LabelLayout& layout, PageSize page)
{
    // The halves stay untruncated: with a gap of 5 a cell ends 2.5 before the column boundary and
    // the next starts 2 after it.
    return labelCells(layout, labelArea(layout, page), layout.gapX / 2, layout.gapY / 2);
}

} // namespace kardeno
