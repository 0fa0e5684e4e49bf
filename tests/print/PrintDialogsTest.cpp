/*
 * Opens the print-setup dialog, the print-range dialog and the progress window for real and works
 * them with simulated mouse clicks. One settings object is shared by the printer slots and the
 * setup controller, and a second one plays the configuration file that the controller's callbacks
 * write and read back. A click has to be queued before run() is called, because run() returns only
 * once a button has closed the dialog. The printer catalog and the system print dialog are fakes
 * with fixed answers, so no printer is needed.
 */
#include "platform/RecordingHelpViewer.h"
#include "platform/ScriptedAlerts.h"
#include "print/job/PrintDialogsLogic.h"
#include "print/ui/PrintRangeDialog.h"
#include "print/ui/PrinterSetupDialog.h"
#include "print/ui/ProgressWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

void ensureApp()
{
    if (!QApplication::instance()) {
        // QApplication keeps a reference to argc and the argv pointer for as long as it lives,
        // which is beyond this function; static storage keeps them valid.
        static int argc = 1;
        static char name[] = "printdialogs";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

class OnePrinter : public PrinterCatalog {
public:
    QStringList printerNames() override { return {QStringLiteral("Laser"), QStringLiteral("Etiketten")}; }
    QString defaultPrinter() override { return QStringLiteral("Laser"); }
    int resolution(const QString&) override { return 600; }
    bool printFile(const QString&, const QString&, const QString&, const PrinterChoice&, QString&) override
    {
        return true;
    }
};

// The print-setup dialog chooses the label printer when asked.
class ChooseLabelPrinter : public PrintDialogs {
public:
    // Counted so that a test can tell that the button opened the dialog even when Cancel drops the
    // choice afterwards.
    int runs = 0;
    std::optional<Result> run(const PrinterChoice&, int copies, int) override
    {
        ++runs;
        PrinterChoice choice;
        choice.printerName = QStringLiteral("Etiketten");
        // The copy count goes back as it came, so a run changes the printer and nothing else.
        return Result{choice, copies};
    }
    QString askPdfFile() override { return {}; }
};

// Clicks a button of the dialog once its loop runs.
void clickLater(QWidget* dialog, const char* buttonName)
{
    // A zero timer fires only when events are processed, here inside the dialog's run(). The
    // dialog is also the context object, so the click is dropped if the dialog dies first.
    QTimer::singleShot(0, dialog, [dialog, buttonName] {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(buttonName)), Qt::LeftButton);
    });
}

class PrintDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }

    void SetUp() override
    {
        // the configuration file as the setup dialog finds it: slot 2 on the printer "Laser"
        PrinterChoice laser;
        laser.printerName = QStringLiteral("Laser");
        // Slots count from 1 and the array from 0, so slot 2 is element 1.
        settings.printerSlots[1] = laser.toBlocks();
        // Copied after the slot is filled; a reload therefore brings back "Laser" and not an empty
        // slot.
        onFile = settings;
    }

    AppSettings settings = AppSettings::defaults(QStringLiteral("/prog"), QStringLiteral("05.03.2024"));
    AppSettings onFile;
    OnePrinter catalog;
    ChooseLabelPrinter dialogs;
    // Members are built in the order they are declared: settings, catalog and dialogs have to
    // stand above this one, and this one above the controller.
    PrinterSlots printerSlots{settings, catalog, dialogs};
    int saves = 0;
    // The first callback saves, the second replaces the live settings with the last saved state,
    // which undoes a printer chosen before Cancel.
    PrinterSetupController controller{settings, printerSlots,
                                      [this] {
                                          ++saves;
                                          onFile = settings;
                                      },
                                      [this] { settings = onFile; }};
};

