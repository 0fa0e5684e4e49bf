// The window tests' watcher for modal windows: a window that does not come, or comes too late, fails the test
// and is closed; it never leaves the test waiting.

#include "../ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace kardeno::test;
using ::testing::HasSubstr;

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "test_modal_windows";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

constexpr int NotClosed = 42;

// Runs a modal dialog as the code under test does. Should nobody close it, it closes itself after a while with
// NotClosed, so that a broken watcher fails the test instead of hanging it.
int runDialog(QDialog& dialog)
{
    QTimer::singleShot(3000, &dialog, [&dialog] {
        if (dialog.isVisible())
            dialog.done(NotClosed);
    });
    return dialog.exec();
}

std::vector<std::string> messages(const ::testing::TestPartResultArray& failures)
{
    std::vector<std::string> texts;
    for (int i = 0; i < failures.size(); ++i)
        texts.push_back(failures.GetTestPartResult(i).message());
    return texts;
}

class ModalWindows : public ::testing::Test {
protected:
    void SetUp() override { ensureApp(); }
};

TEST_F(ModalWindows, TheAwaitedWindowIsActedOnOnceItIsActive)
{
    bool active = false;
    whenModal<QDialog>([&](QDialog* dialog) {
        active = dialog->isActiveWindow();
        dialog->accept();
    });
    QDialog dialog;
    EXPECT_EQ(runDialog(dialog), QDialog::Accepted);
    EXPECT_TRUE(active);
}

TEST_F(ModalWindows, AWindowThatOpensTooLateFailsTheTestAndIsClosed)
{
    ::testing::TestPartResultArray failures;
    bool acted = false;
    int result = 0;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        whenModal<QDialog>([&](QDialog*) { acted = true; }, 100);
        QTest::qWait(300);
        QDialog late;
        late.setWindowTitle(QStringLiteral("Spät"));
        result = runDialog(late);
    }
    EXPECT_FALSE(acted);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_THAT(messages(failures), ::testing::ElementsAre(HasSubstr("(QDialog) did not open"),
                                                           HasSubstr("\"Spät\": the awaited window opened too late")));
}

TEST_F(ModalWindows, AnotherWindowInsteadOfTheAwaitedOneFailsTheTestAndIsClosedAsAreThoseAfterIt)
{
    ::testing::TestPartResultArray failures;
    int results[2] = {};
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        whenModal<QMessageBox>([](QMessageBox* box) { box->accept(); }, 100);
        QDialog first;
        first.setWindowTitle(QStringLiteral("Erstes"));
        results[0] = runDialog(first);
        QDialog second;
        second.setWindowTitle(QStringLiteral("Zweites"));
        results[1] = runDialog(second);
    }
    EXPECT_EQ(results[0], QDialog::Rejected);
    EXPECT_EQ(results[1], QDialog::Rejected);
    EXPECT_THAT(messages(failures),
                ::testing::ElementsAre(HasSubstr("(QMessageBox) did not open; open instead: QDialog \"Erstes\""),
                                       HasSubstr("\"Zweites\": left open after the awaited window failed")));
}

} // namespace
