#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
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

// Runs act on the window of type W once it is the active modal window. The window opens after this call, in the
// nested event loop of the code under test; act runs in that loop, so it may click and type into the window and
// await the next window that its clicks open.
//
// When no such window is active within patienceMs, the test fails, and every modal window still open is closed
// (without its own questions): the code that waits for the user returns instead of hanging the test.
template <typename W>
void whenModal(std::function<void(W*)> act, int patienceMs = 5000)
{
    auto* timer = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    auto failed = std::make_shared<bool>(false);
    waited->start();
    const auto stop = [timer] {
        timer->stop();
        timer->deleteLater();
    };
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* active = QApplication::activeModalWidget();
        if (*failed) {
            if (active)
                forceClose(active);
            else
                stop();
            return;
        }
        if (W* window = qobject_cast<W*>(active)) {
            stop();
            act(window);
            return;
        }
        if (waited->elapsed() < patienceMs)
            return;
        ADD_FAILURE() << "the awaited modal window (" << W::staticMetaObject.className() << ") did not open"
                      << (active ? "; open instead: " + active->windowTitle().toStdString() : std::string());
        *failed = true;
        if (active)
            forceClose(active);
        else
            stop();
    });
    timer->start(10);
}

} // namespace kardeno::test
