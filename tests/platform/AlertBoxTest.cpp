/*
 * Checks the alert box through real widgets: its layout, the button chosen by keys or mouse,
 * answers set in advance, and the wrapping of long lines. The fixture provides one QApplication
 * and clears the preset answers after each test, because they are shared by all boxes. Key cases
 * run through answerWithKeys, which shows a box, waits until it is exposed and then sends the
 * input. Preset answers go through showMessage and WidgetAlerts and open no window. Buttons are
 * numbered from 1, while the list of button widgets starts at 0.
 */
#include "platform/ui/AlertBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

// QApplication keeps a reference to argc and the pointer argv, so both have to live as long as the
// application and cannot be locals of the setup.
int argc = 1;
char name[] = "test_platform_ui";
char* argv[] = {name, nullptr};

class AlertBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A process may hold only one QApplication, so an existing one is used.
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    // A preset left over from a failed test would otherwise answer a box of the next one.
    void TearDown() override { AlertBox::clearPresets(); }
};

// Shows a box, sends the keys and returns the chosen button.
int answerWithKeys(const QString& buttons, int defaultButton, const std::function<void(AlertBox&)>& keys)
{
    AlertBox box(IconQuestion, QStringLiteral("Frage"), defaultButton, buttons);
    box.show();
    // Keys sent before the window is on the screen could get lost.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    keys(box);
    (void)QTest::qWaitFor([&] { return box.chosenButton() != 0; }, 1000); // a mnemonic shortcut clicks after a delay
    // Still 0 when nothing was chosen within the second of waiting, which no case expects.
    return box.chosenButton();
}

} // namespace

TEST_F(AlertBoxTest, LayoutOfLinesAndButtons)
{
    // The bar separates both lines and buttons. Leading blanks of a line stay, a line of one blank
    // becomes empty, and button texts keep their blanks and mnemonic signs. Default 2 is the
    // widget at index 1.
    AlertBox box(IconStop, QStringLiteral("   erste| |dritte"), 2, QStringLiteral(" &Ja | &Nein | &Abbruch "));
    EXPECT_EQ(box.lines(), (QStringList{"   erste", "", "dritte"}));
    ASSERT_EQ(box.buttons().size(), 3);
    EXPECT_EQ(box.buttons()[0]->text(), QStringLiteral(" &Ja "));
    EXPECT_EQ(box.buttons()[2]->text(), QStringLiteral(" &Abbruch "));
    EXPECT_TRUE(box.buttons()[1]->isDefault());
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_NE(box.findChild<QWidget*>(QStringLiteral("alertIcon")), nullptr);

    // With the icon number 9 the box is built without an icon widget.
    AlertBox plain(9, QStringLiteral("ohne Bild"), 1, QStringLiteral(" &OK "));
    EXPECT_EQ(plain.findChild<QWidget*>(QStringLiteral("alertIcon")), nullptr);
}

