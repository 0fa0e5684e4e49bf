// The print commands as a user meets them: the main window's keys and menu, the address window in print mode,
// the print range dialog, the file dialogs and "Formulare", driven with real events on the offscreen platform.

#include "../FileDialogs.h"
#include "../ModalWindows.h"
#include "TestSupport.h"

#include "addresswin/ui/AddressWindow.h"
#include "app/MenuTables.h"
#include "app/ToolButtons.h"
#include "app/ui/MainWindow.h"
#include "app/wiring/RegisterCommands.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/Help.h"
#include "platform/ScriptedAlerts.h"
#include "platform/ui/DesktopHelpViewer.h"
#include "platform/ui/HelpWindow.h"
#include "print/job/FormPrintCommands.h"
#include "print/job/PrinterChoice.h"
#include "print/ui/FormsDialog.h"
#include "print/ui/PrintRangeDialog.h"
#include "settings/ConfigFile.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace kardeno;

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "print_windows_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Acts on the next modal window once it is open. When none opens, the test fails instead of waiting for ever.
void onNextModal(const std::function<void(QWidget*)>& act)
{
    test::whenModal<QWidget>(act);
}

// Answers a file dialog with path (or cancels it when path is empty), noting its title and filters.
void answerFileDialog(QWidget* modal, const QString& path, QString* title = nullptr, QStringList* filters = nullptr)
{
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) {
        ADD_FAILURE() << "not a file dialog: " << modal->metaObject()->className();
        modal->close();
        return;
    }
    if (title)
        *title = dialog->windowTitle();
    if (filters)
        *filters = dialog->nameFilters();
    if (path.isEmpty())
        dialog->reject();
    else
        test::chooseInFileDialog(dialog, path);
}

struct RecordingHelp : HelpViewer {
    QStringList topics;
    void showContents() override {}
    void showTopic(const QString& keyword) override { topics << keyword; }
    void showHelpOnHelp() override {}
    void close() override {}
};

class PrintWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(dir.isValid());
        for (const QString& form : QDir(QStringLiteral(KARDENO_SOURCE_DIR "/forms")).entryList({"*.FOR"}))
            ASSERT_TRUE(QFile::copy(QStringLiteral(KARDENO_SOURCE_DIR "/forms/") + form, dir.filePath(form)));
        context.alerts = &alerts;
        context.clock = &clock;
        context.state.programDir = dir.path();
        context.state.tempDir = dir.path();
        context.state.databasePath = dir.filePath(QStringLiteral("Kunden.ADR"));
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        context.settings.settingFlags[11] = 4; // copies of the envelope printer
        // The envelope printer writes a PDF file.
        PrinterChoice pdf;
        pdf.pdfFile = pdfPath();
        pdf.resolution = 150;
        context.settings.printerSlots[PrinterSlot::Envelope - 1] = pdf.toBlocks();

        QFile db(context.state.databasePath);
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        for (const auto& [name, town] : {std::pair{"Meier", "Bonn"}, std::pair{"**gelöscht**", ""},
                                         std::pair{"Schulze", "Hamburg"}, std::pair{"Kühn", "Hamburg"}}) {
            AddressRecord r;
            if (QByteArray(name) == "**gelöscht**") {
                r.setField(AddressRecord::Kundennummer, toAnsi(QString::fromUtf8(name)));
            } else {
                r.setField(AddressRecord::Kundennummer, QByteArray::number(db.pos() / 542 + 1));
                r.setField(AddressRecord::Anrede, "Herrn");
                r.setField(AddressRecord::Name, toAnsi(QString::fromUtf8(name)));
                r.setField(AddressRecord::Ort, toAnsi(QString::fromUtf8(town)));
                r.setField(AddressRecord::Plz, "12345");
            }
            r.setSpecialLink(-1);
            r.setMultimediaLink(-1);
            db.write(r.bytes);
        }
        registerAllCommands(commands);
        setHelpViewer(&help);
    }
    void TearDown() override { setHelpViewer(nullptr); }

    QString pdfPath() const { return dir.filePath(QStringLiteral("umschlag.pdf")); }
    int pdfPages(const QString& path) const
    {
        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        const int at = static_cast<int>(info.indexOf(QStringLiteral("Pages:")));
        return at < 0 ? -1 : info.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    }

    QTemporaryDir dir;
    ScriptedAlerts alerts;
    FixedClock clock;
    AppContext context;
    CommandTable commands;
    RecordingHelp help;
};

