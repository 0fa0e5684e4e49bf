/*
 * Plays a user at the label sheet dialog and checks what each key or click leaves behind. Input
 * goes into the shown form or its buttons, the controller turns it into the label texts in
 * context.settings, and the tests read those texts back from there. Desktop questions such as file
 * choice, printer setup and help are answered by a scripted actions object, and messages land in
 * scripted alerts. The settings are saved before a dialog is built, because cancelling has to
 * bring the saved values back.
 */
#include "gridform/ui/GridFormView.h"
#include "platform/RecordingHelpViewer.h"
#include "platform/ScriptedAlerts.h"
#include "print/labels/LabelLayoutFile.h"
#include "print/labels/LabelSheetController.h"
#include "print/labels/LabelSheetForm.h"
#include "print/ui/LabelSheetDialog.h"
#include "settings/ConfigFile.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

// Creates the application once per process and leaves it alive, since widgets cannot exist without
// it and a second instance is not allowed.
void ensureApp()
{
    if (!QApplication::instance()) {
        // QApplication keeps references to argc and argv for its whole lifetime, so they have to
        // outlive this call.
        static int argc = 1;
        static char name[] = "labelsheet";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

// The desktop as a test plays it: the file chosen next, the page the label printer measures.
class ScriptedLabelActions : public LabelSheetActions {
public:
    QString fileToLoad;
    QString fileToSave;
    PageSize page{210_mm, 297_mm};
    // setUpLabelPrinter() moves this size into page, so a measurement taken after the setup
    // differs from one taken before.
    PageSize pageAfterSetup{100_mm, 150_mm};
    int setups = 0;
    int beeps = 0;

    void beep() override { ++beeps; }
    QString chooseLayoutToLoad() override { return fileToLoad; }
    QString chooseLayoutToSave() override { return fileToSave; }
    void setUpLabelPrinter() override
    {
        ++setups;
        page = pageAfterSetup;
    }
    PageSize measureLabelPrinter() override { return page; }
    void showHelp() override { showHelpTopic(QStringLiteral("Etikettendruck")); }
    bool showPreview(const LabelLayout&) override { return false; }
    // showPreview() answers false, so a call arriving here means that the answer was ignored, and
    // the running test fails.
    void printSample(const LabelLayout&) override { ADD_FAILURE() << "no preview was shown to print from"; }
};

// "Aufkleberdruck" on settings saved in a configuration file of a fresh program directory, driven with real keys
// and clicks on the shown dialog.
class LabelSheetDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        context.alerts = &alerts;
        context.state.programDir = dir.path();
        context.state.windowsDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        // Eleven texts indexed by the LabelLayout fields: 3 across and 8 down give 24 labels, and
        // none is used yet.
        context.settings.labelSettings = {"3", "8", "0", "0", "0", "0", "0", "0", "N", "0", "N"};
        saveSettings(context);
        controller = std::make_unique<LabelSheetController>(context, actions);
        dialog = std::make_unique<LabelSheetDialog>(*controller);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    GridFormView& form() { return *dialog->form(); }
    // Reads the shared context rather than the controller, so a typed value is visible here even
    // before the dialog is accepted.
    const QByteArray& stored(int field) const { return context.settings.labelSettings[field]; }

    // Clicks into the field (unless it is the current one), empties it and types the text, ending with key.
    void type(int field, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        if (controller->currentSlot() != field)
            QTest::mouseClick(&form(), Qt::LeftButton, {}, form().fieldRect(field).center());
        // A failed assertion returns only from this helper; the calling test carries on.
        ASSERT_EQ(controller->currentSlot(), field);
        // The cursor goes behind the text so that the backspaces can reach all of it. Five are
        // enough for the short values used here; a longer old value would leave a remainder in
        // front of the new text.
        QTest::keyClick(&form(), Qt::Key_End);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&form(), Qt::Key_Backspace);
        QTest::keyClicks(&form(), text);
        QTest::keyClick(&form(), key);
    }

    void click(int id) { QTest::mouseClick(dialog->button(id), Qt::LeftButton); }

    QTemporaryDir dir;
    ScriptedAlerts alerts;
    AppContext context;
    ScriptedLabelActions actions;
    std::unique_ptr<LabelSheetController> controller;
    std::unique_ptr<LabelSheetDialog> dialog;
};

