/*
 * Exercises the rules behind a desktop program's shell without opening a window: menu tables, key
 * and size rules, command running, progress display, start-up paths and frame drawing. The simpler
 * rules are checked by tables of inputs and expected results. The command tests share a fixture
 * that joins a handler table, services, menu state and counting hooks to one runner; a test
 * registers a handler under a menu index, runs it and then reads what the menu, alerts, hooks and
 * beep counter recorded. Because that runner keeps its state from one command to the next, several
 * tests depend on the order of their steps.
 */
#include "app/CommandRunner.h"
#include "app/Drawing.h"
#include "app/MainWindowRules.h"
#include "app/MenuTables.h"
#include "app/Startup.h"
#include "app/ToolButtons.h"
#include "app/WorkProgressRule.h"
#include "platform/Beep.h"
#include "platform/FileError.h"
#include "platform/FileLock.h"
#include "platform/ScriptedAlerts.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <Qt>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace kardeno;

// The text rows and the separator list together cover all 62 positions, so an entry inserted
// anywhere shifts later ones and fails here. That matters because handlers, tool buttons and
// greying address items by these same numbers.
TEST(MenuTables, MainMenuIndicesAreTheCommandIdentifiers)
{
    const struct {
        int index;
        const char* text;
    } cases[] = {
        {0, "&Datei"}, {1, "&Neu"}, {3, "&Datenbank öffnen..."}, {4, "Datenbank &speichern unter..."},
        {6, "Datenbank &löschen..."}, {8, "&Importieren..."}, {9, "E&xportieren..."}, {11, "Drucker ein&richten..."},
        {13, "&Ende"}, {14, ""}, {15, "&Adressen"}, {16, "&Bearbeiten..."}, {18, "&Liste..."},
        {20, "&Durchnummerierung..."}, {22, "&Sortierung..."}, {24, "Sä&uberung..."}, {25, ""}, {26, "&Werkzeuge"},
        {27, "&Formulareditor..."}, {29, "&Serienbriefe..."}, {31, "&Paketaufkleber drucken..."},
        {32, "Paket&karte drucken..."}, {34, "A&4-Brief..."}, {35, "A&5-Brief..."}, {36, "&DL-Brief..."},
        {38, "&eigenes Formular..."}, {40, "E&tikettendruck..."}, {42, "Ter&minmanager..."}, {43, ""},
        {44, "&Einstellungen"}, {45, "A&bsender..."}, {47, "F&ormulare..."}, {49, "&Allgemein..."},
        {51, "S&pezial..."}, {53, "Einstellungen &speichern"}, {54, ""}, {55, "&Hilfe"}, {56, "&Hilfe"},
        {57, "Hilfe &zu Hilfe"}, {59, "&Info..."}, {61, "&Über..."},
    };
    // Stops the test on a wrong size, since at() must not be called with an index past the end.
    ASSERT_EQ(mainMenu().size(), 62);
    for (const auto& c : cases)
        EXPECT_EQ(mainMenu().at(c.index), QString::fromUtf8(c.text)) << c.index;
    // Separators take up an index of their own, which is why the command numbers have gaps, such
    // as 4 followed by 6.
    for (int separator : {2, 5, 7, 10, 12, 17, 19, 21, 23, 28, 30, 33, 37, 39, 41, 46, 48, 50, 52, 58, 60})
        EXPECT_EQ(mainMenu().at(separator), QStringLiteral("-")) << separator;
}

