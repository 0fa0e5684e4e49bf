#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kardeno::test {

// Closes a modal window so that its loop returns, whatever the window would ask first.
inline void forceClose(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->done(QDialog::Rejected);
    else
        window->close();
}

namespace detail {

// Counts the tests that start, so that a watcher left over from a test knows when its test is over.
class TestStarts : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { ++count(); }
    static int& count()
    {
        static int started = 0;
        return started;
    }
};

inline int currentTest()
{
    static const bool counting = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new TestStarts);
        return true;
    }();
    (void)counting;
    return TestStarts::count();
}

inline std::string describe(const QWidget* window)
{
    return std::string(window->metaObject()->className()) + " \"" + window->windowTitle().toStdString() + '"';
}

} // namespace detail

// Runs act on the window of type W once it is the active modal window and has been activated, so that keys and
// shortcuts reach it. The window opens after this call, in the nested event loop of the code under test; act runs
// in that loop, so it may click and type into the window and await the next window that its clicks open.
//
// When no such window is active within patienceMs, the test fails, and every modal window still open is closed
// (without its own questions): the code that waits for the user returns instead of hanging the test. The watch
// goes on until the test ends, so a window that opens too late is closed as well, with a failure naming it.
template <typename W> void whenModal(std::function<void(W*)> act, int patienceMs = 5000)
{
    // How long a window may stay inactive before act runs all the same.
    constexpr int activationPatienceMs = 1000;
    auto* timer = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    auto seen = std::make_shared<QElapsedTimer>();
    auto failed = std::make_shared<bool>(false);
    auto lastClosed = std::make_shared<QPointer<QWidget>>();
    const int test = detail::currentTest();
    waited->start();
    const auto stop = [timer] {
        timer->stop();
        timer->deleteLater();
    };
    const auto closeForGood = [lastClosed](QWidget* window, const std::string& why) {
        if (*lastClosed != window)
            ADD_FAILURE() << "closed " << detail::describe(window) << ": " << why;
        *lastClosed = window;
        forceClose(window);
    };
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (detail::currentTest() != test) {
            stop();
            return;
        }
        QWidget* active = QApplication::activeModalWidget();
        if (*failed) {
            if (active) {
                closeForGood(active, qobject_cast<W*>(active) ? "the awaited window opened too late"
                                                              : "left open after the awaited window failed to open");
            }
            return;
        }
        if (W* window = qobject_cast<W*>(active)) {
            if (!seen->isValid())
                seen->start();
            if (!window->isActiveWindow() && seen->elapsed() < activationPatienceMs)
                return;
            stop();
            act(window);
            return;
        }
        if (waited->elapsed() < patienceMs)
            return;
        ADD_FAILURE() << "the awaited modal window (" << W::staticMetaObject.className() << ") did not open"
                      << (active ? "; open instead: " + detail::describe(active) : std::string());
        *failed = true;
        if (active) {
            *lastClosed = active;
            forceClose(active);
        }
    });
    timer->start(10);
}

} // namespace kardeno::test
