/*
 * Runs the real main window inside one Qt process and checks its menus, tool buttons, keys,
 * greying, quit question, progress window and the windows its commands open. The window works from
 * a command table that the tests can change after it is built, so they swap entries for lambdas to
 * record a call, change the state or throw. Window, commands and test share one AppContext,
 * through which a command's effect on title and menu becomes visible. AlertBox keeps preset
 * answers and the list of answered questions in static state, so the fixture clears both around a
 * test. Answers and modal handlers must be in place before the action that opens a window, because
 * that action blocks until the window closes.
 */
#include "app/ui/MainWindow.h"
#include "../ModalWindows.h"
#include "app/MenuTables.h"
#include "app/ToolButtons.h"
#include "app/ui/AboutBoxes.h"
#include "app/ui/ToolPictures.h"
#include "app/ui/WorkProgressWindow.h"
#include "app/Startup.h"
#include "app/wiring/RegisterCommands.h"
#include "db/AddressRecord.h"
#include "gridform/ui/GridFormView.h"
#include "platform/FileError.h"
#include "platform/RecordingHelpViewer.h"
#include "settings/ConfigFile.h"
#include "settings/ui/SettingsWindow.h"
#include "platform/ui/AlertBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

// These stay at namespace scope because QApplication refers to argc and argv as long as it lives.
int argc = 1;
char name[] = "test_app_ui";
char* argv[] = {name, nullptr};

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One application serves the whole process, since Qt allows no second one beside it. It is
        // not deleted, so it outlasts the windows of the tests.
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    void SetUp() override
    {
        AlertBox::clearPresets();
        context.clock = &clock;
        context.alerts = &alerts;
        context.state.programDir = QStringLiteral("/opt/kardeno");
        context.state.databasePath = QStringLiteral("/daten/Standart.ADR");
        // The real commands go in first; a test that needs a different one overwrites its entry
        // with set.
        registerAllCommands(commands);
        window = std::make_unique<MainWindow>(context, commands);
        window->resize(900, 600);
        window->show();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can count on a
        // native window handle and a window that is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->refreshTitle();
    }
    void TearDown() override { AlertBox::clearPresets(); }

    FixedClock clock;
    WidgetAlerts alerts;
    AppContext context;
    CommandTable commands;
    // Declared last and therefore destroyed first, while the context, commands and alerts it
    // refers to still exist.
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(MainWindowTest, TitleMenusAndToolButtons)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ZEK - Kardeno V1.05 für Windows  [Standart.ADR]"));
    // The path is changed behind the window's back, not by a command, so the title has to be
    // refreshed by hand.
    context.state.databasePath = QStringLiteral("/daten/KUNDEN.ARD");
    window->refreshTitle();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ZEK - Kardeno V1.05 für Windows  [KUNDEN.ARD]"));

    const QList<QAction*> titles = window->menuBar()->actions();
    QStringList titleTexts;
    for (QAction* title : titles)
        titleTexts.append(title->text());
    EXPECT_EQ(titleTexts, (QStringList{"&Datei", "&Adressen", "&Werkzeuge", "&Einstellungen", "&Hilfe"}));
    // The index into mainMenu() is also the key for menuAction, so titles and separators keep
    // their places in the count and are merely skipped here.
    for (int i = 0; i < mainMenu().size(); ++i) {
        if (!isCommandItem(mainMenu(), i))
            continue;
        ASSERT_NE(window->menuAction(i), nullptr) << i;
        EXPECT_EQ(window->menuAction(i)->text(), mainMenu().at(i));
    }
    ASSERT_EQ(titles[0]->menu()->actions().size(), 13); // 7 items and 6 separators
    EXPECT_TRUE(titles[0]->menu()->actions()[1]->isSeparator());

    for (size_t k = 0; k < ToolButtons.size(); ++k) {
        QPushButton* button = window->toolButton(ToolButtons[k].controlId);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parentWidget(), window->clientArea());
        // A button is 64 wide with a gap of 3, hence the step of 67: the first starts at x = 4,
        // the second at 71 and the eleventh at 674.
        EXPECT_EQ(button->geometry(), QRect(4 + 67 * int(k), 4, 64, 64));
        EXPECT_FALSE(button->icon().isNull());
    }
    // The loop finds what the table names; this count also catches a button that the table does
    // not know.
    EXPECT_EQ(window->clientArea()->findChildren<QPushButton*>().size(), 11);
}

