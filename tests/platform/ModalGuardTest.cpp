/*
 * Checks how a failure thrown inside a modal window leaves that window and reaches the caller of
 * its run(). A button click runs an act through the window's guard; when the act throws, the guard
 * keeps the exception, closes the window, and rethrow() hands it on after the dialog's loop has
 * ended. The tests cover nested windows, acts tried after a failure, failures reported for later,
 * and acts that succeed. Clicks and checks are queued with timers before run(), because run()
 * blocks until the window closes.
 */
#include "platform/ui/ModalGuard.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kardeno;

namespace {

// At namespace scope because QApplication keeps referring to them after SetUpTestSuite() has
// returned.
int argc = 1;
char name[] = "test_platform_ui";
char* argv[] = {name, nullptr};

// A modal window with one button whose act runs through the window's guard.
class GuardedWindow : public QDialog {
public:
    explicit GuardedWindow(std::function<void()> act, QWidget* parent = nullptr) : QDialog(parent)
    {
        setModal(true);
        m_button = new QPushButton(QStringLiteral("&Los"), this);
        (new QVBoxLayout(this))->addWidget(m_button);
        // The act is copied into the connection, as the constructor's parameter is gone when a
        // click comes.
        connect(m_button, &QPushButton::clicked, this, [this, act] {
            // run() gives false when the act throws or is refused, so acts counts only those that
            // were completed.
            if (m_guard.run(act))
                ++acts;
        });
    }
    // Runs the window until it closes and hands a failure on, as every window's run() does.
    void run()
    {
        exec();
        // Must come after exec(): the exception is thrown again here, outside Qt's event handling,
        // which exceptions must not pass through. It does nothing when no failure was kept.
        m_guard.rethrow();
    }
    QPushButton* button() const { return m_button; }
    ModalGuard& guard() { return m_guard; }
    int acts = 0;

private:
    QPushButton* m_button;
    ModalGuard m_guard{*this};
};

// Clicks the button of the window once its loop runs. When it is not the active modal window then, the test fails
// at once and the window is closed, so that nothing waits for a click that never comes.
void clickWhenShown(GuardedWindow* expected)
{
    QTimer::singleShot(0, expected, [expected] {
        if (QApplication::activeModalWidget() != expected) {
            ADD_FAILURE() << "the awaited window is not the active modal window";
            expected->reject();
            return;
        }
        QTest::mouseClick(expected->button(), Qt::LeftButton);
    });
}

class ModalGuardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A process can have only one QApplication, so one that already exists is used.
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

} // namespace

TEST_F(ModalGuardTest, AFailureInANestedWindowClosesEveryWindowAndIsHandedOnOnce)
{
    GuardedWindow* innerWindow = nullptr;
    GuardedWindow outer([&] {
        GuardedWindow inner([] { throw std::runtime_error("Platte voll"); });
        // Reset only if inner.run() returns. The failure skips that line, so a pointer that is
        // still set at the end proves the throw; it is compared with null only, as the window is
        // gone by then.
        innerWindow = &inner;
        clickWhenShown(&inner);
        inner.run();
        innerWindow = nullptr;
    });
    clickWhenShown(&outer);

    try {
        outer.run();
        ADD_FAILURE() << "the failure was not handed on";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Platte voll");
    }
    EXPECT_NE(innerWindow, nullptr); // the inner run() threw instead of returning
    EXPECT_FALSE(outer.isVisible());
    EXPECT_EQ(outer.result(), QDialog::Rejected);
    // The outer act ended with the exception of the inner window, so it does not count as
    // completed.
    EXPECT_EQ(outer.acts, 0);
    EXPECT_NO_THROW(outer.guard().rethrow()); // handed on once
}

TEST_F(ModalGuardTest, NoActRunsOnceAFailureIsClosingTheWindow)
{
    int runs = 0;
    GuardedWindow window([&] { ++runs; });
    // The failure closes the window while this function still goes on, so the click and the second
    // run() both arrive at a closing window and must do nothing.
    QTimer::singleShot(0, &window, [&] {
        EXPECT_FALSE(window.guard().run([] { throw std::runtime_error("erste"); }));
        QTest::mouseClick(window.button(), Qt::LeftButton);
        EXPECT_FALSE(window.guard().run([&] { ++runs; }));
    });
    EXPECT_THROW(window.run(), std::runtime_error);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(window.acts, 0);
}

TEST_F(ModalGuardTest, AFailureWhileDrawingClosesTheWindowOnTheNextTurnOfItsLoop)
{
    GuardedWindow window([] {});
    bool openAfterFailure = false;
    QTimer::singleShot(0, &window, [&] {
        // Two failures before the loop turns again: the first one is kept and the second dropped.
        window.guard().failLater(std::make_exception_ptr(std::runtime_error("erste")));
        window.guard().failLater(std::make_exception_ptr(std::runtime_error("zweite")));
        // Noted at once, since failLater() must not close the window within the call itself.
        openAfterFailure = window.isVisible();
    });
    try {
        window.run();
        ADD_FAILURE() << "the failure was not handed on";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "erste");
    }
    EXPECT_TRUE(openAfterFailure);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ModalGuardTest, ActsWithoutFailureLeaveTheWindowOpen)
{
    GuardedWindow window([] {});
    bool stillOpen = false;
    QTimer::singleShot(0, &window, [&] {
        QTest::mouseClick(window.button(), Qt::LeftButton);
        QTest::mouseClick(window.button(), Qt::LeftButton);
        stillOpen = window.isVisible();
        // Without a failure nothing closes the window, so the test has to end its loop itself.
        window.accept();
    });
    EXPECT_NO_THROW(window.run());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(window.acts, 2);
    EXPECT_EQ(window.result(), QDialog::Accepted);
}
