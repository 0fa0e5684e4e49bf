/*
 * Exercises the sort dialog, the statistics window and the maintenance menu commands with
 * simulated clicks and keys. Each test starts from the same four-record file, and scripted alerts
 * and progress take the place of real message boxes and the progress window. After acting on a
 * widget, a test checks both the window's state and the file on disk, because a cancelled or
 * refused operation must leave the bytes untouched. The menu commands are looked up in a
 * CommandTable and run on an AppContext that points at that file.
 */
#include "MaintenanceFixture.h"

#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "db/ui/MaintenanceMenuCommands.h"
#include "db/ui/SortDialog.h"
#include "db/ui/StatisticsWindow.h"
#include "platform/Alerts.h"
#include "platform/RecordingHelpViewer.h"
#include "platform/ScriptedAlerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace kardeno {
namespace {

using test::DatabaseFiles;
using test::fieldText;
using test::person;
using test::ScriptedProgress;

class MaintenanceWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv, so they are static and outlive this
        // function. The application object is shared by the tests and not deleted here.
        static int argc = 1;
        static char name[] = "test_db_maintenance_ui";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    void SetUp() override
    {
        // The deleted record in the middle shows whether an operation drops, moves or counts it.
        // The lower-case "anders" shows how case affects the order.
        files.writeMain({person(QStringLiteral("1"), QStringLiteral("Zahn")), test::deletedBytes(),
                         person(QStringLiteral("2"), QStringLiteral("anders")),
                         person(QStringLiteral("3"), QStringLiteral("Berg"))});
    }

    std::unique_ptr<SortDialog> openDialog()
    {
        auto dialog = std::make_unique<SortDialog>(files.mainPath(), progress, alerts);
        // Reports 2^40 free bytes, so the result does not depend on the disk the tests run on. A
        // test may replace the function after openDialog() and before the click.
        dialog->freeBytes = [](const QString&) -> qint64 { return qint64(1) << 40; };
        dialog->show();
        return dialog;
    }