TEST_F(MainWindowTest, PicturesExistForEveryName)
{
    // A missing picture is a null pixmap of size 0 x 0, so the size check covers existence as
    // well.
    for (const ToolButtonSpec& tool : ToolButtons)
        EXPECT_EQ(toolPicture(QString::fromLatin1(tool.picture)).size(), QSize(64, 64)) << tool.picture;
    for (const ToolIconPair& pair : ToolIcons) {
        const QImage normal = toolPicture(QString::fromLatin1(pair.normal)).toImage();
        const QImage selected = toolPicture(QString::fromLatin1(pair.selected)).toImage();
        EXPECT_EQ(normal.size(), QSize(32, 32)) << pair.normal;
        EXPECT_EQ(selected.size(), QSize(32, 32)) << pair.selected;
        // The two states must differ in their pixels, so one picture entered under both names
        // would fail here.
        EXPECT_NE(normal, selected) << pair.normal;
    }
    // An unknown name gives a null pixmap and raises no error, so callers have to check for it.
    EXPECT_TRUE(toolPicture(QStringLiteral("GIBTSNICHT")).isNull());
}

TEST_F(MainWindowTest, FunctionKeysAndButtonsRunTheirCommands)
{
    QList<int> ran;
    // The commands that keys and buttons could reach are replaced by recorders. The index is
    // captured by value, because the loop variable is gone when the command runs.
    for (int index : {MainMenuIndex::OpenDatabase, MainMenuIndex::SaveDatabaseAs, MainMenuIndex::EditAddresses,
                      MainMenuIndex::AddressList, MainMenuIndex::SerialLetters, MainMenuIndex::LetterA4,
                      MainMenuIndex::LetterA5, MainMenuIndex::LetterDl, MainMenuIndex::LabelSheets,
                      MainMenuIndex::AppointmentManager, MainMenuIndex::FormEditor})
        commands.set(index, [&ran, index](CommandServices&) { ran.append(index); });

    // Four keys are pressed but three commands are expected: F10 adds nothing to the list.
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12})
        QTest::keyClick(window.get(), key);
    EXPECT_EQ(ran,
              (QList<int>{MainMenuIndex::OpenDatabase, MainMenuIndex::AppointmentManager, MainMenuIndex::FormEditor}));

    ran.clear();
    // 14 is the control id of the address list's button, not its position in the row.
    QTest::mouseClick(window->toolButton(14), Qt::LeftButton);
    window->menuAction(MainMenuIndex::LetterDl)->trigger();
    EXPECT_EQ(ran, (QList<int>{MainMenuIndex::AddressList, MainMenuIndex::LetterDl}));
    // No question was asked on the way, so none of the commands ended in an error message.
    EXPECT_FALSE(AlertBox::hasPresetAnswer());
    EXPECT_TRUE(AlertBox::answeredByPreset().isEmpty());
}

TEST_F(MainWindowTest, FailingCommandShowsMessageZeroOnceAndLeavesTheMenuEnabled)
{
    bool greyedWhileRunning = false;
    // The replacement looks at the menu from inside the running command. It checks its own entry
    // and an unrelated one, since a running command greys the others too.
    commands.set(MainMenuIndex::Renumber, [&](CommandServices& services) {
        greyedWhileRunning = !window->menuAction(MainMenuIndex::Renumber)->isEnabled() &&
                             !window->menuAction(MainMenuIndex::About)->isEnabled();
        EXPECT_EQ(services.mainWindow(), window.get());
        // The exception must not get past the window: it is caught there and shown as message 0,
        // with the code and text joined to "Nr.2 : Datei nicht gefunden".
        throw FileError(2, QStringLiteral("Datei nicht gefunden"));
    });
    // Without a preset answer the alert box would open for real and the test would hang in it.
    AlertBox::presetNextAnswer(1);
    window->menuAction(MainMenuIndex::Renumber)->trigger();
    EXPECT_TRUE(greyedWhileRunning);
    // Exactly one entry proves that the error is reported once and not again by an outer caller.
    ASSERT_EQ(AlertBox::answeredByPreset().size(), 1);
    EXPECT_EQ(AlertBox::answeredByPreset()[0].text,
              QStringLiteral("ACHTUNG: Es ist ein schwerer|System- oder Bedienungsfehler|aufgetreten!!|"
                             "Nr.2 : Datei nicht gefunden"));
    // The entries must come back after a failure as well, or the program could no longer be used
    // from its menu.
    for (int i = 0; i < mainMenu().size(); ++i) {
        if (isCommandItem(mainMenu(), i)) {
            EXPECT_TRUE(window->menuAction(i)->isEnabled()) << i;
        }
    }
}

