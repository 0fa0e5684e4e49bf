/*
 * Places the panel and its four buttons at fixed character-grid positions, so the layout follows
 * the cell size in GridMetrics.
 */
#include "gridform/ButtonPanel.h"

namespace kardeno {

ButtonPanel buttonPanel(const GridMetrics& grid)
{
    ButtonPanel panel;
    // A QRect built from two points includes both corners: x from 10 to 20 is 11 pixels wide.
    panel.frame = QRect(QPoint(grid.x(1.2), grid.y(18.65)), QPoint(grid.x(70), grid.y(23.75)));
    panel.bevel = grid.lh / 3;
    panel.strip = QRect(QPoint(grid.x(1.5), grid.y(18.8)), QPoint(grid.x(69.5), grid.y(20.5)));
    return panel;
}

std::vector<GridButton> panelButtons()
{
    return {
        {PanelControl::Clean, " &Säubern ", {2}, {21.5}, {13}, {2}},
        {PanelControl::TakeOver, " Ü&bernehmen ", {25}, {21.5}, {20}, {2}},
        {PanelControl::Cancel, " &Abbruch ", {55}, {21.5}, {13}, {2}},
        {PanelControl::Help, "?", {2}, {19}, {3}, {1.3}, "Hilfe"},
    };
}

} // namespace kardeno