    // Looks the widget up by object name, which ties the tests to the names the windows assign. A
    // failed lookup prints the name.
    template <typename T> static T* child(QWidget& parent, const QString& name)
    {
        T* widget = parent.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // A click on the box or circle of a check box or radio button, where it always counts.
    static void clickIndicator(QAbstractButton* button)
    {
        // Aims 6 pixels from the left edge at half height, where the indicator is drawn; the
        // middle of a wide button may lie beyond its text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // Lists the names as stored on disk, one per record, including a record that is marked
    // deleted.
    QStringList names() const
    {
        QStringList values;
        for (int i = 0; i < files.recordCount(); ++i)
            values << fieldText(files.record(i), AddressRecord::Name);
        return values;
    }

    DatabaseFiles files;
    ScriptedProgress progress;
    ScriptedAlerts alerts;
};

TEST_F(MaintenanceWindowsTest, theSortDialogStartsOnCustomerNumberAscendingAsText)
{
    auto dialog = openDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Datenbank sortieren"));
    EXPECT_EQ(dialog->size(), QSize(474, 355));
    const QList<QRadioButton*> fields = dialog->findChildren<QRadioButton*>();
    // One radio button per sort field: a field added to the enumeration needs its button too. The
    // assertion stops the test before single buttons are looked up.
    ASSERT_EQ(fields.size(), SortFieldCount);
    EXPECT_EQ(child<QRadioButton>(*dialog, QStringLiteral("fieldStrasse"))->text(), QStringLiteral("&Straße"));
    EXPECT_TRUE(child<QRadioButton>(*dialog, QStringLiteral("fieldKundennummer"))->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*dialog, QStringLiteral("ascending"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*dialog, QStringLiteral("descending"))->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*dialog, QStringLiteral("asText"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*dialog, QStringLiteral("asNumbers"))->isChecked());
    EXPECT_TRUE(child<QPushButton>(*dialog, QStringLiteral("sortButton"))->isDefault());
    // The widgets and the options derived from them are checked separately, since a correct
    // display could still be translated into the wrong sort.
    const SortOptions options = dialog->options();
    EXPECT_EQ(options.field, SortField::Kundennummer);
    EXPECT_FALSE(options.descending);
    EXPECT_FALSE(options.numeric);
}

TEST_F(MaintenanceWindowsTest, theCheckBoxesOfEachPairExcludeEachOther)
{
    auto dialog = openDialog();
    // Both pairs begin with the first box checked, which the click sequence below relies on.
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {{"ascending", "descending"}, {"asText", "asNumbers"}};
    for (const auto& pair : pairs) {
        auto* first = child<QCheckBox>(*dialog, QString::fromLatin1(pair.first));
        auto* second = child<QCheckBox>(*dialog, QString::fromLatin1(pair.second));
        // Clicking the unchecked box must move the check over, and the last click moves it back.
        // The pair thus has one box checked after each click, as radio buttons would.
        clickIndicator(second);
        EXPECT_TRUE(second->isChecked()) << pair.second;
        EXPECT_FALSE(first->isChecked()) << pair.first;
        clickIndicator(second); // a click on the checked box keeps it checked
        EXPECT_TRUE(second->isChecked()) << pair.second;
        clickIndicator(first);
        EXPECT_TRUE(first->isChecked()) << pair.first;
        EXPECT_FALSE(second->isChecked()) << pair.second;
    }
}

TEST_F(MaintenanceWindowsTest, sortingClosesTheDialogWithTheFileInOrder)
{
    auto dialog = openDialog();
    clickIndicator(child<QRadioButton>(*dialog, QStringLiteral("fieldName")));
    clickIndicator(child<QCheckBox>(*dialog, QStringLiteral("descending")));
    QTest::mouseClick(child<QPushButton>(*dialog, QStringLiteral("sortButton")), Qt::LeftButton);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // In descending byte order 'a' (0x61) comes before 'Z' (0x5A) and 'B' (0x42), so "anders"
    // leads. The deleted record is gone, which leaves three names.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("anders"), QStringLiteral("Zahn"), QStringLiteral("Berg")}));
    // No override cursor may remain once the sort has finished, or the whole application would
    // keep showing it.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(MaintenanceWindowsTest, aCancelledSortKeepsTheDialogOpenAndTheFileAsItWas)
{
    const QByteArray before = files.mainBytes();
    // Cancels in the saving phase, the latest and most delicate moment: by then the order is known
    // and writing has begun, yet the main file must still hold its old bytes.
    progress.cancelAt(QStringLiteral("Speichern der sortierten Datenbank ..."), 1);
    auto dialog = openDialog();
    QTest::mouseClick(child<QPushButton>(*dialog, QStringLiteral("sortButton")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog stays open after a cancel, so the outcome is read from lastResult() and not from
    // the dialog's result code.
    EXPECT_EQ(dialog->lastResult(), SortResult::Cancelled);
    EXPECT_EQ(files.mainBytes(), before);
}

TEST_F(MaintenanceWindowsTest, tooLittleSpaceKeepsTheDialogOpen)
{
    const QByteArray before = files.mainBytes();
    auto dialog = openDialog();
    // Replaces the generous value from openDialog(). 100 bytes cannot hold even one record of 542,
    // so the sort has to stop with a message before it touches the file.
    dialog->freeBytes = [](const QString&) -> qint64 { return 100; };
    QTest::mouseClick(child<QPushButton>(*dialog, QStringLiteral("sortButton")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::NoSpaceToSort));
    EXPECT_EQ(files.mainBytes(), before);
}

TEST_F(MaintenanceWindowsTest, helpAndAbbruch)
{
    const QByteArray before = files.mainBytes();
    auto dialog = openDialog();
    // Not handed to the dialog, yet it collects the help calls made while it exists, so it must be
    // created before the click on the help button.
    RecordingHelpViewer help;
    QTest::mouseClick(child<QPushButton>(*dialog, QStringLiteral("helpButton")), Qt::LeftButton);
    EXPECT_EQ(help.topics, QStringList{QStringLiteral("Sortierung")});
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(child<QPushButton>(*dialog, QStringLiteral("cancelButton")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Leaving the dialog also closes the help it opened, exactly once.
    EXPECT_EQ(help.closes, 1);
    EXPECT_EQ(files.mainBytes(), before);
}

TEST_F(MaintenanceWindowsTest, aFailureInsideTheSortClosesTheDialogAndIsHandedOn)
{
    // Built directly instead of through openDialog(), because the path has to be the directory.
    SortDialog dialog(files.dir(), progress, alerts); // a directory cannot be opened as the main file
    dialog.show();
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("sortButton")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // Exceptions must not travel through Qt's event handling, so a failure during the click is
    // kept in the dialog and thrown again when the caller asks for it here.
    EXPECT_ANY_THROW(dialog.rethrowFailure());
    EXPECT_NO_THROW(dialog.rethrowFailure()); // handed on once
}

TEST_F(MaintenanceWindowsTest, theStatisticsWindowShowsItsTableAndClosesOnOk)
{
    DataStatistics statistics;
    // Three addresses of 542 bytes make 1626; the other two files keep their default values.
    statistics.main = {3, 1626};
    StatisticsWindow window(statistics);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Folgende Datenmengen existieren"));
    EXPECT_EQ(window.cells(), statisticsCells(statistics));

    const QFontMetrics fm(window.font());
    // The window is laid out in units of the average character width and the line height. The test
    // derives both from the window's own font, so its expectations hold for whatever font the
    // platform supplies.
    const int cw = fm.averageCharWidth();
    const int lh = fm.height() + fm.leading();
    EXPECT_EQ(window.height(), 16 * lh);
    EXPECT_GE(window.width(), 42 * cw);
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.pixelColor(cw / 2, lh / 2), QColor(192, 192, 192)); // cleared background
    EXPECT_EQ(picture.pixelColor(cw + 5, lh), QColor(150, 150, 150));     // top edge of the sunken frame
    EXPECT_EQ(picture.pixelColor(cw + 5, window.height() - 3 * lh), QColor(255, 255, 255)); // its bottom edge
    bool redText = false;
    // Searches the area of the first label for one pixel of the pure text colour, since the font
    // decides which pixels a glyph covers. Smoothed edges have blended colours and do not count.
    for (int x = 5 * cw; x < 12 * cw && !redText; ++x)
        for (int y = 2 * lh; y < 3 * lh && !redText; ++y)
            redText = picture.pixelColor(x, y) == QColor(200, 0, 0);
    EXPECT_TRUE(redText) << "\"Kunden:\" in dark red";

    auto* ok = child<QPushButton>(window, QStringLiteral("statisticsOk"));
    EXPECT_EQ(ok->text(), QStringLiteral(" OK "));
    EXPECT_EQ(ok->geometry(), QRect(window.width() / 2 - 5 * cw, window.height() - 3 * lh, 10 * cw, 2 * lh));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

// The rules and sizes start at column 30 of 42, the font's characters are wider than its average width, and a large
// database has long sizes: every text ends inside the sunken frame, and nothing is drawn over its right edge.
TEST_F(MaintenanceWindowsTest, theStatisticsTextsEndInsideTheFrame)
{
    // The two extremes of text length: an empty table and one whose counts and sizes run to many
    // digits.
    const struct {
        const char* name;
        DataStatistics statistics;
    } cases[] = {
        {"empty database", {}},
        {"a million addresses", {{1000000, 542000000}, {1000000, 156000000}, {1000000, 596000000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatisticsWindow window(c.statistics);
        window.show();
        const QFontMetrics fm(window.font());
        const int cw = fm.averageCharWidth();
        const int lh = fm.height() + fm.leading();
        const int frameRight = window.width() - cw;
        // Measures the real width of each text, which can exceed its character count times the
        // average width.
        for (const StatisticsCell& cell : window.cells())
            EXPECT_LT(cell.column * cw + fm.horizontalAdvance(cell.text), frameRight) << cell.text.toStdString();

        const QImage picture = window.grab().toImage();
        // Checks the strip right of the frame on the painted picture as well, because cells()
        // tells what should be drawn but not where the ink ends up. The assertion stops at the
        // first stray pixel instead of reporting each one.
        for (int y = 2 * lh; y < 10 * lh; ++y)
            for (int x = frameRight; x < window.width(); ++x)
                ASSERT_NE(picture.pixelColor(x, y), QColor(200, 0, 0)) << "text at " << x << "," << y;
    }
}

TEST_F(MaintenanceWindowsTest, escapeClosesTheStatisticsWindow)
{
    StatisticsWindow window(DataStatistics{});
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MaintenanceWindowsTest, theMenuCommandsAskFirstAndWorkOnTheCurrentDatabase)
{
    CommandTable table;
    registerMaintenanceCommands(table);
    for (const int index :
         {MainMenuIndex::Renumber, MainMenuIndex::Sort, MainMenuIndex::Cleanup, MainMenuIndex::Statistics})
        EXPECT_TRUE(table.has(index)) << index;

    FixedClock clock;
    AppContext context;
    context.alerts = &alerts;
    context.clock = &clock;
    context.state.databasePath = files.mainPath();
    // A starting number other than 1 shows that the command takes it from the settings.
    context.settings.firstCustomerNumber = 500;
    PlainCommandServices services(context);
    const QByteArray before = files.mainBytes();

    // Answers are queued before the command runs, because the question is asked and answered
    // inside the call.
    alerts.pushAnswer(AnswerNo); // "Nein" to message 11
    (*table.find(MainMenuIndex::Renumber))(services);
    alerts.pushAnswer(AnswerNo); // "Nein" to message 12
    (*table.find(MainMenuIndex::Cleanup))(services);
    EXPECT_EQ(files.mainBytes(), before);
    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::ConfirmRenumber));
    EXPECT_EQ(alerts.shown()[1].text, messageText(Message::ConfirmCleanup));

    alerts.pushAnswer(AnswerYes);
    (*table.find(MainMenuIndex::Renumber))(services);
    // 500 plus position 3 gives 503; the deleted record at position 1 uses up 501 without
    // receiving it.
    EXPECT_EQ(fieldText(files.record(3), AddressRecord::Kundennummer), QStringLiteral("503"));
    alerts.pushAnswer(AnswerYes);
    (*table.find(MainMenuIndex::Cleanup))(services);
    // The three remaining addresses keep their order and the emptied record moves to the end, so
    // the file still has four.
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("Zahn"), QStringLiteral("anders"), QStringLiteral("Berg"), QString()}));
    // Two refused and two accepted questions make four: neither command shows a further message
    // after its work.
    EXPECT_EQ(alerts.shown().size(), 4);
    EXPECT_FALSE(QApplication::overrideCursor());
}

// Sorting and cleanup refuse a ZEK-Belvina database themselves, whatever way they are reached: no dialog, no
// question, the file as it was.
TEST_F(MaintenanceWindowsTest, sortAndCleanupRefuseAKundenDatabase)
{
    // The commands are called straight from the table, past anything that might disable them in
    // the menu.
    CommandTable table;
    registerMaintenanceCommands(table);
    FixedClock clock;
    AppContext context;
    context.alerts = &alerts;
    context.clock = &clock;
    context.state.databasePath = files.dir() + QStringLiteral("/KUNDEN.ARD");
    DatabaseFiles::writeFile(context.state.databasePath, files.mainBytes());
    const QByteArray before = DatabaseFiles::readFile(context.state.databasePath);
    PlainCommandServices services(context);

    for (const int index : {MainMenuIndex::Sort, MainMenuIndex::Cleanup}) {
        // Clears the messages of the previous pass, so the count below belongs to this command
        // alone.
        alerts.clear();
        alerts.pushAnswer(AnswerYes); // would be "Ja" to message 12
        QStringList dialogs;
        // Must be started before the command: a modal dialog would block the call, and its own
        // event loop lets this timer fire. The dialog is then noted and closed, so the test fails
        // instead of hanging.
        QTimer::singleShot(100, [&dialogs] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialogs << dialog->windowTitle();
                dialog->close();
            }
        });
        (*table.find(index))(services);
        // Runs the event loop past the 100 ms, so the timer has fired before the list it refers to
        // goes out of scope.
        QTest::qWait(150);
        EXPECT_TRUE(dialogs.isEmpty()) << index;
        ASSERT_EQ(alerts.shown().size(), 1) << index;
        EXPECT_EQ(alerts.shown()[0].text, messageText(Message::BelvinaNotMaintained));
        EXPECT_EQ(DatabaseFiles::readFile(context.state.databasePath), before) << index;
    }
}

} // namespace
} // namespace kardeno
