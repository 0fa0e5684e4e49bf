/*
 * Holds the first exception of a modal window in m_failure, which blocks further acts until
 * rethrow() takes it out.
 */
#include "platform/ui/ModalGuard.h"

#include <QDialog>
#include <QMetaObject>

#include <utility>

namespace kardeno {

bool ModalGuard::run(const std::function<void()>& act)
{
    if (m_failure)
        return false;
    try {
        act();
        return true;
    } catch (...) {
        // Stored before done(), so that acts set off by the closing are already refused.
        m_failure = std::current_exception();
        m_window.done(QDialog::Rejected);
        return false;
    }
}

void ModalGuard::failLater(std::exception_ptr failure)
{
    if (m_failure)
        return;
    m_failure = failure;
    // The window is the call's context: a window gone meanwhile drops the call.
    QDialog* window = &m_window;
    QMetaObject::invokeMethod(window, [window] { window->done(QDialog::Rejected); }, Qt::QueuedConnection);
}

void ModalGuard::rethrow()
{
    // exchange() empties m_failure before the throw, so run() works again afterwards.
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

} // namespace kardeno
