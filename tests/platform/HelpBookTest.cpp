// The help book as the build makes it (kardeno.qhc and kardeno.qch beside the executable) and the help window
// that shows it.
#include "platform/Help.h"
#include "platform/ScriptedAlerts.h"
#include "platform/ui/DesktopHelpViewer.h"
#include "platform/ui/HelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kardeno {
namespace {

// Made on the first call and never deleted, so it outlives the widgets of the tests. argc and argv
// are static because QApplication keeps referring to them for as long as it lives.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "test_help";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The two files of the collection, copied into a directory of their own that is then made read-only, as an
// installed program directory is: the collection must find its book beside it and must not need to write.
class HelpBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A widget may only be built once a QApplication exists, so it is made before a test body
        // creates one.
        application();
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"kardeno.qhc", "kardeno.qch"}) {
            const QString source = QDir(QStringLiteral(KARDENO_BIN_DIR)).filePath(QLatin1String(name));
            ASSERT_TRUE(QFile::copy(source, dir.filePath(QLatin1String(name)))) << source.toStdString();
            // The files lose their write permission one by one, the directory only after the loop:
            // no second file could be copied into a read-only directory.
            QFile::setPermissions(dir.filePath(QLatin1String(name)), QFile::ReadOwner);
        }
        // Execute permission stays, because without it the files inside the directory could not be
        // opened.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        // QTemporaryDir removes its files when the fixture is destroyed, after TearDown(), and
        // that needs write permission on the directory again.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString collection() const { return helpCollectionPath(dir.path()); }

    QTemporaryDir dir;
    // The viewers hold on to these alerts; as a fixture member they outlive the viewers local to a
    // test.
    ScriptedAlerts alerts;
};

// Gives the trimmed content of the first h1 element, or a null string when there is none. The lazy
// group ends at the first closing tag, and the dot also matches line breaks, so a heading may span
// several lines. Markup inside the heading is not removed.
QString headingOf(const QByteArray& page)
{
    static const QRegularExpression h1(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = h1.match(QString::fromUtf8(page));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// Every keyword a window asks for, the contents and "Hilfe zu Hilfe" lead to a page of their own with a heading.
TEST_F(HelpBook, EveryKeywordResolvesToAPageWithAHeading)
{
    QHelpEngineCore engine(collection());
    // Set before setupData(), which opens the collection, because neither the files nor their
    // directory can be written here.
    engine.setReadOnly(true);
    ASSERT_TRUE(engine.setupData()) << engine.error().toStdString();
    QStringList keywords = helpKeywords();
    keywords << contentsKeyword() << helpOnHelpKeyword();
    // A keyword added or dropped must be entered here too; with the two appended above, the loop
    // runs over 24 keywords.
    EXPECT_EQ(helpKeywords().size(), 22);
    QSet<QUrl> pages;
    for (const QString& keyword : keywords) {
        const QList<QHelpLink> documents = engine.documentsForKeyword(keyword);
        // Exactly one page per keyword: none would leave first() below without an element, two
        // would make the choice ambiguous.
        ASSERT_EQ(documents.size(), 1) << keyword.toStdString();
        const QByteArray page = engine.fileData(documents.first().url);
        EXPECT_FALSE(headingOf(page).isEmpty()) << keyword.toStdString();
        // Equal addresses fall together in the set, so two keywords sharing one would give 23
        // pages for 24 keywords and fail the comparison below.
        pages.insert(documents.first().url);
    }
    EXPECT_EQ(pages.size(), keywords.size()); // one page per keyword
}

// Every page that a link of the book names is in the book.
TEST_F(HelpBook, LinksBetweenPagesLeadToPagesOfTheBook)
{
    QHelpEngineCore engine(collection());
    engine.setReadOnly(true);
    ASSERT_TRUE(engine.setupData());
    // With no book registered, value(0) gives an empty namespace instead of failing; the count of
    // files below then ends the test.
    const QString ns = engine.registeredDocumentations().value(0);
    const QList<QUrl> files = engine.files(ns, QStringList(), QStringLiteral("html"));
    // Keeps the loop from passing because it had few or no pages to look at.
    ASSERT_GT(files.size(), 24);
    // Group 1 is the address up to the anchor: "seite.html#unten" gives "seite.html", and "#unten"
    // alone gives an empty string, a link within the same page that is skipped below.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#]*)(#[^\"]*)?\""));
    for (const QUrl& file : files) {
        const QString page = QString::fromUtf8(engine.fileData(file));
        for (auto it = href.globalMatch(page); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (target.isEmpty())
                continue;
            // A relative target counts from the page that holds it, so it is resolved against that
            // page's address. Empty data means that the book has no such file.
            EXPECT_FALSE(engine.fileData(file.resolved(QUrl(target))).isEmpty())
                << file.toString().toStdString() << " -> " << target.toStdString();
        }
    }
}

// A keyword that some window asks for is a keyword of the book: the program's sources ask only for those.
TEST_F(HelpBook, WindowsAskOnlyForKeywordsOfTheBook)
{
    // Finds only calls whose first argument is a QStringLiteral, also when it stands on the next
    // line; a keyword passed in a variable is not seen by this test.
    static const QRegularExpression call(
        QStringLiteral("(?:showHelpTopic|showHelp|helpPressed)\\(\\s*QStringLiteral\\(\"([^\"]*)\"\\)"));
    QDirIterator it(QStringLiteral(KARDENO_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int calls = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = call.globalMatch(text); match.hasNext();) {
            const QString keyword = match.next().captured(1);
            ++calls;
            EXPECT_TRUE(helpKeywords().contains(keyword)) << keyword.toStdString() << " in "
                                                          << file.fileName().toStdString();
        }
    }
    // Should the functions be renamed, the pattern would match nothing and the loop would check
    // nothing; this count makes the test fail then.
    EXPECT_GT(calls, 5);
}

TEST_F(HelpBook, TheHelpWindowOpensOnAKeywordAndGoesBackAndForward)
{
    QWidget main;
    DesktopHelpViewer viewer(collection(), alerts, &main);
    viewer.showTopic(QStringLiteral("Sortierung"));
    // Fetched once and used to the end: later topics, the contents and the links must all appear
    // in this same window.
    HelpWindow* window = viewer.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Datenbank sortieren"));
    EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("Datenbank sortieren")));

    viewer.showTopic(QStringLiteral("Absender"));
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Absendereingabe"));
    // The buttons are found by object name, so renaming them in the window breaks this test.
    auto* back = window->findChild<QPushButton*>(QStringLiteral("helpBack"));
    auto* forward = window->findChild<QPushButton*>(QStringLiteral("helpForward"));
    // The history holds two pages now, so one step back reaches the first topic and one step
    // forward the second.
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Datenbank sortieren"));
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Absendereingabe"));

    viewer.showContents();
    EXPECT_EQ(window->pageTitle(), QStringLiteral("ZEK - Kardeno Hilfe"));
    viewer.showHelpOnHelp();
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Hilfe zu Hilfe"));
    // A page reached by a link of another page.
    window->browser()->setSource(QUrl(QStringLiteral("formularsprache-beispiel.html")));
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Ein Beispielformular"));

    // Closing may hide the window but must not delete it, since the pointer is read again on the
    // next line.
    viewer.close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(alerts.anyShown());
}