// F6 opens the address window for A4 letters; its "&Drucken" asks for the range in the print range dialog, and
// "a&lle Adressen" prints one letter for every real address into the envelope printer's PDF file.
TEST_F(PrintWindowsTest, LetterFromTheMainWindowThroughThePrintRangeDialog)
{
    MainWindow main(context, commands);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QString windowTitle;
    QString rangeTitle;
    QStringList helpSeen;
    onNextModal([&](QWidget* modal) {
        auto* window = qobject_cast<AddressWindow*>(modal);
        if (!window) {
            ADD_FAILURE() << "no address window";
            modal->close();
            return;
        }
        windowTitle = window->windowTitle();
        EXPECT_EQ(window->button(ControlId::MainAction)->text(), QStringLiteral("&Drucken"));
        onNextModal([&](QWidget* dialog) {
            auto* range = qobject_cast<PrintRangeDialog*>(dialog);
            if (!range) {
                ADD_FAILURE() << "no print range dialog";
                dialog->close();
                return;
            }
            rangeTitle = range->windowTitle();
            EXPECT_TRUE(range->rangeButton(1)->isChecked()); // "alle du&rchsuchen" to start with
            EXPECT_EQ(range->copiesField()->text(), QStringLiteral("1"));
            QTest::mouseClick(range->findChild<QPushButton*>(QStringLiteral("helpButton")), Qt::LeftButton);
            // A click on the caption "a&lle Adressen".
            QRadioButton* all = range->rangeButton(4);
            const QPoint caption(all->fontMetrics().averageCharWidth() * 4, all->height() / 2);
            QTest::mouseClick(all, Qt::LeftButton, {}, caption);
            EXPECT_TRUE(all->isChecked());
            QTest::mouseClick(range->findChild<QPushButton*>(QStringLiteral("printButton")), Qt::LeftButton);
        });
        QTest::mouseClick(window->button(ControlId::MainAction), Qt::LeftButton); // returns once the printout is done
        EXPECT_TRUE(window->isVisible()); // the window stays open after a printout
        QTest::mouseClick(window->button(ControlId::Cancel), Qt::LeftButton); // " &Abbruch "
    });
    // The window opens on the free slot 1; its blank form is not stored.
    alerts.pushAnswer(AnswerNo);
    QTest::keyClick(&main, Qt::Key_F6);

    EXPECT_TRUE(windowTitle.startsWith(QStringLiteral("A4 Brief drucken ["))) << windowTitle.toStdString();
    EXPECT_EQ(rangeTitle, QStringLiteral("Drucker-Dialog"));
    EXPECT_EQ(help.topics, QStringList{QStringLiteral("Druckerdialog")});
    EXPECT_EQ(context.settings.settingFlags[CurrentCopiesFlag], 4); // the envelope printer's copies
    ASSERT_TRUE(QFile::exists(pdfPath()));
    EXPECT_EQ(pdfPages(pdfPath()), 3);
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath(), QStringLiteral("-")});
    const qsizetype meier = text.indexOf(QStringLiteral("Meier"));
    const qsizetype schulze = text.indexOf(QStringLiteral("Schulze"));
    const qsizetype kuehn = text.indexOf(QStringLiteral("Kühn"));
    EXPECT_TRUE(meier >= 0 && meier < schulze && schulze < kuehn) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Sehr geehrte Damen und Herren,")), 3);
    EXPECT_FALSE(text.contains(QStringLiteral("gelöscht")));
    EXPECT_FALSE(main.isRunningCommand());
}