TEST_F(MainWindowTest, KundenDatabaseGreysSortAndCleanupAfterEveryCommand)
{
    // The greying case comes first, so the second one also proves that the entries are enabled
    // again.
    const struct {
        const char* database;
        bool greyed;
    } cases[] = {{"/daten/KUNDEN.ARD", true}, {"/daten/Standart.ADR", false}};
    for (const auto& c : cases) {
        // The command changes nothing but the path. Greying and title are what the window itself
        // brings up to date when the command has returned.
        commands.set(MainMenuIndex::OpenDatabase,
                     [&](CommandServices& s) { s.context().state.databasePath = QString::fromUtf8(c.database); });
        QTest::keyClick(window.get(), Qt::Key_F1);
        EXPECT_EQ(!window->menuAction(MainMenuIndex::Sort)->isEnabled(), c.greyed) << c.database;
        EXPECT_EQ(!window->menuAction(MainMenuIndex::Cleanup)->isEnabled(), c.greyed) << c.database;
        EXPECT_TRUE(window->menuAction(MainMenuIndex::Renumber)->isEnabled());
        EXPECT_TRUE(window->windowTitle().endsWith(QFileInfo(QString::fromUtf8(c.database)).fileName() + "]"));
    }
}

// Start-up reads the configuration before any command has run: a "KUNDEN.ARD" named there greys sorting and
// cleanup at once, and so does one named by a configuration read again later (a settings dialog's cancel).
TEST_F(MainWindowTest, KundenDatabaseOfTheConfigurationGreysSortAndCleanupWhenRead)
{
    QTemporaryDir programDir;
    context.state.programDir = programDir.path();
    // A copy that differs in the database path alone. It is what gets written to the file, while
    // the context keeps its own state until loadSettings reads it.
    AppState named = context.state;
    named.databasePath = programDir.filePath(QStringLiteral("KUNDEN.ARD"));
    QFile config(programDir.filePath(configFileName()));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(writeConfig(context.settings, named));
    config.close();

    context.state.databasePath.clear(); // as at start-up: the configuration names the database
    // No command runs and the window is not told anything by the test, so the greying has to
    // follow from reading the configuration.
    loadSettings(context);
    EXPECT_EQ(context.state.databasePath, named.databasePath);
    EXPECT_FALSE(window->menuAction(MainMenuIndex::Sort)->isEnabled());
    EXPECT_FALSE(window->menuAction(MainMenuIndex::Cleanup)->isEnabled());
    EXPECT_TRUE(window->menuAction(MainMenuIndex::Renumber)->isEnabled());
}

TEST_F(MainWindowTest, EndAsksMessageOneAndOnlyYesEnds)
{
    int exits = 0;
    QObject::connect(window.get(), &MainWindow::exitRequested, [&] { ++exits; });

    // Answers count the buttons from 1 in the order of " &Ja | &Nein ", so 2 is Nein and 1 is Ja.
    AlertBox::presetNextAnswer(2); // "Nein" to Esc
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(context.state.exitRequested);
    EXPECT_TRUE(window->isVisible());

    AlertBox::presetNextAnswer(2); // "Nein" to the close box
    // Closing asks the same question as Esc, and Nein makes the window refuse the close event, so
    // it stays visible.
    window->close();
    EXPECT_TRUE(window->isVisible());

    AlertBox::presetNextAnswer(1); // "Ja" to "&Ende"
    window->menuAction(MainMenuIndex::End)->trigger();
    EXPECT_TRUE(context.state.exitRequested);
    // The signal came once for three questions, so the two refusals did not send it.
    EXPECT_EQ(exits, 1);

    ASSERT_EQ(AlertBox::answeredByPreset().size(), 3);
    for (const AlertBox::Answered& asked : AlertBox::answeredByPreset()) {
        EXPECT_EQ(asked.text, messageText(Message::ConfirmQuit));
        EXPECT_EQ(asked.buttons, QStringLiteral(" &Ja | &Nein "));
    }
    // No preset answer is left at this point. A fourth question would block, so this also shows
    // that a confirmed window closes without asking again.
    EXPECT_TRUE(window->close()); // confirmed: the window may close now
}

