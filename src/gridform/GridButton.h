#pragma once

#include "gridform/GridMetrics.h"

#include <QByteArray>
#include <QRect>

#include <optional>
#include <vector>

namespace kardeno {

// A push button (or check box) of a form on the grid: its control id, its caption and its place.
struct GridButton {
    int id;
    const char* caption; // UTF-8; "&" marks the access key
    GridLength x, y, width, height;
    const char* toolTip = nullptr; // UTF-8
    bool checkBox = false;

    QRect rect(const GridMetrics& grid) const { return gridRect(x, y, width, height, grid); }
};

// A control's caption as Alt + letter reads it: Windows-1252 bytes, "&" before the access key.
struct ControlCaption {
    int id;
    QByteArray text;
};

// The control that Alt + letter presses: the first one, ids ascending up to ControlId::MaxMnemonicId, whose caption
// holds "&" followed by the letter, compared in upper case.
std::optional<int> controlForMnemonic(char letter, std::vector<ControlCaption> captions);
std::optional<int> controlForMnemonic(char letter, const std::vector<GridButton>& buttons);

} // namespace kardeno