// All cases run on one dialog, so each starts from the values its predecessors left, and
// reordering them changes the expected results.
TEST_F(LabelSheetDialogTest, TypedValuesFollowTheirRules)
{
    struct Case {
        const char* name;
        int field;
        const char* typed;
        const char* stored;
    };
    // The first label is limited by the counts in force: with 3 x 8 = 24 labels, 30 becomes 24.
    // Later 40 across is accepted while 8 are down (320), then 20 down gives exactly 800. Typing
    // 41 would make 41 x 20 = 820, so the field keeps 40.
    const Case cases[] = {
        {"a comma margin", LabelLayout::Top, "2,5", "2.5"},
        {"a negative margin", LabelLayout::Left, "-3", "0"},
        {"no labels across", LabelLayout::Across, "0", "1"},
        {"a fraction of labels down", LabelLayout::Down, "2.9", "2"},
        {"labels across", LabelLayout::Across, "3", "3"},
        {"labels down", LabelLayout::Down, "8", "8"},
        {"a first label beyond the sheet", LabelLayout::FirstLabel, "30", "24"},
        {"a small j", LabelLayout::Edges, "j", "J"},
        {"another letter", LabelLayout::FirstSheetOnly, "x", "N"},
        {"800 labels", LabelLayout::Across, "40", "40"},
        {"", LabelLayout::Down, "20", "20"},
        {"801 labels are refused", LabelLayout::Across, "41", "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(stored(c.field), QByteArray(c.stored));
    }
    // A later change of the counts does not correct the first label.
    EXPECT_EQ(stored(LabelLayout::FirstLabel), QByteArray("24"));
}

TEST_F(LabelSheetDialogTest, KeysMoveThroughTheFieldsAsTheEventTableSays)
{
    struct Step {
        Qt::Key key;
        int field; // the current field afterwards
    };
    // Starts at field 0 and wraps only with Return: from the last field, 10, it leads to 0, while
    // Up at 0 stays there. F2 does not move either.
    const Step steps[] = {
        {Qt::Key_Return, 1}, {Qt::Key_Down, 2}, {Qt::Key_Tab, 3}, {Qt::Key_Up, 2},        {Qt::Key_PageDown, 10},
        {Qt::Key_Return, 0}, {Qt::Key_Up, 0},   {Qt::Key_F2, 0},  {Qt::Key_PageDown, 10}, {Qt::Key_PageUp, 0},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&form(), step.key);
        EXPECT_EQ(controller->currentSlot(), step.field) << QTest::toString(step.key);
    }
    QTest::mouseClick(&form(), Qt::LeftButton, {}, form().fieldRect(LabelLayout::FirstLabel).center());
    EXPECT_EQ(controller->currentSlot(), LabelLayout::FirstLabel);
    // A button that does not close the dialog starts the field loop again at the first field.
    RecordingHelpViewer help;
    QTest::keyClick(&form(), Qt::Key_F1);
    click(LabelSheetControl::Help);
    // One topic comes from F1 and one from the button; both pass through showHelp() of the
    // scripted actions.
    EXPECT_EQ(help.topics, (QStringList{QStringLiteral("Etikettendruck"), QStringLiteral("Etikettendruck")}));
    EXPECT_EQ(controller->currentSlot(), 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LabelSheetDialogTest, SelectionSavesAndCancelReadsTheSettingsAgain)
{
    // Esc, "&Abbruch" and the close box drop what was typed.
    const std::function<void(LabelSheetDialog&)> cancels[] = {
        [](LabelSheetDialog& d) { QTest::keyClick(d.form(), Qt::Key_Escape); },
        [](LabelSheetDialog& d) { QTest::mouseClick(d.button(LabelSheetControl::Cancel), Qt::LeftButton); },
        [](LabelSheetDialog& d) { d.close(); },
    };
    // Each way of cancelling gets its own controller and dialog on the shared context, so the "0"
    // expected at the end must have replaced the "12" checked before it.
    for (const auto& cancel : cancels) {
        LabelSheetController edited(context, actions);
        LabelSheetDialog window(edited);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.form(), Qt::LeftButton, {}, window.form()->fieldRect(LabelLayout::Top).center());
        QTest::keyClicks(window.form(), QStringLiteral("12"));
        QTest::keyClick(window.form(), Qt::Key_Return);
        EXPECT_EQ(stored(LabelLayout::Top), QByteArray("12"));
        cancel(window);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(edited.accepted());
        EXPECT_EQ(stored(LabelLayout::Top), QByteArray("0"));
    }

    LabelSheetController second(context, actions);
    LabelSheetDialog again(second);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    QTest::mouseClick(again.form(), Qt::LeftButton, {}, again.form()->fieldRect(LabelLayout::Left).center());
    QTest::keyClicks(again.form(), QStringLiteral("7"));
    // No Return precedes this click, so accepting must also take over the text still being edited.
    QTest::mouseClick(again.button(LabelSheetControl::Accept), Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(second.accepted());
    // Spoils the value in memory, so that the 7 found after loading can only come from the saved
    // file.
    context.settings.labelSettings[LabelLayout::Left] = "99";
    loadSettings(context);
    EXPECT_EQ(stored(LabelLayout::Left), QByteArray("7")); // "07" typed after the field's "0", under its rule
}

TEST_F(LabelSheetDialogTest, LayoutFilesAreLoadedAndSavedThroughTheButtons)
{
    QFile file(dir.filePath(QStringLiteral("hand.AUF")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One line per setting, in the order of the label texts. The margin "12,5" keeps its comma
    // after loading, whereas a typed "2,5" is stored as "2.5": the rules for typed input do not
    // rewrite loaded texts.
    file.write("2\r\n7\r\n12,5\r\n0\r\n4.5\r\n4.5\r\n0\r\n0\r\nJ\r\n3\r\nN\r\n");
    file.close();
    actions.fileToLoad = file.fileName();
    click(LabelSheetControl::Load);
    EXPECT_EQ(context.settings.labelSettings,
              (LabelTexts{"2", "7", "12,5", "0", "4.5", "4.5", "0", "0", "J", "3", "N"}));
    EXPECT_EQ(controller->currentSlot(), 0);

    actions.fileToSave = dir.filePath(QStringLiteral("kopie.AUF"));
    click(LabelSheetControl::Save);
    LabelTexts readBack;
    // A false result means success here; the texts arrive through the second argument.
    ASSERT_FALSE(loadLabelLayoutFile(actions.fileToSave, readBack));
    EXPECT_EQ(readBack, context.settings.labelSettings);

    // A short file and a cancelled choice change nothing; the short file is reported.
    QFile shortFile(dir.filePath(QStringLiteral("kurz.AUF")));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // Two lines instead of eleven, so the file must be rejected as a whole and not fill the first
    // two fields.
    shortFile.write("1\r\n1\r\n");
    shortFile.close();
    actions.fileToLoad = shortFile.fileName();
    click(LabelSheetControl::Load);
    actions.fileToLoad.clear();
    click(LabelSheetControl::Load);
    // readBack still holds the layout saved above and so serves as the state before both attempts.
    EXPECT_EQ(readBack, context.settings.labelSettings);
    // Exactly one message: the empty file name of the cancelled choice is passed over silently.
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown().front().text.contains(QStringLiteral("keine Aufkleberdatei")));
}

TEST_F(LabelSheetDialogTest, SetupMeasuresTheLabelPrinterAgain)
{
    EXPECT_EQ(pageSizeLine(controller->pageSize()), QStringLiteral("Druckermaße x=210mm  y=297mm"));
    // The click replaces the scripted page, so the second size line can change only if the
    // controller measures after the setup has returned.
    click(LabelSheetControl::Setup);
    EXPECT_EQ(actions.setups, 1);
    EXPECT_EQ(pageSizeLine(controller->pageSize()), QStringLiteral("Druckermaße x=100mm  y=150mm"));
}

} // namespace
