// The main window's keyboard on a real X server: after every kind of command (work with the progress window, a
// dialog, a question) the main window is the active window again and takes function keys and Alt + letter. The keys
// are real key events (xdotool through XTEST) that the X server hands to whichever window has the focus, so a
// window that does not get the keyboard back cannot fake it. ctest runs the suite twice: on a bare Xvfb
// (KARDENO_TEST_WM=none, nobody hands the focus back but the program) and with openbox (KARDENO_TEST_WM=openbox).
// The suite is skipped only when no X server can be started.

#include "../ModalWindows.h"

#include "addresswin/ui/AddressWindow.h"
#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "app/wiring/RegisterCommands.h"
#include "appointments/ui/AppointmentManagerWindow.h"
#include "db/AddressRecord.h"
#include "db/ui/SortDialog.h"
#include "platform/Clock.h"
#include "platform/Help.h"
#include "platform/ui/AlertBox.h"
#include "platform/ui/DesktopHelpViewer.h"
#include "platform/ui/HelpWindow.h"
#include "print/ui/PrintRangeDialog.h"
#include "settings/ConfigFile.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>

using namespace kardeno;

namespace {

// The X server (and window manager) of this test process, started once.
class XSession {
public:
    static XSession& instance()
    {
        static XSession* session = [] {
            auto* made = new XSession; // kept to the end of the process, with the application on it
            std::atexit([] { instance().stop(); });
            return made;
        }();
        return *session;
    }

    bool running() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }

    // Runs an X tool on the test's display and returns what it printed.
    static QString tool(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(10000))
            ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << " did not end";
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

private:
    XSession()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_problem = QStringLiteral("Xvfb is not installed");
            return;
        }
        // The servers end with this process, however it ends. Their logs go nowhere: nobody would read them until
        // the application's event loop runs, and a server that fills its pipe stops.
        for (QProcess* process : {&m_server, &m_manager}) {
            process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
            process->setStandardErrorFile(QProcess::nullDevice());
        }
        m_manager.setStandardOutputFile(QProcess::nullDevice());
        // -displayfd 1: Xvfb picks a free display and writes its number to its standard output.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        QString display;
        for (int i = 0; i < 200 && display.isEmpty() && m_server.state() != QProcess::NotRunning; ++i) {
            m_server.waitForReadyRead(50);
            display = QString::fromLatin1(m_server.readAllStandardOutput()).trimmed();
        }
        qputenv("DISPLAY", ":" + display.toLatin1());
        if (display.isEmpty() || !serverAnswers()) {
            m_problem = QStringLiteral("Xvfb did not start");
            return;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");

        m_windowManager = qgetenv("KARDENO_TEST_WM") == "openbox";
        if (m_windowManager) {
            EXPECT_TRUE(startWindowManager()) << "openbox did not start";
        }
        static int argc = 1;
        static char name[] = "test_app_x11";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        if (m_windowManager) {
            EXPECT_TRUE(windowManagerShowsWindows()) << "openbox shows no window";
        }
    }

    // The display takes a client.
    static bool serverAnswers()
    {
        for (int i = 0; i < 100; ++i) {
            QProcess probe;
            probe.setStandardOutputFile(QProcess::nullDevice());
            probe.setStandardErrorFile(QProcess::nullDevice());
            probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("WM_NAME")});
            if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return true;
            QTest::qSleep(100);
        }
        return false;
    }

    // Ready once it has announced itself on the root window; started again when it gave up at once.
    bool startWindowManager()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            for (int i = 0; i < 200; ++i) {
                if (m_manager.waitForFinished(50))
                    break;
                if (tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                        .contains(QStringLiteral("window id")))
                    return true;
            }
        }
        return false;
    }

    // openbox announces itself before it takes windows in hand; a window shown in between may stay unmapped. A
    // window of our own is shown until it appears.
    static bool windowManagerShowsWindows()
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            QWidget probe;
            probe.resize(100, 100);
            probe.show();
            if (QTest::qWaitForWindowExposed(&probe, 2000))
                return true;
        }
        return false;
    }

    void stop()
    {
        for (QProcess* process : {&m_manager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QProcess m_server;
    QProcess m_manager;
    QString m_problem;
    bool m_windowManager = false;
};

// Real key strokes, as the keyboard would send them to the window that has the X focus.
void press(const QString& keys)
{
    XSession::tool(QStringLiteral("xdotool"),
                   {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keys});
}

// The window that has the X focus, by id, and its name.
WId xFocus()
{
    return XSession::tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).toULongLong();
}
QString xFocusName()
{
    return XSession::tool(QStringLiteral("xdotool"),
                          {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
}

class MainWindowKeysX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!XSession::instance().running())
            GTEST_SKIP() << XSession::instance().problem().toStdString();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is missing";
        ASSERT_TRUE(dir.isValid());
        context.clock = &SystemClock::instance();
        context.state = initialState(dir.path(), {QStringLiteral("TEMP=") + dir.path()});
        applyDefaultDatabase(context.state);
        context.settings = initialSettings(context.state, *context.clock);
        saveSettings(context);
        QFile db(context.state.databasePath);
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        for (int i = 0; i < 400; ++i) {
            AddressRecord record;
            record.setField(AddressRecord::Kundennummer, QByteArray::number(400 - i));
            record.setField(AddressRecord::Name, "Kunde " + QByteArray::number((i * 7) % 400));
            record.setSpecialLink(-1);
            record.setMultimediaLink(-1);
            db.write(record.bytes);
        }
        db.close();

        registerAllCommands(commands);
        main = std::make_unique<MainWindow>(context, commands);
        alerts = std::make_unique<WidgetAlerts>(main.get());
        context.alerts = alerts.get();
        main->setGeometry(40, 40, 900, 600);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), 10000));
        main->runStartupCheck(); // as the program does once its window is there
    }

    // The main window is active for Qt and has the X focus, once the window manager has settled.
    ::testing::AssertionResult mainHasTheKeys() const
    {
        WId focus = 0;
        const bool settled = QTest::qWaitFor(
            [&] {
                focus = xFocus();
                return QApplication::activeWindow() == main.get() && focus == main->winId();
            },
            5000);
        if (settled)
            return ::testing::AssertionSuccess();
        QWidget* activeWindow = QApplication::activeWindow();
        return ::testing::AssertionFailure()
               << "active window: " << (activeWindow ? activeWindow->metaObject()->className() : "none")
               << ", X focus: \"" << xFocusName().toStdString() << "\" (" << focus << "), main window "
               << main->winId();
    }

    // Opens the menu of the title's access key with Alt and chooses the item of the letter.
    void chooseFromMenu(const QString& altKey, const QString& itemKey)
    {
        press(QStringLiteral("alt+") + altKey);
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 5000))
            << "Alt+" << altKey.toStdString() << " opened no menu";
        commandDone = false;
        press(itemKey); // the command runs inside the wait below, with its windows answered by the watchers
        EXPECT_TRUE(QTest::qWaitFor([this] { return commandDone; }, 60000));
    }

    // The user's answer to the next modal window of type W, typed once it has the keys.
    template <typename W> void answer(const QString& keys, QString* focusName = nullptr)
    {
        test::whenModal<W>([this, keys, focusName](W* window) {
            EXPECT_TRUE(QTest::qWaitFor([window] { return xFocus() == window->winId(); }, 5000))
                << window->metaObject()->className() << " did not get the keys";
            if (focusName)
                *focusName = xFocusName();
            press(keys);
            commandDone = true;
        });
    }

    QTemporaryDir dir;
    AppContext context;
    CommandTable commands;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<WidgetAlerts> alerts;
    bool commandDone = false;
};