TEST_F(AlertBoxTest, KeysChooseButtons)
{
    const QString yesNoCancel = QStringLiteral(" &Ja | &Nein | &Abbruch ");
    const struct {
        const char* what;
        int defaultButton;
        std::function<void(AlertBox&)> keys;
        int expected;
    } cases[] = {
        {"Enter takes the default button", 2, [](AlertBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, 2},
        {"Enter with default 1", 1, [](AlertBox& b) { QTest::keyClick(&b, Qt::Key_Enter); }, 1},
        {"Esc takes the last button", 1, [](AlertBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, 3},
        {"Alt+N", 1, [](AlertBox& b) { QTest::keyClick(&b, Qt::Key_N, Qt::AltModifier); }, 2},
        {"letter alone", 1, [](AlertBox& b) { QTest::keyClick(&b, Qt::Key_A); }, 3},
        {"Tab then Space", 1,
         [](AlertBox& b) {
             // Tab goes to the widget that has the focus, or to the box if none has it. It moves
             // on from the first button to the second, and Space then presses whatever has the
             // focus after that.
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &b, Qt::Key_Tab);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
         },
         2},
        {"mouse click", 1, [](AlertBox& b) { QTest::mouseClick(b.buttons()[2], Qt::LeftButton); }, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answerWithKeys(yesNoCancel, c.defaultButton, c.keys), c.expected);
    }
}

TEST_F(AlertBoxTest, PresetAnswersSkipTheBox)
{
    WidgetAlerts alerts;
    // The answers are used up in the order they were set: 2 becomes AnswerNo for the first
    // message, 1 becomes AnswerFirst for the second.
    AlertBox::presetNextAnswer(2);
    AlertBox::presetNextAnswer(1);
    EXPECT_EQ(showMessage(alerts, ButtonSet::YesNo, Message::ConfirmQuit), AnswerNo);
    EXPECT_EQ(showMessage(alerts, ButtonSet::Cancel, Message::NotAnAddressFile), AnswerFirst);
    EXPECT_FALSE(AlertBox::hasPresetAnswer());
    ASSERT_EQ(AlertBox::answeredByPreset().size(), 2);
    EXPECT_EQ(AlertBox::answeredByPreset()[0].text, messageText(Message::ConfirmQuit));
    EXPECT_EQ(AlertBox::answeredByPreset()[0].icon, IconQuestion);
    EXPECT_EQ(AlertBox::answeredByPreset()[1].buttons, QStringLiteral(" &Abbruch "));
    // No preset is left by now, so the unknown button set has to return AnswerNone by itself,
    // without waiting for a user.
    EXPECT_EQ(showMessage(alerts, static_cast<ButtonSet>(7), Message::ConfirmQuit), AnswerNone);
}

// A line wider than the box can be (a long path with the system's reason, as a failed save of the configuration
// reports it) is continued on further lines: the box stays on the screen and shows every word.
TEST_F(AlertBoxTest, LongLinesAreContinuedInsideTheScreen)
{
    const QString folder = QStringLiteral("/home/buero/Dokumente/Kundenverwaltung/Zweigstelle-Nord/Programm/kardeno");
    MessageDetail detail;
    // 28 is ENOSPC on Linux, in keeping with the text below.
    detail.errorCode = 28;
    detail.errorText = QStringLiteral("Die Konfigurationsdatei %1/ZEKKarde.CFG kann nicht geschrieben werden: Kein "
                                      "Platz mehr auf dem Datenträger")
                           .arg(folder);
    AlertBox box(IconStop, messageText(Message::SystemError, detail), 1, QStringLiteral(" &OK "));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_LE(box.width(), screen.width());
    auto* lines = box.findChild<QWidget*>(QStringLiteral("alertLines"));
    ASSERT_NE(lines, nullptr);
    // A widget narrower than its size hint would clip the text although the box itself fits.
    EXPECT_GE(lines->width(), lines->sizeHint().width()) << "the lines are cut";

    const QFontMetrics metrics(lines->font());
    // About 40 characters. The doubled path has no blank to break at, so it must be split inside
    // the word.
    const int widest = metrics.averageCharWidth() * 40;
    struct Case {
        const char* name;
        QString line;
    };
    const std::vector<Case> cases = {
        {"words", detail.errorText},
        {"one long path", folder + folder},
        {"a short line stays as it is", QStringLiteral("   Nr.28 : kurz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList parts = wrapAlertLine(c.line, metrics, widest);
        for (const QString& part : parts)
            EXPECT_LE(metrics.horizontalAdvance(part), widest) << part.toStdString();
        QString joined = parts.join(QString());
        QString original = c.line;
        // A break may drop the blank it falls on, so blanks are left out of the comparison. What
        // remains shows that no other character was lost, doubled or moved.
        EXPECT_EQ(joined.remove(QLatin1Char(' ')), original.remove(QLatin1Char(' ')));
        if (metrics.horizontalAdvance(c.line) <= widest) {
            // A line that fits comes back as a single part with its leading blanks.
            EXPECT_EQ(parts, QStringList{c.line});
        }
    }
}
