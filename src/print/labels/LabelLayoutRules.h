#pragma once

#include "print/render/LabelSheet.h"

#include <QByteArray>

#include <array>
#include <optional>

namespace kardeno {

// The eleven label settings as texts, in the order of LabelLayout::Setting.
using LabelTexts = std::array<QByteArray, LabelLayout::Count>;

// The rule that follows the input of one label setting: the text to store, or nothing when the input is refused
// (a count that would put more than MaxLabelsPerSheet labels on a sheet; the field keeps its previous text).
// texts holds the stored settings, the edited one still with its previous text.
//   counts:          whole number, at least 1
//   margins, gaps:   "," becomes ".", at least 0
//   flags:           "J" for J or j, anything else "N"
//   "erster Aufkleber:": whole number from 0 to the labels across times down
std::optional<QByteArray> labelInputRule(int index, const QByteArray& typed, const LabelTexts& texts);

} // namespace kardeno
