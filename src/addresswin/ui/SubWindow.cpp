/*
 * Builds the common frame of the sub-windows. The base class comes first because the place, and
 * with it the form's fixed size, is worked out from its grid.
 */
#include "addresswin/ui/SubWindow.h"

#include "gridform/ui/FormPainting.h"
#include "platform/ui/SystemFont.h"

namespace kardeno {

SubWindow::SubWindow(SubWindowController& controller, PlaceOf placeOf, QWidget* parent)
    : GridFormWindow(controller, systemFixedFont(), parent)
{
    form()->setObjectName(QStringLiteral("subWindowForm"));
    const QRect place = placeOf(grid());
    form()->setFixedSize(place.size());
    form()->setBackdrop([this](QPainter& painter) { paintButtonPanel(painter, buttonPanel(grid())); });
    addButtons(controller.buttons());
    move(place.topLeft());
}

} // namespace kardeno