TEST(MenuTables, OtherMenusAndFieldNames)
{
    const struct {
        const QStringList& table;
        int size;
        int index;
        const char* text;
    } cases[] = {
        {addressMenu(), 36, 10, "&Übernehmen"}, {addressMenu(), 36, 24, "&Hilfe zu Hilfe"},
        {addressMenu(), 36, 34, "&eigenes Formular..."}, {editorMenu(), 30, 12, "&Rückgängig\tStrg + Z"},
        {editorMenu(), 30, 21, "&Ersetzen..."}, {editorMenu(), 30, 28, "&Über..."},
        {listMenu(), 12, 3, "&kompremierte Länge"}, {listMenu(), 12, 8, "&Drucken..."},
        {fieldNameList(), 24, 6, "Straße"}, {fieldNameList(), 24, 23, "Kontonummer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.table.size(), c.size);
        EXPECT_EQ(c.table.at(c.index), QString::fromUtf8(c.text));
    }
}

TEST(MenuTables, TitlesSeparatorsAndGroupEndsAreNoCommands)
{
    // The refused indices are titles (0, 15, 26, 44, 55), separators (2, 58, 60), the empty texts
    // that close a group (14, 25, 43, 54) and two positions outside the table, 62 and -1.
    for (int index : {0, 2, 14, 15, 25, 26, 43, 44, 54, 55, 58, 60, 62, -1})
        EXPECT_FALSE(isCommandItem(mainMenu(), index)) << index;
    for (int index : {1, 3, 13, 24, 27, 53, 56, 61})
        EXPECT_TRUE(isCommandItem(mainMenu(), index)) << index;
    const QList<MenuGroup> groups = menuGroups(mainMenu());
    // One group for each title: 0, 15, 26, 44 and 55. It must be exactly five before groups[4] is
    // read.
    ASSERT_EQ(groups.size(), 5);
    EXPECT_EQ(groups[4].titleIndex, 55);
    // A group's items include its separators, here 58 and 60, although those are not commands. The
    // last group ends with the table instead of an empty text.
    EXPECT_EQ(groups[4].itemIndices, (QList<int>{56, 57, 58, 59, 60, 61}));

    CommandTable table;
    // set() refuses an index that is no command item and says so by its result. The refused 2 and
    // 44 must leave no trace in registered().
    EXPECT_FALSE(table.set(2, [](CommandServices&) {}));
    EXPECT_FALSE(table.set(44, [](CommandServices&) {}));
    EXPECT_TRUE(table.set(MainMenuIndex::SenderSettings, [](CommandServices&) {}));
    EXPECT_EQ(table.registered(), (QList<int>{MainMenuIndex::SenderSettings}));
}

// Follows a key through two steps: key to tool button, then button to menu index. F5, for example,
// gives button 15, and that gives index 29, the form letters. F10 has no button, so the numbering
// goes on with F11 as button 20.
TEST(Keys, FunctionKeysPressToolButtons)
{
    const struct {
        int key;
        MainWindowKey::Kind kind;
        int button;
        int menuIndex;
    } cases[] = {
        {Qt::Key_F1, MainWindowKey::ToolButton, 11, 3},  {Qt::Key_F2, MainWindowKey::ToolButton, 12, 4},
        {Qt::Key_F3, MainWindowKey::ToolButton, 13, 16}, {Qt::Key_F4, MainWindowKey::ToolButton, 14, 18},
        {Qt::Key_F5, MainWindowKey::ToolButton, 15, 29}, {Qt::Key_F6, MainWindowKey::ToolButton, 16, 34},
        {Qt::Key_F7, MainWindowKey::ToolButton, 17, 35}, {Qt::Key_F8, MainWindowKey::ToolButton, 18, 36},
        {Qt::Key_F9, MainWindowKey::ToolButton, 19, 40}, {Qt::Key_F10, MainWindowKey::Nothing, 0, -1},
        {Qt::Key_F11, MainWindowKey::ToolButton, 20, 42}, {Qt::Key_F12, MainWindowKey::ToolButton, 21, 27},
        {Qt::Key_Escape, MainWindowKey::CloseRequest, 0, -1}, {Qt::Key_A, MainWindowKey::Nothing, 0, -1},
        {Qt::Key_Return, MainWindowKey::Nothing, 0, -1},
    };
    for (const auto& c : cases) {
        const MainWindowKey key = translateMainWindowKey(c.key);
        EXPECT_EQ(key.kind, c.kind) << c.key;
        EXPECT_EQ(key.controlId, c.button) << c.key;
        // Also runs for keys without a button: their control id 0 must lead to -1, not to a menu
        // entry.
        EXPECT_EQ(menuIndexOfToolButton(key.controlId), c.menuIndex) << c.key;
    }
}

// Width and height are corrected independently of each other, so one dimension can grow while the
// other keeps its outer value. The expected result is an outer size, not a client size.
TEST(MainWindowRules, ResizeRule)
{
    const struct {
        QSize outer;
        QSize client;
        QSize expected;
    } cases[] = {
        {{160, 140}, {150, 100}, {200, 250}}, // both too small
        {{400, 140}, {390, 100}, {400, 250}}, // only too low
        {{160, 400}, {150, 300}, {200, 400}}, // only too narrow
        {{210, 290}, {200, 250}, {210, 290}}, // exactly the limits
        {{210, 250}, {200, 190}, {210, 250}}, // the outer height is already 250 though the client is lower
    };
    for (const auto& c : cases)
        EXPECT_EQ(minimumMainWindowSize(c.outer, c.client), c.expected);
}

TEST(MainWindowRules, TitleAndTitleFont)
{
    // The title shows the file name with its extension but without the directory, set off by two
    // spaces.
    EXPECT_EQ(mainWindowTitle(QStringLiteral("ZEK"), QStringLiteral("/daten/Kunden/Standart.ADR")),
              QStringLiteral("ZEK  [Standart.ADR]"));
    const TitleFontSize size = mainTitleFontSize({640, 480}, 31);
    EXPECT_EQ(size.height, 48);
    EXPECT_EQ(size.averageWidth, 17);
}

TEST(MainMenuState, GreyingAndDatabaseRules)
{
    MainMenuState menu;
    int changes = 0;
    // Counts notifications only to show that there are some: one or more for greying and for
    // enabling again. The lower bound of 2 leaves open whether a change is announced once or item
    // by item.
    menu.onChange = [&] { ++changes; };
    menu.setMainMenuGreyed(true);
    // Greying reaches the title of a group as well as its commands, from the first group to the
    // last.
    EXPECT_TRUE(menu.isGreyed(MainMenuIndex::FileMenu));
    EXPECT_TRUE(menu.isGreyed(MainMenuIndex::About));
    EXPECT_TRUE(menu.isEnabled(2)); // separators keep their state
    menu.setMainMenuGreyed(false);
    EXPECT_TRUE(menu.allEnabled());
    EXPECT_GE(changes, 2);

    const struct {
        const char* path;
        bool greyed;
    } cases[] = {
        {"/daten/KUNDEN.ARD", true},
        {"/daten/kunden.ard", true},
        {"/daten/Standart.ADR", false},
        {"/daten/KUNDEN.ADR", false},
    };
    // A fresh state for each path keeps the greying of one row from showing up in the next. The
    // rows KUNDEN.ARD and KUNDEN.ADR show that the base name alone does not grey anything, and the
    // lower-case row that letter case does not matter.
    for (const auto& c : cases) {
        MainMenuState state;
        state.applyDatabaseMenuRules(QString::fromUtf8(c.path));
        EXPECT_EQ(state.isGreyed(MainMenuIndex::Sort), c.greyed) << c.path;
        EXPECT_EQ(state.isGreyed(MainMenuIndex::Cleanup), c.greyed) << c.path;
        EXPECT_TRUE(state.isEnabled(MainMenuIndex::Renumber));
    }
}

namespace {

// Counts the runner's calls instead of touching windows. Assigning a fresh value resets the
// counters in place, so the runner goes on reporting to the same object.
struct RecordingHooks : CommandWindowHooks {
    int repaints = 0;
    int closes = 0;
    int cursors = 0;
    void repaintMainWindow() override { ++repaints; }
    void closeCommandWindows() override { ++closes; }
    void restoreCursor() override { ++cursors; }
};

// The order of the members matters: they are constructed from top to bottom, and the services need
// the context just as the runner needs the table, services, menu and hooks before it. Each test
// gets a new fixture, so handlers and greying do not pass from one test to another.
struct RunnerFixture : ::testing::Test {
    AppContext context;
    ScriptedAlerts alerts;
    PlainCommandServices services{context};
    CommandTable table;
    MainMenuState menu;
    RecordingHooks hooks;
    CommandRunner runner{table, services, menu, hooks};
    int beeps = 0;

    void SetUp() override
    {
        context.alerts = &alerts;
        // The handler is set outside the fixture and captures this fixture's address. TearDown
        // replaces it with an empty one, because a beep in a later test would otherwise write to a
        // destroyed object.
        setBeepHandler([this] { ++beeps; });
    }
    void TearDown() override { setBeepHandler({}); }
};

} // namespace

TEST_F(RunnerFixture, MenuIsGreyWhileTheCommandRuns)
{
    bool greyedInside = false;
    // The greying has to be read inside the handler, since the menu is enabled again by the time
    // runCommand() returns.
    table.set(MainMenuIndex::EditAddresses, [&](CommandServices& s) {
        greyedInside = menu.isGreyed(MainMenuIndex::EditAddresses) && menu.isGreyed(MainMenuIndex::FileMenu);
        EXPECT_EQ(&s, &services);
    });
    // False is the result for a command that ran without trouble too, as it is for an item without
    // a handler. It therefore does not tell whether the handler ran; greyedInside does.
    EXPECT_FALSE(runner.runCommand(MainMenuIndex::EditAddresses));
    EXPECT_TRUE(greyedInside);
    EXPECT_TRUE(menu.allEnabled());
    EXPECT_EQ(hooks.repaints, 1);
    EXPECT_EQ(hooks.closes, 0);
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(alerts.anyShown());
}

// Runs one failing handler per row through the same runner. A FileError brings its own number and
// text, lack of memory becomes number 8, another standard exception number 0 with its text, and a
// thrown value of any other type number 0 as unknown.
TEST_F(RunnerFixture, FailuresShowMessageZeroOnceAndLeaveTheMenuEnabled)
{
    const struct {
        const char* what;
        std::function<void(CommandServices&)> handler;
        // True where the message must begin with the network wording. Either the opening flag in
        // the state or a FileOpenError leads to it; the FileOpenError row never sets the flag.
        bool whileOpening;
        const char* lastLine;
    } cases[] = {
        {"file error", [](CommandServices&) { throw FileError(5, QStringLiteral("Zugriff verweigert")); }, false,
         "Nr.5 : Zugriff verweigert"},
        {"file error while opening",
         [](CommandServices& s) {
             // The runner has to clear this flag after the failure. If it stayed set, the later
             // rows that expect the ordinary wording would get the network one.
             s.context().state.openingDatabaseFile = true;
             throw FileError(13, QStringLiteral("Keine Berechtigung"));
         },
         true, "Nr.13 : Keine Berechtigung"},
        {"a whole-file job could not open its file",
         [](CommandServices&) { throw FileOpenError(21, QStringLiteral("Der Name bezeichnet ein Verzeichnis")); }, true,
         "Nr.21 : Der Name bezeichnet ein Verzeichnis"},
        {"memory", [](CommandServices&) { throw std::bad_alloc(); }, false, "Nr.8 : Nicht genügend Arbeitsspeicher"},
        {"other", [](CommandServices&) { throw std::runtime_error("kaputt"); }, false,
         "Nr.0 : Interner Fehler (kaputt)"},
        {"anything", [](CommandServices&) { throw 42; }, false, "Nr.0 : Unbekannter Fehler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The runner and its recorders outlive a row, so the counts must start from nothing for
        // "exactly one message, one beep" to mean anything.
        alerts.clear();
        beeps = 0;
        hooks = {};
        table.set(MainMenuIndex::Renumber, c.handler);
        // This path brings in the database rule that greys Sort, so the row can tell "enabled
        // again" from "enabled without regard to the database".
        context.state.databasePath = QStringLiteral("/daten/KUNDEN.ARD");
        // Index 20 is the renumbering item, the same one the handler was just registered for.
        runner.dispatch(20);
        // An assertion, because the lines below read the first entry.
        ASSERT_EQ(alerts.shown().size(), 1);
        const QString text = alerts.shown()[0].text;
        // Ties the shown text to the failure the runner keeps, so the two cannot drift apart.
        EXPECT_EQ(text, messageText(Message::SystemError, runner.lastFailure()));
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.lastLine))) << text.toStdString();
        // Compares two truth values, so a row with false also demands that the network wording is
        // absent.
        EXPECT_EQ(text.startsWith(QStringLiteral("ACHTUNG: Es ist ein Netzwerkfehler")), c.whileOpening);
        EXPECT_EQ(alerts.shown()[0].buttons, QStringLiteral(" &Abbruch "));
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(hooks.closes, 1);
        EXPECT_EQ(hooks.cursors, 1);
        // Being enabled here shows that the greying is undone when a handler leaves by an
        // exception, not just when it returns.
        EXPECT_TRUE(menu.isEnabled(MainMenuIndex::EditAddresses));
        EXPECT_TRUE(menu.isGreyed(MainMenuIndex::Sort)); // the database rule holds after a failure too
        EXPECT_FALSE(runner.isRunning());
    }
    // The next command starts without the opening flag of the failed one.
    table.set(MainMenuIndex::AddressList,
              [](CommandServices& s) { EXPECT_FALSE(s.context().state.openingDatabaseFile); });
    EXPECT_FALSE(runner.runCommand(MainMenuIndex::AddressList));
}

