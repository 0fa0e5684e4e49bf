/*
 * Gives a dialog its modality, title bar, font, grey background, fixed size and screen position.
 */
#include "appointments/ui/AppointmentWindowStyle.h"

#include <QPalette>

namespace kardeno {

void styleAppointmentWindow(QDialog& window, const QString& caption, int width, int height, int fontHeight)
{
    window.setModal(true);
    window.setWindowTitle(caption);
    // Setting the flags hides a window that is already visible, so the styling belongs before the
    // dialog is shown.
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(fontHeight);
    window.setFont(font);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFixedSize(width, height);
    window.move(70, 5);
}

} // namespace kardeno
