#pragma once

#include <exception>
#include <functional>

class QDialog;

namespace kardeno {

// The exception trap of every modal window. Qt lets no exception pass through its event loop, and a command's
// windows run nested loops (a window opened from another window's button). So every user act of a modal window
// runs through run(): a failure is kept and closes the window, its exec() returns, and whoever ran the window
// throws the failure again with rethrow(). That caller is the act of the window below, whose trap closes that
// window in turn, or the command itself, whose wrapper reports the failure once, after all loops have returned.
class ModalGuard {
public:
    explicit ModalGuard(QDialog& window) : m_window(window) {}
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

    // Runs one act of the user. False when it failed (the window is closing) or when an earlier failure is
    // already closing the window (then the act does not run).
    bool run(const std::function<void()>& act);
    // A failure caught where the window must not close at once (inside a paint event): it closes on the next turn
    // of its loop. Only the first failure is kept.
    void failLater(std::exception_ptr failure);

    bool failed() const { return bool(m_failure); }
    std::exception_ptr failure() const { return m_failure; }
    // Throws the kept failure again, once; nothing when there is none.
    void rethrow();

private:
    QDialog& m_window;
    std::exception_ptr m_failure;
};

} // namespace kardeno