TEST_F(RunnerFixture, ADatabaseAnotherProgramUsesIsReportedWithItsOwnMessage)
{
    table.set(20, [](CommandServices&) { throw FileBusyError(QStringLiteral("/daten/Kunden.ADR")); });
    runner.dispatch(20);
    ASSERT_EQ(alerts.shown().size(), 1);
    // The busy case is told apart by the type of the exception and has its own message, which ends
    // with the path of the file in use.
    EXPECT_EQ(runner.lastFailureMessage(), Message::DatabaseBusy);
    EXPECT_EQ(alerts.shown()[0].text, QStringLiteral("      Die Datenbank wird gerade|von einem anderen Programm "
                                                     "benutzt!|Bitte später noch einmal versuchen!|/daten/Kunden.ADR"));
    EXPECT_EQ(alerts.shown()[0].icon, IconStop);
    EXPECT_EQ(hooks.closes, 1);

    // The next failure is message 0 again.
    alerts.clear();
    // Same item, now with an ordinary file error: the busy message of the previous run must not
    // stick.
    table.set(20, [](CommandServices&) { throw FileError(5, QStringLiteral("Ein-/Ausgabefehler")); });
    runner.dispatch(20);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown()[0].text.startsWith(QStringLiteral("ACHTUNG: Es ist ein schwerer")));
}

