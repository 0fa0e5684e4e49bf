#pragma once

#include "gridform/ControlIds.h"
#include "gridform/GridButton.h"
#include "gridform/GridMetrics.h"

#include <QRect>

#include <vector>

namespace kardeno {

// The panel at the bottom of the address, special-data, multimedia and settings windows: the buttons in an etched
// frame, a sunken strip above them.
struct ButtonPanel {
    QRect frame;
    int bevel;
    QRect strip;
};
ButtonPanel buttonPanel(const GridMetrics& grid);

// The buttons of that panel in the special-data, multimedia and settings windows.
namespace PanelControl {
constexpr int Help = ControlId::Help;
constexpr int TakeOver = ControlId::MainAction;
constexpr int Cancel = ControlId::Cancel;
constexpr int Clean = 0x6d;
// Control ids below this end the field loop; the window loop acts on them.
constexpr int FirstFieldLoopId = 0x6e;
} // namespace PanelControl

// " &Säubern ", " Ü&bernehmen ", " &Abbruch " and "?", in the order they are created.
std::vector<GridButton> panelButtons();

} // namespace kardeno