// A menu opened with Alt + letter and closed with Esc leaves the keyboard with the menu bar. Esc must still ask
// message 1 there, every time, as anywhere else in the main window. The keys take the way real ones take.
TEST_F(MainWindowTest, EscapeAsksToEndAlsoAfterAMenuWasOpenedByKeyboard)
{
    // A key sent to the QWindow goes to whatever holds the keyboard, here possibly the menu bar.
    // Sent to the widget it would skip that step and miss the case under test.
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    window->activateWindow();
    QTest::keyClick(handle, Qt::Key_D, Qt::AltModifier);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr) << "Alt+D opens the Datei menu";
    // An open menu is a top-level window of its own, so Esc has to go to its handle and not to
    // that of the main window.
    QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(AlertBox::answeredByPreset().isEmpty()) << "closing the menu asks nothing";

    // Twice, because the first Esc or its question might change who has the keyboard and so hide a
    // second one that is lost.
    for (int i = 0; i < 2; ++i) {
        AlertBox::presetNextAnswer(2); // "Nein"
        QTest::keyClick(handle, Qt::Key_Escape);
        // ASSERT and not EXPECT, since last() below must not be called on an empty list.
        ASSERT_EQ(AlertBox::answeredByPreset().size(), i + 1) << "Esc number " << i + 1 << " after the menu";
        EXPECT_EQ(AlertBox::answeredByPreset().last().text, messageText(Message::ConfirmQuit));
    }
    EXPECT_FALSE(context.state.exitRequested);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, SmallWindowGrowsBack)
{
    window->resize(150, 120);
    // The correction may arrive with later events, so the event loop gets time to deliver them
    // before the size is read.
    QTest::qWait(50);
    // Both sides are below the minimum: 150 grows to 200 and 120 to 250, measured with the window
    // frame.
    EXPECT_EQ(window->frameGeometry().size(), QSize(200, 250));
    EXPECT_LT(window->clientArea()->height(), 250); // the rule sets the outer height, the client stays lower
}

TEST_F(MainWindowTest, WorkProgressWindowFollowsTheRule)
{
    ProgressSink& sink = window->workProgress();
    // Commands see the plain ProgressSink. The cast to a reference throws std::bad_cast if the
    // window ever returns another kind of sink.
    auto& progress = dynamic_cast<WorkProgressWindow&>(sink);
    sink.open();
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("ZEK-Kardeno arbeitet..."));
    EXPECT_EQ(progress.pos(), QPoint(50, 50));
    EXPECT_EQ(progress.cancelButton()->text(), QStringLiteral("Abbruch"));
    // The button is 140 wide, so starting 70 left of the middle centres it. It starts 30 above the
    // lower edge and is 25 high, which leaves 5 below it.
    EXPECT_EQ(progress.cancelButton()->geometry(), QRect(progress.width() / 2 - 70, progress.height() - 30, 140, 25));

    for (int i = 0; i <= 1000; ++i)
        sink.advance(i, 1000);
    // 1001 calls lead to 100 redraws. Steps 0 to 9 are still 0 percent and draw nothing, step 10
    // is the first at 1 percent, and step 1000 brings the hundredth.
    EXPECT_EQ(progress.barRedraws(), 100); // once per whole percent
    EXPECT_EQ(progress.shown().countText, QStringLiteral("1000 von 1000"));
    EXPECT_EQ(progress.shown().percentText, QStringLiteral("100,00%"));

    EXPECT_FALSE(sink.cancelRequested());
    QTest::mouseClick(progress.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(sink.cancelRequested());
    // Reading the request also clears it, so a caller must act on the first true; asking again to
    // make sure would lose the cancel.
    EXPECT_FALSE(sink.cancelRequested()); // seen once
    sink.setTitle(QStringLiteral("Sortieren..."));
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Sortieren..."));
    sink.close();
    EXPECT_FALSE(progress.isVisible());
}