// Another program's view of a file's locks: can it take one?
static bool anotherProgramCanLock(const QString& path, int operation)
{
    // A flock lock belongs to the opened file, not to the process. A separate open() therefore
    // conflicts with the runner's lock just as another program would, and no second process is
    // needed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB makes a conflict fail at once; without it the test would wait for a lock held by its
    // own process. A file that cannot be opened counts as not lockable.
    const bool locked = fd >= 0 && ::flock(fd, operation | LOCK_NB) == 0;
    // Closing the descriptor gives up the lock just taken, so a probe does not disturb the next
    // one.
    if (fd >= 0)
        ::close(fd);
    return locked;
}

TEST_F(RunnerFixture, TheOpenDatabaseIsHeldSharedAndTheLockFollowsItFromCommandToCommand)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("Erste.ADR"));
    const QString second = dir.filePath(QStringLiteral("Zweite.ADR"));
    // The files may be empty but must exist, because the probe opens them without creating them.
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    context.state.databasePath = first;
    runner.holdOpenDatabase(); // start-up
    EXPECT_TRUE(runner.holdsOpenDatabase());
    // Only the pair of probes proves a shared lock: a second shared lock fits beside it, an
    // exclusive one does not.
    EXPECT_TRUE(anotherProgramCanLock(first, LOCK_SH));
    EXPECT_FALSE(anotherProgramCanLock(first, LOCK_EX)) << "another program could sort the open database";

    // A command opens another database: the lock goes with it.
    table.set(16, [&](CommandServices& s) { s.context().state.databasePath = second; });
    runner.dispatch(16);
    EXPECT_TRUE(anotherProgramCanLock(first, LOCK_EX));
    EXPECT_FALSE(anotherProgramCanLock(second, LOCK_EX));

    // While another program sorts the database none is held; the next command takes it again.
    context.state.databasePath = first;
    {
        // Plays the sorting program with a descriptor of its own. The exclusive lock succeeds
        // because the runner's lock has moved to the second file by now.
        const int sorter = ::open(QFile::encodeName(first).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(sorter, LOCK_EX | LOCK_NB), 0);
        table.set(16, [](CommandServices&) {});
        runner.dispatch(16);
        // The runner must neither wait for the sorter nor keep the old lock, although the state
        // already names the first file.
        EXPECT_FALSE(runner.holdsOpenDatabase());
        ::close(sorter);
    }
    // The handler is still the empty one, so taking the lock again is the runner's own work and
    // not the command's.
    runner.dispatch(16);
    EXPECT_TRUE(runner.holdsOpenDatabase());
    EXPECT_FALSE(anotherProgramCanLock(first, LOCK_EX));
    EXPECT_TRUE(anotherProgramCanLock(second, LOCK_EX));
}

