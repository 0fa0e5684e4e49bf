// "kardeno --help-book": the help book in a window of its own, which ends the program when it goes away.
#include "app/ui/HelpBookMain.h"
#include "platform/ScriptedAlerts.h"
#include "platform/ui/DesktopHelpViewer.h"
#include "platform/ui/HelpWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kardeno {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "test_help_book_alone";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // Qt's globals are gone before static destructors
    return *app;
}

// Runs the event loop until something ends it; false when it was still running after a while.
bool loopEnds()
{
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(20000);
    QApplication::exec();
    return !timedOut;
}

TEST(HelpBookAlone, OpensTheContentsAndEndsWhenTheWindowIsClosed)
{
    application();
    for (const bool byCloseButton : {true, false}) {
        ScriptedAlerts alerts;
        DesktopHelpViewer help(helpCollectionPath(QStringLiteral(KARDENO_BIN_DIR)), alerts, nullptr);
        ASSERT_TRUE(showHelpBookAlone(help));
        HelpWindow* window = help.window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->pageTitle(), QStringLiteral("ZEK - Kardeno Hilfe"));
        QTimer::singleShot(0, window, [window, byCloseButton] {
            if (byCloseButton)
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("helpClose")), Qt::LeftButton);
            else
                window->close();
        });
        EXPECT_TRUE(loopEnds()) << (byCloseButton ? "Schließen" : "close box");
        EXPECT_FALSE(alerts.anyShown());
    }
}

TEST(HelpBookAlone, WithoutTheHelpBookItSaysSoAndDoesNotStart)
{
    application();
    QTemporaryDir empty;
    ScriptedAlerts alerts;
    DesktopHelpViewer help(helpCollectionPath(empty.path()), alerts, nullptr);
    EXPECT_FALSE(showHelpBookAlone(help));
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown().at(0).text.startsWith(QStringLiteral("Ich kann die Hilfe nicht starten!")));
}

} // namespace
} // namespace kardeno
