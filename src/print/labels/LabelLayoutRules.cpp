/*
 * Picks, by the index of a setting, the rule that turns the typed text into the text to store.
 * Most rules need only the typed text; a count is also checked against the stored other count, and
 * the first label against both.
 */
#include "print/labels/LabelLayoutRules.h"

#include "settings/NumberText.h"

#include <algorithm>
#include <cmath>

namespace kardeno {
namespace {

QByteArray flag(const QByteArray& typed)
{
    return typed.toUpper() == "J" ? QByteArray("J") : QByteArray("N");
}

} // namespace

std::optional<QByteArray> labelInputRule(int index, const QByteArray& typed, const LabelTexts& texts)
{
    switch (index) {
    case LabelLayout::Across:
    case LabelLayout::Down: {
        const double count = std::max(1.0, std::floor(labelNumber(typed)));
        const int other = index == LabelLayout::Across ? LabelLayout::Down : LabelLayout::Across;
        // Only a product above the limit is refused; exactly MaxLabelsPerSheet passes.
        if (count * labelNumber(texts[other]) > MaxLabelsPerSheet)
            return std::nullopt;
        return formatNumber(count);
    }
    case LabelLayout::Top:
    case LabelLayout::Bottom:
    case LabelLayout::Right:
    case LabelLayout::Left:
    case LabelLayout::GapX:
    case LabelLayout::GapY: {
        QByteArray text = typed;
        text.replace(',', '.');
        return formatNumber(std::max(0.0, labelNumber(text)));
    }
    case LabelLayout::Edges:
    case LabelLayout::FirstSheetOnly:
        return flag(typed);
    case LabelLayout::FirstLabel: {
        const double labels = labelNumber(texts[LabelLayout::Across]) * labelNumber(texts[LabelLayout::Down]);
        // std::clamp needs an upper bound not below the lower one, hence the inner max. With 3
        // across and 8 down, 30 becomes 24.
        return formatNumber(std::clamp(std::floor(labelNumber(typed)), 0.0, std::max(0.0, labels)));
    }
    default:
        return typed;
    }
}

} // namespace kardeno