TEST_F(RunnerFixture, ItemsWithoutHandlerDoNothing)
{
    // A title, a separator, an empty text, a real command nobody registered and an index past the
    // table are treated alike: no repaint and no greying left behind.
    for (int index : {0, 2, 14, 56, 99}) {
        EXPECT_FALSE(runner.runCommand(index));
        EXPECT_TRUE(menu.allEnabled());
    }
    EXPECT_EQ(hooks.repaints, 0);
}

TEST_F(RunnerFixture, ACommandCannotStartInsideAnother)
{
    int inner = 0;
    table.set(MainMenuIndex::AddressList, [&](CommandServices&) { ++inner; });
    // The inner item does have a handler, so only the running outer command can be the reason that
    // it is not called.
    table.set(MainMenuIndex::EditAddresses,
              [&](CommandServices&) { EXPECT_FALSE(runner.runCommand(MainMenuIndex::AddressList)); });
    EXPECT_FALSE(runner.runCommand(MainMenuIndex::EditAddresses));
    EXPECT_EQ(inner, 0);
}

// The rows form one sequence on one rule object: whether a row redraws depends on the time and
// percentage of the last drawing. Reordering or removing a row changes what the following ones
// must expect.
TEST(WorkProgressRule, RedrawsAtNewWholePercentOrAfterASecond)
{
    FixedClock clock;
    WorkProgressRule rule(clock);
    rule.reset();

    // Table of the rule's decisions: each row advances the clock, then the display.
    const struct {
        // Time added before this row's call, not the time since the last drawing. The steps 500
        // and 501 add up to 1001 because the row between them drew nothing.
        qint64 advanceMs;
        double current;
        double final;
        bool redraw;
        const char* count;
        // The percentage as last drawn, not as it stands now: 3 of 200 is 1.5 %, yet the text
        // stays "1,00%" until the next redraw. The count text, in contrast, follows every call.
        const char* percent;
    } rows[] = {
        {0, 0, 200, false, "0 von 200", ""},
        {10, 1, 200, false, "1 von 200", ""},
        {10, 2, 200, true, "2 von 200", "1,00%"},
        {500, 3, 200, false, "3 von 200", "1,00%"},   // 1.5 %: same whole percent, 500 ms
        {501, 3, 200, true, "3 von 200", "1,50%"},    // 1001 ms since the last drawing
        {1000, 3, 200, false, "3 von 200", "1,50%"},  // exactly 1000 ms is not more than a second
        {1, 3, 200, true, "3 von 200", "1,50%"},
        {0, 1, 3, true, "1 von 3", "33,33%"},         // rounded to two decimals
        {0, 2, 3, true, "2 von 3", "66,67%"},
        {0, 250, 200, true, "250 von 200", "100,00%"}, // limited to 100
        {0, 5, 0, false, "5 von 0", "100,00%"},       // final 0: share 0, count still shown
        {1001, 5, 0, true, "5 von 0", "0,00%"},
        {0, 150, -100, true, "", "100,00%"},          // negative final: no count, share current/|final|
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.current) + "/" + std::to_string(r.final));
        clock.advanceMsecs(r.advanceMs);
        const WorkProgressRule::Step step = rule.advance(r.current, r.final);
        EXPECT_EQ(step.redrawBar, r.redraw);
        EXPECT_EQ(step.countText, QString::fromUtf8(r.count));
        EXPECT_EQ(step.showCount, r.final >= 0);
        EXPECT_EQ(step.percentText, QString::fromUtf8(r.percent));
    }
}

