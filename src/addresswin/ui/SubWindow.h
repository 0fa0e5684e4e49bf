#pragma once

#include "addresswin/SubWindowController.h"
#include "gridform/ui/GridFormWindow.h"

namespace kardeno {

// The frame of the special-data and multimedia windows: their form on the system's fixed font, the button panel of
// the address window and the buttons of the controller.
class SubWindow : public GridFormWindow {
    Q_OBJECT
public:
    // Where the window stands and how large it is follows from the grid of its font.
    using PlaceOf = QRect (*)(const GridMetrics&);
    SubWindow(SubWindowController& controller, PlaceOf placeOf, QWidget* parent = nullptr);
};

} // namespace kardeno