namespace {

// A click that takes the way a real one takes: through the window system, where a modal window blocks the others.
void clickThroughWindow(QWidget* widget)
{
    // This leaves the helper and not the test, so the caller goes on after the failure has been
    // recorded.
    ASSERT_NE(widget, nullptr);
    QWidget* top = widget->window();
    // The handle belongs to the top-level window, so the widget's centre is converted to that
    // window's coordinates. The window must already have been shown, or it has no handle.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing with known, non-empty content also
    // notices a missing file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// "&Sortierung..." runs its dialog modally; "Abbruch" of the progress window must still reach the sort, while it
// reads and while it writes: the sort stops, the file stays as it was and the dialog stays open. The real dialog,
// the real progress window, and clicks as the user makes them.
TEST_F(MainWindowTest, AbbruchOfTheProgressWindowCancelsTheSortInBothPhases)
{
    QTemporaryDir dir;
    // A real file in a temporary directory, since the sort reads it and would rewrite it.
    context.state.databasePath = dir.filePath(QStringLiteral("Kunden.ADR"));
    {
        QByteArray records;
        for (int i = 0; i < 300; ++i) {
            AddressRecord record;
            // The numbers fall from 300 to 1 while the names follow (i * 7) % 300. As 7 and 300
            // have no common factor, each name number occurs once, in the order 0, 7, 14 and so
            // on, with 1 at i = 43. The file is therefore unsorted by either field, and a sort
            // that was not stopped would change it.
            record.setField(AddressRecord::Kundennummer, QByteArray::number(300 - i));
            record.setField(AddressRecord::Name, "Kunde " + QByteArray::number((i * 7) % 300));
            record.setSpecialLink(-1);
            records += record.bytes;
        }
        // The file object lives in this inner block, so it is closed and its content written out
        // before anything reads the database.
        QFile file(context.state.databasePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(records);
    }
    const QByteArray before = fileBytes(context.state.databasePath);
    const QString dialogTitle = QStringLiteral("Datenbank sortieren");

    // The progress window's title tells the two phases apart. Cancelling waits for the wanted
    // title, so the second round lets the reading run through and stops the writing.
    for (const QString& phase :
         {QStringLiteral("Einlesen der Datenbank..."), QStringLiteral("Speichern der sortierten Datenbank ...")}) {
        SCOPED_TRACE(phase.toStdString());
        // These flags are the state of the scripted user: dialog seen, Abbruch clicked, sort back,
        // dialog closed. They start afresh for each phase.
        bool sortStarted = false;
        bool sortReturned = false;
        bool cancelClicked = false;
        bool dialogOpenAfterSort = false;
        bool dialogClosed = false;
        QByteArray afterSort;
        // The user's steps, each as soon as its window is there.
        QTimer user;
        // Interval 0 fires whenever an event loop gets round to it, including the nested ones of
        // the dialog and of the running sort, while the test itself is stuck in trigger().
        user.setInterval(0);
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!sortStarted) {
                if (modal && modal->windowTitle() == dialogTitle) {
                    sortStarted = true;
                    // The click on the sort button returns when the sort is over, so it runs from
                    // a timer of its own. Made directly in this slot it would hold up the user
                    // timer, which does not fire again while its slot is running, and nobody could
                    // click Abbruch.
                    QTimer::singleShot(0, [&, modal] {
                        clickThroughWindow(modal->findChild<QPushButton*>(QStringLiteral("sortButton")));
                        sortReturned = true;
                    });
                }
            } else if (auto* progress = window->findChild<WorkProgressWindow*>();
                       !cancelClicked && progress && progress->isVisible() && progress->windowTitle() == phase) {
                // Set before the click, so that a further tick during the click does not press the
                // button again.
                cancelClicked = true;
                clickThroughWindow(progress->cancelButton());
            } else if (sortReturned && !dialogClosed) {
                dialogClosed = true;
                // Read while the dialog should still be open, so the comparison shows what the
                // cancelled sort left and not what closing the dialog might do.
                afterSort = fileBytes(context.state.databasePath);
                dialogOpenAfterSort = modal && modal->windowTitle() == dialogTitle;
                // When the dialog is already gone there is nothing to click, and the expectation
                // below reports it.
                if (dialogOpenAfterSort)
                    clickThroughWindow(modal->findChild<QPushButton*>(QStringLiteral("cancelButton")));
            }
        });
        user.start();
        // Blocks until the dialog has closed, so all the steps above happen inside this one call.
        window->menuAction(MainMenuIndex::Sort)->trigger();
        user.stop();

        // Stays false if the phase went by without its title being seen. The sort then ran to its
        // end, and the checks below would not be about a cancel.
        EXPECT_TRUE(cancelClicked);
        EXPECT_TRUE(dialogOpenAfterSort) << "a cancelled sort leaves the dialog open";
        EXPECT_TRUE(afterSort == before) << "a cancelled sort leaves the file as it was";
        // Once more after the dialog has closed: leaving it with its cancel button must not write
        // either.
        EXPECT_TRUE(fileBytes(context.state.databasePath) == before);
        EXPECT_EQ(window->findChild<WorkProgressWindow*>(), nullptr); // gone with its command
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The sort's temporary file would lie beside the database; a cancel has to clear it away
        // in both phases.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ABCSort.TMP"))));
    }
}