// "&Hilfe" of the print range dialog opens the help window beside it. After the dialog closes, the help window
// still takes clicks while the address window is open: its tabs and "&Schließen" work.
TEST_F(PrintWindowsTest, HelpOfThePrintRangeDialogStaysUsableAfterIt)
{
    MainWindow main(context, commands);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ScriptedAlerts helpAlerts;
    DesktopHelpViewer viewer(helpCollectionPath(QStringLiteral(KARDENO_BIN_DIR)), helpAlerts, &main);
    setHelpViewer(&viewer);
    bool helpShown = false;
    int tabAfterClick = -1;
    bool visibleAfterClose = true;
    test::whenModal<AddressWindow>([&](AddressWindow* window) {
        test::whenModal<PrintRangeDialog>([&](PrintRangeDialog* range) {
            QTest::mouseClick(range->findChild<QPushButton*>(QStringLiteral("helpButton")), Qt::LeftButton);
            helpShown = viewer.window() && viewer.window()->isVisible();
            QTest::mouseClick(range->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        });
        QTest::mouseClick(window->button(ControlId::MainAction), Qt::LeftButton); // returns when the dialog closed
        HelpWindow* help = viewer.window();
        if (help && help->isVisible()) {
            // Clicks as the window system hands them in, where a window blocked by a modal one ignores them.
            const auto clickInWindow = [help](QWidget* target, QPoint at) {
                QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, target->mapTo(help, at));
            };
            auto* tabs = help->findChild<QTabWidget*>(QStringLiteral("helpTabs"));
            QTabBar* bar = tabs->tabBar();
            const int other = tabs->currentIndex() == 0 ? 1 : 0;
            clickInWindow(bar, bar->tabRect(other).center());
            tabAfterClick = tabs->currentIndex() == other ? other : -1;
            auto* close = help->findChild<QPushButton*>(QStringLiteral("helpClose"));
            clickInWindow(close, close->rect().center());
            visibleAfterClose = help->isVisible();
        }
        QTest::mouseClick(window->button(ControlId::Cancel), Qt::LeftButton);
    });
    QTest::keyClick(&main, Qt::Key_F6);
    setHelpViewer(&help);

    EXPECT_TRUE(helpShown);
    EXPECT_GE(tabAfterClick, 0);
    EXPECT_FALSE(visibleAfterClose);
    EXPECT_FALSE(helpAlerts.anyShown());
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

// "&Serienbriefe..." (F5) and "&eigenes Formular..." ask for their file first; choosing none opens nothing.
TEST_F(PrintWindowsTest, SerialLettersAndOwnFormAskForTheirFileFirst)
{
    MainWindow main(context, commands);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    struct Case {
        int menuIndex;
        const char* title;
        QStringList filters;
    };
    const Case cases[] = {
        {MainMenuIndex::SerialLetters, "Serienbrieftext auswählen",
         {"Texte (*.TXT)", "Anleitungen (*.DOC)", "Formulare (*.FOR)", "Alle Dateien (*.*)"}},
        {MainMenuIndex::OwnForm, "Formular auswählen", {"Formulare (*.FOR)", "Alle Dateien (*.*)"}},
    };
    for (const Case& c : cases) {
        QString title;
        QStringList filters;
        QString followedBy;
        context.settings.settingFlags[CurrentCopiesFlag] = 42;
        onNextModal([&](QWidget* modal) {
            answerFileDialog(modal, QString(), &title, &filters);
            // Nothing else may open.
            QTimer::singleShot(50, [&] {
                if (QWidget* next = QApplication::activeModalWidget()) {
                    followedBy = QString::fromLatin1(next->metaObject()->className());
                    next->close();
                }
            });
        });
        if (c.menuIndex == MainMenuIndex::SerialLetters)
            QTest::keyClick(&main, Qt::Key_F5);
        else
            main.menuAction(c.menuIndex)->trigger();
        QTest::qWait(100);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(filters, c.filters);
        EXPECT_TRUE(followedBy.isEmpty()) << followedBy.toStdString();
        EXPECT_EQ(context.settings.settingFlags[CurrentCopiesFlag], 42);
    }
    // Every print command, its key and its button reach a command.
    for (int index : {29, 31, 32, 34, 35, 36, 38, 47})
        EXPECT_TRUE(commands.has(index)) << index;
    for (int key : {5, 6, 7, 8}) {
        const MainWindowKey pressed = translateMainWindowKey(Qt::Key_F1 + key - 1);
        EXPECT_TRUE(commands.has(menuIndexOfToolButton(pressed.controlId))) << key;
    }
}

// "Formulare": a form button chooses the file of its purpose; "&OK" writes the configuration, "&Abbruch" reads
// it again, "&Hilfe" asks for its help topic.
TEST_F(PrintWindowsTest, FormsDialogChoosesSavesAndDrops)
{
    const QString mine = dir.filePath(QStringLiteral("Mein_A4.FOR"));
    QFile(dir.filePath(QStringLiteral("Brief_A4.FOR"))).copy(mine);
    const QByteArray a5Before = context.settings.settingTexts[39];
    QString fileTitle;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<FormsDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "no forms dialog";
            modal->close();
            return;
        }
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Formulare"));
        EXPECT_EQ(dialog->formButton(FormSetting::LetterA4)->text(), QStringLiteral("A&4 - Brief"));
        onNextModal([&](QWidget* files) { answerFileDialog(files, mine, &fileTitle); });
        QTest::mouseClick(dialog->formButton(FormSetting::LetterA4), Qt::LeftButton);
        onNextModal([&](QWidget* files) { answerFileDialog(files, QString()); });
        QTest::mouseClick(dialog->formButton(FormSetting::LetterA5), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("helpButton")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    PlainCommandServices services(context);
    (*commands.find(MainMenuIndex::FormSettings))(services);
    EXPECT_EQ(fileTitle, QStringLiteral("Formular auswählen"));
    EXPECT_EQ(help.topics, QStringList{QStringLiteral("Formulare")});
    EXPECT_EQ(fromAnsi(context.settings.settingTexts[38]), mine);
    EXPECT_EQ(context.settings.settingTexts[39], a5Before); // no file chosen: the old form stays
    // Saved: a fresh read of the configuration file has it.
    AppContext reread;
    reread.state.programDir = dir.path();
    loadSettings(reread);
    EXPECT_EQ(fromAnsi(reread.settings.settingTexts[38]), mine);

    // A choice dropped with "&Abbruch": the file's value is back.
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<FormsDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        onNextModal([&](QWidget* files) { answerFileDialog(files, dir.filePath(QStringLiteral("Ku_Lis.FOR"))); });
        QTest::mouseClick(dialog->formButton(FormSetting::LetterA4), Qt::LeftButton);
        EXPECT_EQ(fromAnsi(context.settings.settingTexts[38]), dir.filePath(QStringLiteral("Ku_Lis.FOR")));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    });
    (*commands.find(MainMenuIndex::FormSettings))(services);
    EXPECT_EQ(fromAnsi(context.settings.settingTexts[38]), mine);
}

} // namespace
