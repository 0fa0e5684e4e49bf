#pragma once

#include "ModalWindows.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kardeno::test {

// Chooses path in an open file dialog as a user does: once the dialog is the active window and its file name
// field holds the focus, the path is typed into that field and confirmed with Enter.
//
// Not QFileDialog::selectFile() and accept(): selectFile() leaves the name field alone while the field has the
// focus, so whether it took the path depended on how far the dialog had come in showing itself, and accept() then
// refused the empty choice without a word.
//
// When the dialog does not take the path, or asks something of its own (a missing file, overwriting), the test
// fails and the dialog is cancelled, so the code that opened it goes on instead of waiting.
inline void chooseInFileDialog(QFileDialog* dialog, const QString& path)
{
    auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!nameField) {
        ADD_FAILURE() << "the file dialog has no file name field";
        dialog->reject();
        return;
    }
    const bool settled = QTest::qWaitFor([&] { return dialog->isActiveWindow() && nameField->hasFocus(); });
    if (!settled) {
        ADD_FAILURE() << "the file dialog did not take the focus";
        dialog->reject();
        return;
    }

    QTimer questionWatch;
    QObject::connect(&questionWatch, &QTimer::timeout, [dialog, path] {
        QWidget* active = QApplication::activeModalWidget();
        if (!active || active == dialog || !dialog->isVisible())
            return;
        ADD_FAILURE() << "the file dialog asked about " << path.toStdString() << ": "
                      << active->windowTitle().toStdString();
        forceClose(active);
    });
    questionWatch.start(10);

    QTest::keyClick(nameField, Qt::Key_A, Qt::ControlModifier); // typing replaces what the field held
    QTest::keyClicks(nameField, path);
    QTest::keyClick(nameField, Qt::Key_Return);
    if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); })) {
        ADD_FAILURE() << "the file dialog did not take " << path.toStdString();
        dialog->reject();
    }
}

// Answers the next file dialog with path, or cancels it when path is empty.
inline void whenFileDialog(const QString& path)
{
    whenModal<QFileDialog>([path](QFileDialog* dialog) {
        if (path.isEmpty())
            dialog->reject();
        else
            chooseInFileDialog(dialog, path);
    });
}

} // namespace kardeno::test
