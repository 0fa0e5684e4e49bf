/*
 * Shows one bitmap in a modal dialog in the middle of the primary screen.
 */
#include "addresswin/ui/PictureWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace kardeno {

QSize pictureWindowSize(const QSize& bitmap, const QSize& screen)
{
    // The lower limit is applied last and each side on its own, so proportions can change: a
    // bitmap of 20 x 3000 on a screen of 1024 x 768 gives 50 x 768.
    const int width = std::max(std::min(bitmap.width(), screen.width()), 50);
    const int height = std::max(std::min(bitmap.height(), screen.height()), 50);
    return QSize(width, height);
}

PictureWindow::PictureWindow(const QImage& picture, QWidget* parent) : QDialog(parent), m_picture(picture)
{
    setObjectName(QStringLiteral("pictureWindow"));
    setModal(true);
    // Stands in for the screen size when Qt reports no primary screen.
    QSize screen(1024, 768);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        screen = s->size();
    const QSize size = pictureWindowSize(picture.size(), screen);
    resize(size);
    move((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}

void PictureWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_picture);
}

} // namespace kardeno
