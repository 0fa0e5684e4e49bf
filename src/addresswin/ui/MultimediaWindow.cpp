/*
 * Adds the picture preview to a sub-window, painted as an overlay on the form. The controller
 * decides whether there is a picture and how many columns it takes; the pixels come through a
 * callback, which run() connects to the image held by the services.
 */
#include "addresswin/ui/MultimediaWindow.h"

#include "addresswin/ui/DesktopSubWindowServices.h"
#include "gridform/ui/FormPainting.h"

#include <QPainter>

namespace kardeno {

MultimediaWindow::MultimediaWindow(MultimediaController& controller, std::function<QImage()> picture, QWidget* parent)
    : SubWindow(controller, multimediaWindowRect, parent), m_controller(controller), m_picture(std::move(picture))
{
    setObjectName(QStringLiteral("multimediaWindow"));
    form()->setOverlay([this](QPainter& painter) { paintPreview(painter); });
}

QRect MultimediaWindow::previewRect() const
{
    const GridMetrics& g = grid();
    // The width may be a fraction of a column and is cut to whole pixels only after scaling: 10.5
    // columns of 8 pixels give 84.
    const double columns = m_controller.preview().columns;
    return QRect(g.x(PreviewColumn), g.y(PreviewRow), static_cast<int>(columns * g.cw), g.y(PreviewRows));
}

void MultimediaWindow::paintPreview(QPainter& painter)
{
    // The callback is asked only while the controller names a picture, so an image still held by
    // the services is not shown once the name is empty.
    const QImage picture = m_controller.preview().picture.isEmpty() ? QImage() : m_picture();
    if (picture.isNull()) {
        // The empty box, framed like an input field; it takes no input.
        const GridMetrics& g = grid();
        inputFrame(painter, QRect(QPoint(g.x(PreviewColumn) - 1, g.y(PreviewRow) - 1),
                                  QPoint(g.x(PreviewColumn + EmptyPreviewColumns), g.y(PreviewRow + PreviewRows))));
        return;
    }
    painter.drawImage(previewRect(), picture);
}

void MultimediaWindow::run(AddressDatabase& db, std::int32_t mainIndex, QWidget* parent)
{
    DesktopSubWindowServices services(parent);
    MultimediaController controller(db, services, mainIndex);
    // The lambda may hold a reference because services is declared before the window and so
    // outlives it.
    MultimediaWindow window(
        controller, [&services] { return services.previewImage(); }, parent);
    services.setParent(&window);
    window.exec();
    window.rethrowFailure();
}

} // namespace kardeno