// "&Info..." opens the three files of the database; one that cannot be opened ends the command with message 0 in
// its wording for data files.
TEST_F(MainWindowTest, StatisticsOfADatabaseThatCannotBeOpenedUseTheNetworkWording)
{
    QTemporaryDir dir;
    // A directory cannot be opened as a data file, which makes the opening fail without depending
    // on file permissions.
    context.state.databasePath = dir.path();
    context.state.specialPath = dir.filePath(QStringLiteral("x.ARS"));
    context.state.multimediaPath = dir.filePath(QStringLiteral("x.ARM"));
    AlertBox::presetNextAnswer(1);
    window->menuAction(MainMenuIndex::Statistics)->trigger();
    // ASSERT, because first() below needs an entry.
    ASSERT_EQ(AlertBox::answeredByPreset().size(), 1);
    EXPECT_TRUE(AlertBox::answeredByPreset().first().text.startsWith(
        QStringLiteral("ACHTUNG: Es ist ein Netzwerkfehler|aufgetreten.")))
        << AlertBox::answeredByPreset().first().text.toStdString();
}

TEST_F(MainWindowTest, AboutBoxesCloseWithOkAndEscape)
{
    const struct {
        const char* what;
        std::function<void()> show;
        const char* okName;
        Qt::Key key;
    } cases[] = {
        {"about, Esc", [&] { showAbout(window.get()); }, "aboutOk", Qt::Key_Escape},
        {"about, Enter", [&] { showAbout(window.get()); }, "aboutOk", Qt::Key_Return},
        {"editor about, Enter", [&] { showEditorAbout(window.get()); }, "editorAboutOk", Qt::Key_Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool sawBox = false;
        // Registered before show(), which does not return until the box is closed. If no box
        // appears, sawBox stays false.
        test::whenModal<QDialog>([&](QDialog* box) {
            auto* ok = box->findChild<QPushButton*>(QString::fromLatin1(c.okName));
            sawBox = ok != nullptr;
            // The key goes to the box and not to the button, so Enter has to work through the
            // dialog's default button and Esc through the dialog itself.
            QTest::keyClick(box, c.key);
        });
        c.show();
        EXPECT_TRUE(sawBox);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(MainWindowTest, AboutCommandIsRegistered)
{
    // Asks for the entries alone; running End here would put the quit question on the screen.
    EXPECT_TRUE(commands.has(MainMenuIndex::About));
    EXPECT_TRUE(commands.has(MainMenuIndex::End));
}

TEST_F(MainWindowTest, AlarmTimerOfTheMainLoop)
{
    ASSERT_NE(window->alarmTimer(), nullptr);
    EXPECT_FALSE(window->alarmTimer()->isActive()); // until the alarm asks for it
    window->setAlarmTimerRunning(true);
    EXPECT_TRUE(window->alarmTimer()->isActive());
    // In milliseconds, so the alarm is looked at every 30 seconds.
    EXPECT_EQ(window->alarmTimer()->interval(), 30000);
    int ticks = 0;
    commands.setAlarmTick([&](CommandServices& services) {
        ++ticks;
        // The tick changes the path so that its after-effects can be seen: the title must follow
        // as it does after a menu command.
        services.context().state.databasePath = QStringLiteral("/daten/Neu.ADR");
    });
    // Called directly, which spares the test the wait of 30 seconds.
    window->alarmTimerElapsed();
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("[Neu.ADR]")));
    window->setAlarmTimerRunning(false);
    EXPECT_FALSE(window->alarmTimer()->isActive());

    int checks = 0;
    commands.setStartupCheck([&](CommandServices&) { ++checks; });
    window->runStartupCheck();
    EXPECT_EQ(checks, 1);
}

TEST_F(MainWindowTest, HelpMenuEntriesOpenTheContentsAndHelpOnHelp)
{
    // Nothing hands this object to the window. Creating it is enough for the help commands to
    // reach it, so it must exist before they are triggered.
    RecordingHelpViewer help;
    window->menuAction(MainMenuIndex::HelpContents)->trigger();
    window->menuAction(MainMenuIndex::HelpOnHelp)->trigger();
    EXPECT_EQ(help.contents, 1);
    EXPECT_EQ(help.helpOnHelp, 1);
}

// The first start (no configuration file): the sender window opens before the main loop; cancelling it keeps the
// initial settings, accepting it writes the configuration file. With a file there, nothing opens.
TEST_F(MainWindowTest, FirstStartOpensTheSenderWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("data"));
    context.state.programDir = dir.path();
    context.state.windowsDir = dir.filePath(QStringLiteral("data"));
    context.settings = initialSettings(context.state, clock);
    // A copy taken before the window opens, to prove that a cancelled entry leaves no trace in the
    // settings.
    const AppSettings initial = context.settings;
    const QString config = QDir(dir.path()).filePath(configFileName());

    // Prepares the answer to the next sender window and opens nothing itself. The title is written
    // through the pointer, so an empty one afterwards means that no window came.
    auto answerSender = [](bool accept, QString* title) {
        test::whenModal<SettingsWindow>([accept, title](SettingsWindow* sender) {
            *title = sender->windowTitle();
            QTest::keyClicks(sender->form(), QStringLiteral("Meine Firma"));
            if (accept)
                QTest::mouseClick(sender->button(SettingsControl::Accept), Qt::LeftButton);
            else
                QTest::keyClick(sender->form(), Qt::Key_Escape);
        });
    };

    // Sets noConfigFound, the flag that runFirstStart goes by, so it has to run before it.
    readConfiguration(context);
    ASSERT_TRUE(context.state.noConfigFound);
    QString title;
    answerSender(false, &title);
    window->runFirstStart();
    EXPECT_EQ(title, QStringLiteral("Absendereingabe"));
    // "Meine Firma" had been typed before Esc, so this shows that the entry was thrown away.
    EXPECT_EQ(context.settings, initial);
    EXPECT_FALSE(QFile::exists(config));

    title.clear();
    answerSender(true, &title);
    // The configuration has not been read again since the cancel, so the flag still stands and the
    // window opens a second time.
    window->runFirstStart();
    EXPECT_EQ(title, QStringLiteral("Absendereingabe"));
    ASSERT_TRUE(QFile::exists(config));
    // Accepting wrote the file, and reading it clears the flag. The sender name below therefore
    // has made the whole way through the file.
    readConfiguration(context);
    EXPECT_FALSE(context.state.noConfigFound);
    EXPECT_EQ(context.settings.sender.field(SenderRecord::Name1), QByteArray("Meine Firma"));

    title.clear();
    answerSender(false, &title);
    window->runFirstStart();
    // Gives a window that opens late the chance to appear before its absence is taken as proven.
    QApplication::processEvents();
    EXPECT_TRUE(title.isEmpty()); // a configuration file was found: no sender window
}

TEST_F(MainWindowTest, SettingsEntriesOpenTheirWindows)
{
    const std::pair<int, const char*> entries[] = {{MainMenuIndex::SenderSettings, "Absendereingabe"},
                                                   {MainMenuIndex::GeneralSettings, "allgemeine Einstellung"},
                                                   {MainMenuIndex::SpecialSettings, "spezial Einstellung"}};
    QTemporaryDir dir;
    // Both directories point to a temporary one, so anything the settings windows write stays out
    // of the real ones.
    context.state.programDir = dir.path();
    context.state.windowsDir = dir.path();
    for (const auto& [index, title] : entries) {
        QString shown;
        test::whenModal<SettingsWindow>([&shown](SettingsWindow* settings) {
            shown = settings->windowTitle();
            QTest::keyClick(settings->form(), Qt::Key_Escape);
        });
        // Returns when the settings window has closed, so the title is already filled in for the
        // comparison.
        window->runMenuCommand(index);
        EXPECT_EQ(shown, QString::fromUtf8(title));
    }
}
