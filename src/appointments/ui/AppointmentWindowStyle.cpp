#include "appointments/ui/AppointmentWindowStyle.h"

#include <QPalette>

namespace kardeno {

void styleAppointmentWindow(QDialog& window, const QString& caption, int width, int height, int fontHeight)
{
    window.setModal(true);
    window.setWindowTitle(caption);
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

bool WindowActGuard::run(const std::function<void()>& act)
{
    if (m_failure)
        return false;
    try {
        act();
        return true;
    } catch (...) {
        m_failure = std::current_exception();
        m_window.done(QDialog::Rejected);
        return false;
    }
}

void WindowActGuard::rethrow() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

} // namespace kardeno