TEST(WorkProgressRule, NegativeFinalMovesTheBar)
{
    // The first call draws without any time passing, since 25 of |-100| is a share of 0.25 and so
    // a new whole percent.
    FixedClock clock;
    WorkProgressRule rule(clock);
    const WorkProgressRule::Step step = rule.advance(25, -100);
    EXPECT_TRUE(step.redrawBar);
    EXPECT_DOUBLE_EQ(step.share, 0.25);
    EXPECT_FALSE(step.showCount);
}

// The temporary directory comes from TEMP, then TMPDIR, then /tmp. A trailing slash is dropped, so
// that a file name can be joined to it in one way.
TEST(Startup, PathsFromTheEnvironment)
{
    const AppState state = initialState(QStringLiteral("/opt/kardeno"), {"HOME=/h", "TEMP=/var/tmp/"});
    EXPECT_EQ(state.programDir, QStringLiteral("/opt/kardeno"));
    EXPECT_EQ(state.tempDir, QStringLiteral("/var/tmp"));
    EXPECT_EQ(state.appointmentPath, QStringLiteral("/opt/kardeno/Termine.ADT"));
    EXPECT_TRUE(state.databasePath.isEmpty());
    // Without TEMP the program directory (which an installed program's users cannot write) is never taken.
    EXPECT_EQ(initialState(QStringLiteral("/opt/kardeno"), {"HOME=/h", "TMPDIR=/run/t"}).tempDir,
              QStringLiteral("/run/t"));
    EXPECT_EQ(initialState(QStringLiteral("/opt/kardeno"), {"HOME=/h"}).tempDir, QStringLiteral("/tmp"));
}

