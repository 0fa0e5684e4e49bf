/*
 * Turns the label settings, which are stored as texts, into a layout, and the layout into cells on
 * a page. Numbers are read leniently and never refused, so a layout may hold zero or negative
 * values; whether it can be printed is decided elsewhere. The printable area is the page less the
 * margins, and the cells are laid out inside it.
 */
#include "print/LabelSheet.h"

namespace kardeno {
namespace {

// The number a text begins with ("." as decimal point, blanks before it allowed); 0 when it begins with none.
double leadingNumber(const QByteArray& text)
{
    int pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    const int start = pos;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        ++pos;
    // A sign or point without digits counts as no number. " 3.5mm" gives 3.5, "12,5" gives 12 and
    // "-" gives 0.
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
    return digits ? text.mid(start, pos - start).toDouble() : 0.0;
}

bool isYes(const QByteArray& text)
{
    // Either case counts, but the text must be this single letter: "Ja" or a trailing blank means
    // no.
    return text.toUpper() == "J";
}

} // namespace

LabelLayout LabelLayout::fromSettings(const std::array<QByteArray, Count>& texts)
{
    LabelLayout layout;
    layout.across = leadingNumber(texts[Across]);
    layout.down = leadingNumber(texts[Down]);
    layout.marginTop = Millimetres(leadingNumber(texts[Top]));
    layout.marginBottom = Millimetres(leadingNumber(texts[Bottom]));
    layout.marginRight = Millimetres(leadingNumber(texts[Right]));
    layout.marginLeft = Millimetres(leadingNumber(texts[Left]));
    layout.gapX = Millimetres(leadingNumber(texts[GapX]));
    layout.gapY = Millimetres(leadingNumber(texts[GapY]));
    layout.gapsAtEdges = isYes(texts[Edges]);
    layout.usedLabels = leadingNumber(texts[FirstLabel]);
    layout.usedOnFirstSheetOnly = isYes(texts[FirstSheetOnly]);
    return layout;
}

SheetRect<Millimetres> labelArea(const LabelLayout& layout, PageSize page)
{
    // Right and bottom are edges measured from the page's origin, not sizes: a 210 mm page with 8
    // mm margins gives 8 to 202.
    return {layout.marginLeft.truncated(), layout.marginTop.truncated(), (page.width - layout.marginRight).truncated(),
            (page.height - layout.marginBottom).truncated()};
}

std::vector<LabelCell> labelCells(const LabelLayout& layout, PageSize page)
{
    return labelCells(layout, labelArea(layout, page), layout.gapX / 2, layout.gapY / 2);
}

} // namespace kardeno