TEST_F(MainWindowKeysX11, TheMainWindowTakesTheKeysAtTheStartAndAfterEveryCommand)
{
    ASSERT_TRUE(mainHasTheKeys()) << "at the start";

    // Work with the progress window, three times over, since a window manager is not always equally quick.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // After a question: "&Durchnummerierung...", message 11, "Ja".
        QString alertName;
        answer<AlertBox>(QStringLiteral("Return"), &alertName);
        chooseFromMenu(QStringLiteral("a"), QStringLiteral("d"));
        EXPECT_EQ(alertName.toStdString(), "ZEK-Kardeno") << "the name a window manager shows for an alert box";
        EXPECT_TRUE(mainHasTheKeys()) << "after renumbering";

        // Over a dialog: "&Sortierung...", "&Sortieren" (the default button).
        answer<SortDialog>(QStringLiteral("Return"));
        chooseFromMenu(QStringLiteral("a"), QStringLiteral("s"));
        EXPECT_TRUE(mainHasTheKeys()) << "after sorting";

        // "Sä&uberung...", message 12, "Ja".
        answer<AlertBox>(QStringLiteral("Return"));
        chooseFromMenu(QStringLiteral("a"), QStringLiteral("u"));
        EXPECT_TRUE(mainHasTheKeys()) << "after the cleanup";
        if (HasFailure())
            return;
    }

    // A window of its own by function key: F11, "Terminmanager", "B&eenden".
    answer<AppointmentManagerWindow>(QStringLiteral("alt+e"));
    commandDone = false;
    press(QStringLiteral("F11"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return commandDone; }, 60000)) << "F11 opened no Terminmanager";
    ASSERT_TRUE(mainHasTheKeys()) << "after the Terminmanager";

    // Esc asks message 1; "&Nein" keeps the program.
    answer<AlertBox>(QStringLiteral("alt+n"));
    commandDone = false;
    press(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return commandDone; }, 60000)) << "Esc asked nothing";
    EXPECT_TRUE(mainHasTheKeys()) << "after answering Nein to leaving";

    // The sorted, cleaned database: every record is still there.
    EXPECT_EQ(QFile(context.state.databasePath).size(), 400 * 542);
}

// A real click on the screen: it reaches a widget there only when its window is in front.
void clickAt(QPoint at)
{
    XSession::tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                               QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}
QPoint centreOf(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// "&Hilfe" of the print range dialog (F6, "&Drucken"), then its "&Abbruch": the help window stays in front of the
// address window and of the main window, and takes clicks ("Index", "&Schließen") while the address window is open.
TEST_F(MainWindowKeysX11, TheHelpOfThePrintRangeDialogStaysInFrontAndUsableAfterIt)
{
    DesktopHelpViewer viewer(helpCollectionPath(QStringLiteral(KARDENO_BIN_DIR)), *alerts, main.get());
    setHelpViewer(&viewer);
    bool helpShown = false;
    bool indexShown = false;
    bool closedByItsButton = false;
    bool done = false;
    test::whenModal<AddressWindow>([&](AddressWindow*) {
        test::whenModal<PrintRangeDialog>([&](PrintRangeDialog* range) {
            press(QStringLiteral("alt+h"));
            helpShown = QTest::qWaitFor([&] { return viewer.window() && viewer.window()->isVisible(); }, 10000);
            // Beside the dialog, as a window manager places it (without one it would cover the dialog).
            if (helpShown) {
                HelpWindow* help = viewer.window();
                const QRect screen = help->screen()->availableGeometry();
                help->move(screen.right() - help->frameGeometry().width(), range->frameGeometry().bottom() + 10);
            }
            QTest::qWait(200);
            test::whenModal<AddressWindow>([&](AddressWindow* window) {
                HelpWindow* help = viewer.window();
                if (help && QTest::qWaitForWindowExposed(help, 10000)) {
                    auto* tabs = help->findChild<QTabWidget*>(QStringLiteral("helpTabs"));
                    const int other = tabs->currentIndex() == 0 ? 1 : 0;
                    QTabBar* bar = tabs->tabBar();
                    const QPoint tab = bar->mapToGlobal(bar->tabRect(other).center());
                    clickAt(tab);
                    indexShown = QTest::qWaitFor([&] { return tabs->currentIndex() == other; }, 5000);
                    clickAt(centreOf(help->findChild<QPushButton*>(QStringLiteral("helpClose"))));
                    closedByItsButton = QTest::qWaitFor([&] { return !help->isVisible(); }, 5000);
                }
                clickAt(centreOf(window->button(ControlId::Cancel)));
                if (!QTest::qWaitFor([window] { return !window->isVisible(); }, 5000)) {
                    ADD_FAILURE() << "a click on \"Abbruch\" did not reach the address window";
                    test::forceClose(window);
                }
                done = true;
            });
            clickAt(centreOf(range->findChild<QPushButton*>(QStringLiteral("cancelButton"))));
        });
        press(QStringLiteral("alt+d")); // "&Drucken"
    });
    press(QStringLiteral("F6"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return done && !main->isRunningCommand(); }, 60000));
    setHelpViewer(nullptr);

    EXPECT_TRUE(helpShown);
    EXPECT_TRUE(indexShown) << "a click on the tab \"Index\" did not reach the help window";
    EXPECT_TRUE(closedByItsButton) << "a click on \"Schließen\" did not reach the help window";
    EXPECT_TRUE(mainHasTheKeys()) << "after the address window";
}

} // namespace