// A path of blanks counts as no path. The two companion paths are filled in only together with the
// default database; for a configured one they stay empty here.
TEST(Startup, DefaultDatabaseWhenTheConfigurationNamesNone)
{
    const struct {
        const char* before;
        const char* database;
        const char* special;
        const char* multimedia;
    } cases[] = {
        {"", "/opt/k/Standart.ADR", "/opt/k/Standart.ARS", "/opt/k/Standart.ARM"},
        {"   ", "/opt/k/Standart.ADR", "/opt/k/Standart.ARS", "/opt/k/Standart.ARM"},
        {"/daten/Kunden.ADR", "/daten/Kunden.ADR", "", ""}, // a configured database stays
    };
    for (const auto& c : cases) {
        AppState state;
        state.programDir = QStringLiteral("/opt/k");
        state.databasePath = QString::fromUtf8(c.before);
        applyDefaultDatabase(state);
        EXPECT_EQ(state.databasePath, QString::fromUtf8(c.database));
        EXPECT_EQ(state.specialPath, QString::fromUtf8(c.special));
        EXPECT_EQ(state.multimediaPath, QString::fromUtf8(c.multimedia));
    }
    EXPECT_EQ(replaceExtension(QStringLiteral("/a.b/datei"), QStringLiteral("ARS")), QStringLiteral("/a.ARS"));
}