// A keyword that is not in the book is no failure for the user: the contents page opens and no
// alert comes up.
TEST_F(HelpBook, AnUnknownKeywordShowsTheContents)
{
    QWidget main;
    DesktopHelpViewer viewer(collection(), alerts, &main);
    viewer.showTopic(QStringLiteral("Gibt es nicht"));
    ASSERT_NE(viewer.window(), nullptr);
    EXPECT_EQ(viewer.window()->pageTitle(), QStringLiteral("ZEK - Kardeno Hilfe"));
    EXPECT_FALSE(alerts.anyShown());
}

// Help asked for while a modal dialog runs belongs to that dialog, so that it can be used beside it; it survives
// the dialog.
TEST_F(HelpBook, HelpFromAModalDialogOutlivesTheDialog)
{
    QWidget main;
    main.show();
    DesktopHelpViewer viewer(collection(), alerts, &main);
    QWidget* ownerWhileOpen = nullptr;
    {
        QDialog dialog(&main);
        // Queued before exec(), which blocks; the timer fires once the dialog's own loop runs.
        QTimer::singleShot(0, &dialog, [&] {
            viewer.showTopic(QStringLiteral("Druckerdialog"));
            ownerWhileOpen = viewer.window()->parentWidget();
            dialog.reject();
        });
        dialog.exec();
        // Compared while the dialog still exists. The owner was noted inside the loop, because the
        // window changes hands afterwards.
        EXPECT_EQ(ownerWhileOpen, &dialog);
    }
    ASSERT_NE(viewer.window(), nullptr);
    // Qt deletes children with their parent, so the window must have moved to the main window
    // before the dialog was destroyed. QWidget::setParent() hides a widget, hence the check below
    // that it is visible.
    EXPECT_EQ(viewer.window()->parentWidget(), &main);
    EXPECT_TRUE(viewer.window()->isVisible());
    viewer.showTopic(QStringLiteral("Spezial"));
    EXPECT_EQ(viewer.window()->pageTitle(), QStringLiteral("Spezial-Einstellung"));
}

// Two ways to fail: a collection in a directory that does not exist, and a file of the right name
// that is no database. Each must give the same alert and no window.
TEST_F(HelpBook, AHelpThatCannotStartSaysSo)
{
    QTemporaryDir empty;
    QFile damaged(empty.filePath(QStringLiteral("kardeno.qhc")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("keine Datenbank");
    damaged.close();
    for (const QString& path : {helpCollectionPath(empty.filePath(QStringLiteral("fehlt"))), damaged.fileName()}) {
        // The alerts belong to the fixture, so those of the first path would be counted again with
        // the second.
        alerts.clear();
        DesktopHelpViewer viewer(path, alerts, nullptr);
        viewer.showContents();
        viewer.showTopic(QStringLiteral("Sortierung"));
        viewer.showHelpOnHelp();
        // Each of the three calls reports the failure anew; a first failure does not silence the
        // later ones.
        ASSERT_EQ(alerts.shown().size(), 3) << path.toStdString();
        for (const ScriptedAlerts::Shown& shown : alerts.shown()) {
            EXPECT_EQ(shown.icon, IconStop);
            EXPECT_EQ(shown.text, QStringLiteral("Ich kann die Hilfe nicht starten!| Zu wenig Systemressourcen!!"));
            EXPECT_EQ(shown.buttons, QStringLiteral("&Weiter"));
            EXPECT_EQ(shown.defaultButton, 1);
        }
        EXPECT_EQ(viewer.window(), nullptr);
    }
}

} // namespace
} // namespace kardeno