TEST(CopyCount, TakesTheLeadingNumberTruncated)
{
    // The fraction is cut off, not rounded, and text after the number is ignored. Nothing is
    // limited here: -2 and 150 pass through, and text without a number gives 0.
    const std::pair<const char*, int> cases[] = {{"3", 3}, {" 7.9", 7}, {"-2", -2}, {"150", 150}, {"abc", 0},
                                                 {"", 0},  {"12x", 12}, {"0", 0}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(copyCountFromText(QString::fromLatin1(text)), expected) << text;
}

TEST_F(PrintDialogsTest, AcceptBringsCopyCountsIntoOneTo99AndSaves)
{
    EXPECT_EQ(controller.copyTexts(), (std::array<QString, 4>{"2", "1", "1", "1"}));
    PrinterSetupDialog dialog(controller);
    dialog.copyField(1)->setText(QStringLiteral("0"));
    dialog.copyField(2)->setText(QStringLiteral("abc"));
    dialog.copyField(3)->setText(QStringLiteral("150"));
    dialog.copyField(4)->setText(QStringLiteral("12.7"));
    clickLater(&dialog, "acceptButton");
    dialog.run();
    // "0" and "abc" both read as 0 and are raised to 1, 150 is lowered to 99, and 12.7 loses its
    // fraction. The index is not the field number: field 3 lands in element 11, field 4 in element
    // 12.
    EXPECT_EQ(settings.settingFlags[13], 1);
    EXPECT_EQ(settings.settingFlags[10], 1);
    EXPECT_EQ(settings.settingFlags[11], 99);
    EXPECT_EQ(settings.settingFlags[12], 12);
    EXPECT_EQ(saves, 1);
    // The saved copy holds 99 too, so the limits are applied before the save callback runs.
    EXPECT_EQ(onFile.settingFlags[11], 99);
}

TEST_F(PrintDialogsTest, CancelAfterChoosingAPrinterKeepsThePreviousChoice)
{
    PrinterSetupDialog dialog(controller);
    dialog.slotButton(2)->setChecked(true);
    // Both clicks fit into one callback because the fake print dialog returns at once; the choice
    // is made before the second click closes the setup dialog.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("setupButton")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    });
    dialog.run();
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(printerSlots.choice(2).printerName, QStringLiteral("Laser"));

    // the same choice accepted stays
    PrinterSetupDialog again(controller);
    again.slotButton(2)->setChecked(true);
    QTimer::singleShot(0, &again, [&again] {
        QTest::mouseClick(again.findChild<QPushButton*>(QStringLiteral("setupButton")), Qt::LeftButton);
        QTest::mouseClick(again.findChild<QPushButton*>(QStringLiteral("acceptButton")), Qt::LeftButton);
    });
    again.run();
    EXPECT_EQ(printerSlots.choice(2).printerName, QStringLiteral("Etiketten"));
    // Read from the saved copy, which shows that the choice reached the file and not just the live
    // settings.
    EXPECT_EQ(PrinterChoice::fromBlocks(onFile.printerSlots[1]).printerName, QStringLiteral("Etiketten"));
}

TEST_F(PrintDialogsTest, RangeDialogGivesRangeCopiesAsTypedAndThePrinter)
{
    PrintRangeController range(printerSlots, 2);
    struct Case {
        int button;
        const char* copies;
        PrintRange range;
        int expectedCopies;
    };
    // Copies are passed on as typed, without the 1 to 99 limits of the setup dialog: -3 and 120
    // stay, and "x" becomes 0.
    for (const Case c : {Case{0, "2", PrintRange::Only, 2}, Case{1, "1", PrintRange::SearchAll, 1},
                         Case{2, "-3", PrintRange::SearchFrom, -3}, Case{3, "120", PrintRange::From, 120},
                         Case{4, "x", PrintRange::All, 0}}) {
        PrintRangeDialog dialog(range, 1);
        EXPECT_TRUE(dialog.rangeButton(1)->isChecked());
        dialog.rangeButton(c.button)->setChecked(true);
        dialog.copiesField()->setText(QString::fromLatin1(c.copies));
        clickLater(&dialog, "printButton");
        const auto result = dialog.run();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->range, c.range);
        EXPECT_EQ(result->copies, c.expectedCopies);
        ASSERT_TRUE(result->destination);
        EXPECT_EQ(result->destination->printerName, QStringLiteral("Laser"));
    }
    PrintRangeDialog cancelled(range, 1);
    clickLater(&cancelled, "cancelButton");
    EXPECT_FALSE(cancelled.run());
}

TEST_F(PrintDialogsTest, HelpButtonsOpenTheirPagesAndTheSetupDialogClosesItsHelp)
{
    // No dialog is given this object, yet it receives their help calls, so it has to exist before
    // the first click.
    RecordingHelpViewer help;
    PrinterSetupDialog setup(controller);
    QTimer::singleShot(0, &setup, [&setup] {
        QTest::mouseClick(setup.findChild<QPushButton*>(QStringLiteral("helpButton")), Qt::LeftButton);
        EXPECT_TRUE(setup.isVisible());
        QTest::mouseClick(setup.findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    });
    setup.run();
    EXPECT_EQ(help.topics, QStringList{QStringLiteral("Drucker einrichten")});
    EXPECT_EQ(help.closes, 1);

    PrintRangeController range(printerSlots, 2);
    PrintRangeDialog dialog(range, 1);
    QTimer::singleShot(0, &dialog, [&dialog] {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("helpButton")), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.run());
    EXPECT_EQ(help.topics, (QStringList{QStringLiteral("Drucker einrichten"), QStringLiteral("Druckerdialog")}));
}

TEST_F(PrintDialogsTest, ProgressWindowCountsAndAborts)
{
    ProgressWindow window;
    window.open(1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.counterText(), QStringLiteral("1"));
    EXPECT_FALSE(window.abortRequested());
    window.showPage(7);
    EXPECT_EQ(window.counterText(), QStringLiteral("7"));
    QTest::mouseClick(window.abortButton(), Qt::LeftButton);
    EXPECT_TRUE(window.abortRequested());
    window.close();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
