#pragma once

#include <QDialog>

#include <exception>
#include <functional>

namespace kardeno {

// What both appointment windows share: a fixed client size at (70, 5) on the screen, "Arial" at a pixel
// height, a light grey background; close box and Esc do nothing.
void styleAppointmentWindow(QDialog& window, const QString& caption, int width, int height, int fontHeight);

// Runs a user's act of a window. A failure closes the window and is kept for the caller to throw again once the
// window's loop has ended (an exception must not leave a Qt event handler).
class WindowActGuard {
public:
    explicit WindowActGuard(QDialog& window) : m_window(window) {}
    bool run(const std::function<void()>& act); // false when it failed (the window is closing)
    bool failed() const { return bool(m_failure); }
    void rethrow() const;

private:
    QDialog& m_window;
    std::exception_ptr m_failure;
};

} // namespace kardeno
