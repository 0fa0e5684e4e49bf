/*
 * Shows one page image on a grey desk; setImage() derives the widget's minimum size from the
 * image, and pageRect() centres it for painting.
 */
#include "print/ui/PreviewPageView.h"

#include <QPainter>

namespace kardeno {

PreviewPageView::PreviewPageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("previewPage"));
    setAutoFillBackground(true);
    QPalette desk = palette();
    desk.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(desk);
}

void PreviewPageView::setImage(const QImage& page)
{
    m_image = page;
    // Keeps a resizable scroll area from squeezing the page: it shows scroll bars instead.
    setMinimumSize(sizeHint());
    updateGeometry();
    update();
}

QSize PreviewPageView::sizeHint() const
{
    if (m_image.isNull())
        return QSize(2 * Border, 2 * Border);
    return (m_image.deviceIndependentSize().toSize()) + QSize(2 * Border, 2 * Border);
}

QRect PreviewPageView::pageRect() const
{
    // Measured in screen units: 1200 x 1600 pixels at ratio 2 take 600 x 800.
    const QSize page = m_image.deviceIndependentSize().toSize();
    return QRect(
        QPoint(std::max(Border, (width() - page.width()) / 2), std::max(Border, (height() - page.height()) / 2)), page);
}

void PreviewPageView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    const QRect page = pageRect();
    painter.fillRect(page.translated(3, 3), QColor(0x40, 0x40, 0x40)); // the shadow of the sheet
    painter.drawImage(page.topLeft(), m_image);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    // The outline runs one pixel outside the page and covers none of it.
    painter.drawRect(page.adjusted(-1, -1, 0, 0));
}

} // namespace kardeno