TEST(Startup, InitialSettingsAndQuietOpenOfTheMainFile)
{
    QTemporaryDir dir;
    FixedClock clock;
    AppContext context;
    context.clock = &clock;
    // With the test directory as program directory, the default database and the form path below
    // fall inside it and vanish with it.
    context.state = initialState(dir.path(), {});
    context.settings = initialSettings(context.state, clock);
    // The start date is today's date by the given clock, so the fixed clock makes the text
    // predictable.
    EXPECT_EQ(context.settings.settingTexts[SettingText::StartDate], QByteArray("05.03.2024"));
    EXPECT_EQ(context.settings.settingTexts[SettingText::A4LetterForm], (dir.path() + QStringLiteral("/Brief_A4.FOR")).toUtf8());
    EXPECT_EQ(context.settings.labelSettings[8], QByteArray("N"));

    applyDefaultDatabase(context.state);
    openMainFileQuietly(context);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Standart.ADR"))));
    // The flag must be down after success and after failure alike, since it decides the wording of
    // a later error message.
    EXPECT_FALSE(context.state.openingDatabaseFile);

    context.state.databasePath = dir.filePath(QStringLiteral("fehlt/Standart.ADR")); // cannot be created
    openMainFileQuietly(context);                                                      // and nobody hears of it
    EXPECT_FALSE(context.state.openingDatabaseFile);
}

TEST(Drawing, FramesAndTextColours)
{
    // A black ground differs from both frame colours, so a pixel the frame missed cannot pass for
    // a painted one.
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        // The last two numbers are the opposite corner, not width and height: the right edge is
        // found at x = 10, not at 12.
        drawSunkenFrame(painter, 2, 2, 10, 10);
        drawRaisedFrame(painter, 12, 12, 18, 18);
        setTextColours(painter, 3, 0);
        EXPECT_EQ(painter.pen().color(), QColor(200, 0, 0));
        setTextColours(painter, 0, 8);
        EXPECT_EQ(painter.pen().color(), QColor(200, 0, 0)); // index 0 leaves the text colour alone
        EXPECT_EQ(painter.background().color(), QColor(255, 255, 0));
    }
    const QRgb dark = qRgb(150, 150, 150);
    const QRgb light = qRgb(255, 255, 255);
    // Samples lie in the middle of an edge, away from the corners where the dark and light lines
    // meet.
    EXPECT_EQ(image.pixel(5, 2), dark);   // sunken: top
    EXPECT_EQ(image.pixel(2, 5), dark);   // left
    EXPECT_EQ(image.pixel(5, 10), light); // bottom
    EXPECT_EQ(image.pixel(10, 5), light); // right
    EXPECT_EQ(image.pixel(15, 12), light); // raised: top
    EXPECT_EQ(image.pixel(18, 15), dark);  // right
}

TEST_F(RunnerFixture, AlarmRunsOnlyBetweenCommandsAndReportsFailures)
{
    int ticks = 0;
    table.setAlarmTick([&](CommandServices&) { ++ticks; });
    runner.alarmTick();
    EXPECT_EQ(ticks, 1);

    // A timer message while a command runs.
    table.set(MainMenuIndex::AppointmentManager, [&](CommandServices&) { runner.alarmTick(); });
    runner.runCommand(MainMenuIndex::AppointmentManager);
    EXPECT_EQ(ticks, 1);

    // A failing tick goes the same way as a failing command: one message, one beep, and the runner
    // is free again. If it stayed marked as running, later commands would be refused.
    table.setAlarmTick([](CommandServices&) { throw FileError(5, QStringLiteral("Termine.ADT gesperrt")); });
    runner.alarmTick();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown()[0].text.endsWith(QStringLiteral("Nr.5 : Termine.ADT gesperrt")));
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(runner.isRunning());
}
