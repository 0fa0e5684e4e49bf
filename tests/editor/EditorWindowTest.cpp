/*
 * Drives the real editor window with keys, mouse clicks and menu actions, and checks text, title,
 * files and the questions asked. A test sets up WindowFixture, queues the answers to the alerts in
 * the order the questions will come, and passes a script to runEditor, which calls it from inside
 * the window's modal loop. A dialog opened by the script blocks it until closed, so
 * whenDialogOpens or answerFileDialog must be called before the step that opens the dialog. The
 * fixture outlives the window and carries what is checked after the run.
 */
#include "EditorTestSupport.h"
#include "../FileDialogs.h"
#include "../ModalWindows.h"

#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "editor/EditorMenu.h"
#include "editor/ui/EditorCommands.h"
#include "editor/ui/EditorTextEdit.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/SearchDialogs.h"
#include "platform/Beep.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kardeno;
using namespace kardeno::test;

namespace {

// Widgets need an existing QApplication, so WindowFixture calls this before a window is made;
// later calls return the same object. QApplication keeps a reference to argc and uses argv for its
// whole life, which is why both are static.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "test_editor_ui";
    static char* argv[] = {name, nullptr};
    // Left alive to the end of the process: Qt's own globals are gone before static destructors run.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

const QString Title = QStringLiteral("ZEK - Formular Editor V1.00");

struct WindowFixture {
    QTemporaryDir dir;
    ScriptedAlerts alerts;
    AppContext context;
    // Holds the file name and the last search text beyond the life of a window. Setting editorFile
    // beforehand makes the window open with that file.
    EditorMemory memory;
    std::vector<QByteArray> printed;
    int beeps = 0;

    WindowFixture()
    {
        application();
        context.state.programDir = dir.path();
        context.alerts = &alerts;
        setBeepHandler([this] { ++beeps; });
    }
    // The handler captures this, so it must be taken out before the fixture is gone.
    ~WindowFixture() { setBeepHandler(nullptr); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Stands in for printing: the text lands in printed, so the fixture has to outlive the window
    // that is given this function.
    EditorWindow::TextPrinter printer()
    {
        return [this](const QByteArray& text, QWidget*) { printed.push_back(text); };
    }

    // Runs the editor; script acts once its loop runs. Whatever the script leaves open is closed without a
    // question, so that a failing script cannot hang the test.
    void runEditor(const std::function<void(EditorWindow&)>& script)
    {
        EditorWindow window(context, memory, printer());
        // The timer is set before run() is entered and fires inside its loop. With window as its
        // context object, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, &window, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), &window);
            // Menu keys reach only the active window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            script(window);
            // done() ends the dialog directly, while close() would ask and use up an answer from
            // the queue.
            if (window.isVisible())
                window.done(QDialog::Rejected);
        });
        window.run();
    }
};

// Acts on the next modal dialog of type Dialog once it runs. A dialog that does not come fails the test and closes
// the windows instead of leaving them waiting; a dialog the act leaves open is cancelled.
template <typename Dialog> void whenDialogOpens(const std::function<void(Dialog&)>& act)
{
    // act is copied into the handler, since this function returns before the dialog opens. What
    // act itself captures by reference must still exist then.
    test::whenModal<Dialog>([act](Dialog* dialog) {
        // Keys go to the dialog once it is active and holds the focus.
        EXPECT_TRUE(QTest::qWaitFor([dialog] {
            return dialog->isActiveWindow() && QApplication::focusWidget() &&
                   QApplication::focusWidget()->window() == dialog;
        }));
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Opens a menu of the menu bar with Alt and its letter, then chooses the entry by its letter.
void chooseFromMenu(EditorWindow& window, Qt::Key menuKey, Qt::Key entryKey)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.textArea(), menuKey, Qt::AltModifier);
    // An open menu is a popup window of its own; the second key has to go there and not to the
    // text area.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "the menu did not open";
    QTest::keyClick(popup, entryKey);
}

// The file types as the dialog lists them for the user.
QStringList shownFileTypes(QFileDialog& dialog)
{
    QStringList shown;
    // fileTypeCombo is an object name inside Qt's own file dialog. Where no such child is found,
    // the list stays empty.
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
    }
    return shown;
}

// The names the dialog lists in its folder under the file type chosen.
QStringList listedFiles(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!list || !list->model())
        return {};
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
        names << list->model()->index(row, 0, list->rootIndex()).data().toString();
    // Sorting makes the result independent of the dialog's order. QString compares by character
    // code, so capitals come before small letters: RECHNUNG.FOR before brief.for. Expected lists
    // must follow this order.
    names.sort();
    return names;
}

// seen is a dialog that is not shown; it serves as a record of the real one, which is finished by
// the time the test checks it. It must live until the dialog is answered. An empty path cancels
// the dialog.
void answerFileDialog(const QString& path, QFileDialog* seen = nullptr)
{
    whenDialogOpens<QFileDialog>([path, seen](QFileDialog& dialog) {
        if (seen) {
            seen->setWindowTitle(dialog.windowTitle());
            // Takes what the list of types displays, which need not be the same text as the
            // dialog's nameFilters().
            seen->setNameFilters(shownFileTypes(dialog));
            seen->setDefaultSuffix(dialog.defaultSuffix());
            seen->setFileMode(dialog.fileMode());
            seen->setAcceptMode(dialog.acceptMode());
        }
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        test::chooseInFileDialog(&dialog, path);
    });
}

// Lists the menus from left to right, each title followed by its entries, with "-" for a
// separator. Each title in the bar must have a menu, since its entries are read without a check.
QStringList menuTexts(const EditorWindow& window)
{
    QStringList texts;
    const auto* bar = window.findChild<QMenuBar*>(QStringLiteral("editorMenu"));
    for (QAction* title : bar->actions()) {
        texts << title->text();
        for (QAction* entry : title->menu()->actions())
            texts << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    }
    return texts;
}

TEST(EditorWindow, OpensMaximisedWithTheEditorMenuAndAnEmptyText)
{
    WindowFixture f;
    f.runEditor([](EditorWindow& window) {
        EXPECT_EQ(window.windowTitle(), Title + QStringLiteral(" []"));
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(window.textArea()->toPlainText().isEmpty());
        EXPECT_TRUE(window.textArea()->hasFocus());
        EXPECT_EQ(window.textArea()->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_TRUE(window.textArea()->font().fixedPitch());

        QStringList expected;
        // Empty strings in editorMenu() have no counterpart in the menu bar, so they are left out
        // before comparing.
        for (const QString& entry : editorMenu())
            if (!entry.isEmpty())
                expected << entry;
        EXPECT_EQ(menuTexts(window), expected);
        EXPECT_EQ(window.closeEntry()->text(), QStringLiteral("Sch&ließe ") + Title);
    });
}

TEST(EditorWindow, TypesFindsReplacesAndSavesThroughTheRealWindow)
{
    WindowFixture f;
    f.memory.editorFile = f.path("BRIEF.FOR");
    writeBytes(f.memory.editorFile, "Name Name\r\n{KUNDEN.NAME}");
    f.alerts.pushAnswer(AnswerYes); // message 7 after saving
    f.runEditor([&](EditorWindow& window) {
        EditorTextEdit* text = window.textArea();
        EXPECT_EQ(window.windowTitle(), Title + QStringLiteral(" [BRIEF.FOR]"));

        // Type a line at the end.
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, "aXa");
        EXPECT_EQ(text->text(), "Name Name\r\n{KUNDEN.NAME}\r\naXa");

        // Find "name" from the start, without and with the case check box.
        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        whenDialogOpens<FindDialog>([](FindDialog& find) {
            EXPECT_EQ(find.windowTitle(), QStringLiteral("Suchen"));
            EXPECT_TRUE(find.searchField()->hasFocus());
            EXPECT_TRUE(find.downwardButton()->isChecked());
            EXPECT_FALSE(find.matchCaseBox()->isChecked());
            QTest::keyClicks(find.searchField(), "name");
            QTest::keyClick(find.searchField(), Qt::Key_Return);
        });
        chooseFromMenu(window, Qt::Key_S, Qt::Key_S);
        EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("Name"));
        EXPECT_EQ(text->selectionStart(), 0);
        EXPECT_EQ(text->selectionEnd(), 4);

        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        whenDialogOpens<FindDialog>([](FindDialog& find) {
            EXPECT_EQ(find.searchField()->text(), QStringLiteral("name"));
            QTest::mouseClick(find.matchCaseBox(), Qt::LeftButton);
            QTest::mouseClick(find.searchButton(), Qt::LeftButton);
        });
        chooseFromMenu(window, Qt::Key_S, Qt::Key_S);
        // With case respected, "name" occurs nowhere in the text, which has "Name" and "NAME", so
        // nothing is selected.
        EXPECT_FALSE(text->textCursor().hasSelection());

        // Replace X by YY in aXa, then once more: a beep.
        whenDialogOpens<ReplaceDialog>([&f, text](ReplaceDialog& replace) {
            EXPECT_EQ(replace.windowTitle(), QStringLiteral("Ersetzen"));
            EXPECT_EQ(replace.searchField()->text(), QStringLiteral("name")); // shared with the find dialog
            EXPECT_FALSE(replace.matchCaseBox()->isChecked()); // case and direction start afresh
            EXPECT_TRUE(replace.downwardButton()->isChecked());
            replace.searchField()->selectAll();
            QTest::keyClicks(replace.searchField(), "X");
            QTest::keyClick(replace.searchField(), Qt::Key_Tab);
            EXPECT_TRUE(replace.replaceField()->hasFocus());
            QTest::keyClicks(replace.replaceField(), "YY");
            // "&Suchen" by its access key; a button pressed that way clicks a moment later.
            QTest::keyClick(replace.replaceField(), Qt::Key_S, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([text] { return text->textCursor().hasSelection(); }));
            EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("X"));
            QTest::keyClick(replace.replaceField(), Qt::Key_Return); // "&Ersetzen" is the default button
            EXPECT_EQ(f.beeps, 0);
            // The X is already replaced and the text has no other, so the second press finds
            // nothing to replace.
            QTest::mouseClick(replace.replaceButton(), Qt::LeftButton);
            EXPECT_EQ(f.beeps, 1);
            QTest::mouseClick(replace.cancelButton(), Qt::LeftButton);
        });
        chooseFromMenu(window, Qt::Key_S, Qt::Key_E);
        EXPECT_EQ(text->text(), "Name Name\r\n{KUNDEN.NAME}\r\naYYa");
        EXPECT_TRUE(window.controller().modified()); // the replacement counts as a change
        // The caret stands at the start of the replacement, nothing selected.
        EXPECT_FALSE(text->textCursor().hasSelection());
        // "Name Name" takes 9 bytes, CR LF 2, "{KUNDEN.NAME}" 13 and CR LF 2, together 26. The "a"
        // is byte 26, so the replacement starts at 27.
        EXPECT_EQ(text->selectionStart(), 27);

        // Save and leave: message 7, the text is unchanged since saving.
        chooseFromMenu(window, Qt::Key_D, Qt::Key_S);
        EXPECT_EQ(readBytes(f.path("BRIEF.FOR")), "Name Name\r\n{KUNDEN.NAME}\r\naYYa");
        window.menuAction(EditorMenuIndex::End)->trigger();
        EXPECT_FALSE(window.isVisible());
    });
    // One alert in all: leaving a saved text asks for confirmation but not about saving.
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown()[0].text, messageText(Message::ConfirmLeaveEditor));
}

TEST(EditorWindow, SavedFilesAreByteExact)
{
    // A Qt text document knows one kind of paragraph break. The kind of each line end must
    // therefore be kept beside the document, or the mixed case would come back with uniform line
    // ends.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"CR LF", "{SCHRIFT.BIG}Brief\r\nZeile 2\r\n\r\nEnde\r\n"},
        {"LF", "eins\nzwei\n"},
        {"mixed", "a\r\nb\nc\rd\r\r\n\n\re"},
        {"all byte values", allByteValues()},
        {"no line end at the end", "letzte Zeile"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        // A new fixture gives each case an empty folder, an empty alert queue and a fresh memory.
        WindowFixture f;
        f.memory.editorFile = f.path("text.TXT");
        writeBytes(f.memory.editorFile, c.bytes);
        writeBytes(f.path("unchanged.TXT"), c.bytes);
        f.runEditor([&](EditorWindow& window) {
            EXPECT_EQ(window.textArea()->text(), c.bytes) << c.name;
            // The text is saved without an edit, so a difference in the bytes can come only from
            // loading or saving.
            window.menuAction(EditorMenuIndex::Save)->trigger();
        });
        EXPECT_EQ(readBytes(f.path("text.TXT")), c.bytes) << c.name;
    }
}

TEST(EditorWindow, PositionsCountCrLfAsTwoCharacters)
{
    WindowFixture f;
    f.memory.editorFile = f.path("mixed.TXT");
    writeBytes(f.memory.editorFile, "ab\r\ncd\nef\r\ngh");
    f.runEditor([&](EditorWindow& window) {
        EditorTextEdit* text = window.textArea();
        // The text has 13 bytes, with CR LF at 2 and 9 and LF at 6. A line end is one position in
        // the document, so each CR LF passed takes one off: byte 11 has two of them before it and
        // is position 9. Bytes 3 and 10 lie inside a CR LF and are not tested, having no position
        // of their own.
        const struct {
            qsizetype byte;
            int document;
        } positions[] = {{0, 0}, {2, 2}, {4, 3}, {6, 5}, {7, 6}, {9, 8}, {11, 9}, {13, 11}};
        for (const auto& p : positions) {
            EXPECT_EQ(text->documentPosition(p.byte), p.document) << p.byte;
            EXPECT_EQ(text->bytePosition(p.document), p.byte) << p.byte;
        }
        text->select(11, 13);
        EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("gh"));
        EXPECT_EQ(text->selectionStart(), 11);
        EXPECT_EQ(text->selectionEnd(), 13);
    });
}

TEST(EditorWindow, NewLinesTakeTheLineEndOfTheirLine)
{
    WindowFixture f;
    f.memory.editorFile = f.path("unix.TXT");
    writeBytes(f.memory.editorFile, "eins\nzwei");
    f.runEditor([&](EditorWindow& window) {
        EditorTextEdit* text = window.textArea();
        QTest::keyClick(text, Qt::Key_End);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, "neu");
        // By default Shift+Return makes QPlainTextEdit insert a soft break within the paragraph.
        // Here it must start a real line with a line end of its own.
        QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
        QApplication::clipboard()->setText(QStringLiteral("x\ny"));
        window.menuAction(EditorMenuIndex::Paste)->trigger();
        // The LF comes from the line the caret was in; CR LF, which a text without line ends gets,
        // would mix the two kinds here.
        EXPECT_EQ(text->text(), "eins\nneu\nx\ny\nzwei");
        // Undo takes the lines back with their line ends.
        window.menuAction(EditorMenuIndex::Undo)->trigger();
        // The first undo took back the paste; this one takes back the line break from
        // Shift+Return, and "neu" stays.
        window.menuAction(EditorMenuIndex::Undo)->trigger();
        EXPECT_EQ(text->text(), "eins\nneu\nzwei");
    });
}

TEST(EditorWindow, EditEntriesAreGreyedWithoutASelection)
{
    WindowFixture f;
    f.runEditor([&](EditorWindow& window) {
        const auto enabled = [&window](int index) { return window.menuAction(index)->isEnabled(); };
        EXPECT_FALSE(enabled(EditorMenuIndex::Undo));
        EXPECT_FALSE(enabled(EditorMenuIndex::Cut));
        EXPECT_FALSE(enabled(EditorMenuIndex::Copy));
        EXPECT_FALSE(enabled(EditorMenuIndex::Delete));
        // Paste is expected to be enabled although this test puts nothing on the clipboard.
        EXPECT_TRUE(enabled(EditorMenuIndex::Paste));

        QTest::keyClicks(window.textArea(), "Text");
        EXPECT_TRUE(enabled(EditorMenuIndex::Undo));
        EXPECT_FALSE(enabled(EditorMenuIndex::Cut));
        QTest::keyClick(window.textArea(), Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_TRUE(enabled(EditorMenuIndex::Cut));
        EXPECT_TRUE(enabled(EditorMenuIndex::Copy));
        EXPECT_TRUE(enabled(EditorMenuIndex::Delete));

        window.menuAction(EditorMenuIndex::Delete)->trigger();
        EXPECT_EQ(window.textArea()->text(), "Tex");
        EXPECT_FALSE(enabled(EditorMenuIndex::Delete));
        EXPECT_TRUE(enabled(EditorMenuIndex::Paste));
    });
}

TEST(EditorWindow, CloseBoxAsksAndEscDoesNotClose)
{
    WindowFixture f;
    // The same answer has opposite effects: No to the first question keeps the editor open, No to
    // the second closes it and drops the text. An untouched text brings message 7, a changed one
    // message 8, so the answers must be queued in this order.
    f.alerts.pushAnswer(AnswerNo); // message 7: stay
    f.alerts.pushAnswer(AnswerNo); // message 8: leave without saving
    f.runEditor([&](EditorWindow& window) {
        // Esc rejects a plain QDialog, which would lose the text without a question.
        QTest::keyClick(window.textArea(), Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(f.alerts.anyShown());

        window.close();
        EXPECT_TRUE(window.isVisible());
        QTest::keyClicks(window.textArea(), "getippt");
        window.close();
        EXPECT_FALSE(window.isVisible());
    });
    ASSERT_EQ(f.alerts.shown().size(), 2);
    EXPECT_EQ(f.alerts.shown()[0].text, messageText(Message::ConfirmLeaveEditor));
    EXPECT_EQ(f.alerts.shown()[1].text, messageText(Message::ConfirmLeaveEditorSave));
}

TEST(EditorWindow, SystemMenuCloseEntryAsksLikeTheCloseBox)
{
    WindowFixture f;
    f.alerts.pushAnswer(AnswerYes);
    f.runEditor([&](EditorWindow& window) {
        QTest::keyClick(window.textArea(), Qt::Key_Space, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), window.systemMenu());
        // The space of Alt+Space must open the menu and not end up in the text.
        EXPECT_EQ(window.textArea()->text(), QByteArray());
        // The entry is triggered directly and not chosen in the popup, so the popup has to be put
        // away by hand.
        window.systemMenu()->close();
        window.closeEntry()->trigger();
        EXPECT_FALSE(window.isVisible());
    });
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown()[0].text, messageText(Message::ConfirmLeaveEditor));
}

TEST(EditorWindow, FileDialogsHaveTheirTitlesFiltersAndExtension)
{
    WindowFixture f;
    const QStringList filters{QStringLiteral("Formulare (*.FOR)"), QStringLiteral("Texte (*.TXT)"),
                              QStringLiteral("Anleitungen (*.DOC)"), QStringLiteral("Export (*.EXP)"),
                              QStringLiteral("alle Dateien (*.*)")};
    writeBytes(f.path("brief.for"), "Brief\r\n");
    f.runEditor([&](EditorWindow& window) {
        QTest::keyClicks(window.textArea(), "Serienbrief");
        QFileDialog saveSeen;
        answerFileDialog(f.path("serie"), &saveSeen);
        window.menuAction(EditorMenuIndex::Save)->trigger();
        EXPECT_EQ(saveSeen.windowTitle(), QStringLiteral("Text speichern"));
        EXPECT_EQ(saveSeen.nameFilters(), filters);
        // ACS is added to a name without an extension, although no file type in the list has it:
        // "serie" is saved as serie.ACS.
        EXPECT_EQ(saveSeen.defaultSuffix(), QStringLiteral("ACS"));
        EXPECT_EQ(saveSeen.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(readBytes(f.path("serie.ACS")), "Serienbrief");
        EXPECT_EQ(window.windowTitle(), Title + QStringLiteral(" [serie.ACS]"));

        QFileDialog loadSeen;
        answerFileDialog(f.path("brief.for"), &loadSeen);
        window.menuAction(EditorMenuIndex::Load)->trigger();
        EXPECT_EQ(loadSeen.windowTitle(), QStringLiteral("Text laden"));
        EXPECT_EQ(loadSeen.nameFilters(), filters);
        EXPECT_EQ(loadSeen.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(window.textArea()->text(), "Brief\r\n");
        EXPECT_EQ(window.windowTitle(), Title + QStringLiteral(" [brief.for]"));
        // Loading must leave no undo history; otherwise undo would bring back the previous text
        // under the name of the new file.
        EXPECT_FALSE(window.textArea()->document()->isUndoAvailable());

        // The empty path cancels Save As, which must leave the title and the remembered file name
        // alone.
        answerFileDialog(QString());
        window.menuAction(EditorMenuIndex::SaveAs)->trigger();
        EXPECT_EQ(window.windowTitle(), Title + QStringLiteral(" [brief.for]"));
    });
    EXPECT_EQ(f.memory.editorFile, f.path("brief.for"));
}

// The file types of "&Laden..." list the files a user expects: a form written in small letters among the forms,
// and a file without a dot among "alle Dateien".
TEST(EditorWindow, FileTypesListTheirFilesWhateverTheCaseAndDots)
{
    WindowFixture f;
    for (const char* name : {"brief.for", "RECHNUNG.FOR", "LIESMICH", "notiz.txt", "Brief.Txt"})
        writeBytes(f.path(QString::fromLatin1(name)), "x");
    struct Case {
        const char* type;
        QStringList listed;
    };
    const std::vector<Case> cases = {
        {"Formulare (*.FOR)", {"RECHNUNG.FOR", "brief.for"}},
        {"Texte (*.TXT)", {"Brief.Txt", "notiz.txt"}},
        {"alle Dateien (*.*)", {"Brief.Txt", "LIESMICH", "RECHNUNG.FOR", "brief.for", "notiz.txt"}},
    };
    std::vector<QStringList> listed;
    f.runEditor([&](EditorWindow& window) {
        whenDialogOpens<QFileDialog>([&](QFileDialog& dialog) {
            dialog.setDirectory(f.dir.path());
            for (const Case& c : cases) {
                // The type as the user picks it from the list of file types.
                const qsizetype shown = shownFileTypes(dialog).indexOf(QString::fromLatin1(c.type));
                ASSERT_GE(shown, 0) << c.type;
                dialog.selectNameFilter(dialog.nameFilters().at(shown));
                // The dialog reads the folder and filters it while its loop runs.
                (void)QTest::qWaitFor([&] { return listedFiles(dialog) == c.listed; }, 3000);
                // The result of the wait is not needed: the names are stored as they stand, and
                // the comparison after the run reports a difference.
                listed.push_back(listedFiles(dialog));
            }
            dialog.reject();
        });
        window.menuAction(EditorMenuIndex::Load)->trigger();
    });
    // If a type was not found, the script stopped early and listed is shorter; going on would read
    // past its end.
    ASSERT_EQ(listed.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(listed[i].join(QLatin1Char('|')).toStdString(), cases[i].listed.join(QLatin1Char('|')).toStdString())
            << cases[i].type;
}

TEST(EditorWindow, PrintHandsTheTextToThePrinter)
{
    WindowFixture f;
    f.runEditor([&](EditorWindow& window) {
        QTest::keyClicks(window.textArea(), "{LINIE:0,0,10,0}Text");
        window.menuAction(EditorMenuIndex::Print)->trigger();
    });
    // The command {LINIE:0,0,10,0} is handed over as typed; the window neither removes it nor
    // carries it out.
    EXPECT_EQ(f.printed, std::vector<QByteArray>{"{LINIE:0,0,10,0}Text"});
}

TEST(EditorWindow, BackwardSearchAtTheCaretAndAtTheStart)
{
    WindowFixture f;
    f.memory.editorFile = f.path("t.TXT");
    writeBytes(f.memory.editorFile, "abc\r\nName x");
    f.runEditor([&](EditorWindow& window) {
        EditorTextEdit* text = window.textArea();
        const auto findBackward = [&](qsizetype caret) {
            text->select(caret, caret);
            whenDialogOpens<FindDialog>([](FindDialog& find) {
                find.searchField()->setText(QStringLiteral("Name"));
                QTest::mouseClick(find.upwardButton(), Qt::LeftButton);
                QTest::mouseClick(find.searchButton(), Qt::LeftButton);
            });
            window.menuAction(EditorMenuIndex::Find)->trigger();
        };
        findBackward(9); // directly behind "Name"
        // "abc" and CR LF take bytes 0 to 4, so "Name" runs from 5 to 9. A match that ends right
        // at the caret counts as lying before it.
        EXPECT_EQ(text->selectionStart(), 5);
        EXPECT_EQ(text->selectionEnd(), 9);
        findBackward(0);
        // Nothing lies before the start, and the search does not go on from the end of the text,
        // so the caret stays where it was.
        EXPECT_EQ(text->selectionStart(), 0);
        EXPECT_EQ(text->selectionEnd(), 0);
    });
    EXPECT_EQ(f.memory.lastSearchText, "Name");
}

TEST(EditorWindow, HelpOpensTheTopicsAndClosesWhatItOpened)
{
    WindowFixture f;
    // Declared outside the script so that it is still installed when the editor closes its help on
    // leaving.
    RecordingHelp help;
    f.runEditor([&](EditorWindow& window) {
        whenDialogOpens<FindDialog>([](FindDialog& find) {
            QTest::mouseClick(find.helpButton(), Qt::LeftButton);
            EXPECT_TRUE(find.isVisible()); // the dialog stays open
            QTest::mouseClick(find.cancelButton(), Qt::LeftButton);
        });
        window.menuAction(EditorMenuIndex::Find)->trigger();
        whenDialogOpens<ReplaceDialog>([](ReplaceDialog& replace) {
            QTest::mouseClick(replace.helpButton(), Qt::LeftButton);
            QTest::mouseClick(replace.cancelButton(), Qt::LeftButton);
        });
        window.menuAction(EditorMenuIndex::Replace)->trigger();
        // This dialog asks for no help, so closing it must not send a close either; the four calls
        // expected below come from the two dialogs before it.
        whenDialogOpens<FindDialog>([](FindDialog& find) { find.reject(); });
        window.menuAction(EditorMenuIndex::Find)->trigger();
        EXPECT_EQ(help.calls, (QStringList{QStringLiteral("topic:Dia_Suchen"), QStringLiteral("close"),
                                           QStringLiteral("topic:Dia_Ersetzen"), QStringLiteral("close")}));
        // Emptied so that the check after the run sees just the help opened by the editor window
        // itself.
        help.calls.clear();
        window.menuAction(EditorMenuIndex::HelpOperation)->trigger();
    });
    // The editor closes the help it opened when it is left.
    EXPECT_EQ(help.calls, (QStringList{QStringLiteral("topic:Formulareditor"), QStringLiteral("close")}));
}

TEST(EditorCommand, FormEditorEntryOpensTheEditorAndKeepsTheFile)
{
    WindowFixture f;
    CommandTable table;
    registerEditorCommands(table);
    ASSERT_TRUE(table.has(MainMenuIndex::FormEditor));
    EditorMemory memory;
    memory.editorFile = f.path("BRIEF.FOR");
    writeBytes(memory.editorFile, "Brief");
    // End brings the question about leaving, and Yes lets the window close, which runFormEditor
    // waits for.
    f.alerts.pushAnswer(AnswerYes);
    QString title;
    // runFormEditor makes the window itself and returns after it is closed, so the title has to be
    // copied while the window is open.
    test::whenModal<EditorWindow>([&](EditorWindow* window) {
        title = window->windowTitle();
        window->menuAction(EditorMenuIndex::End)->trigger();
    });
    runFormEditor(f.context, memory, nullptr);
    EXPECT_EQ(title, Title + QStringLiteral(" [BRIEF.FOR]"));
    EXPECT_EQ(memory.editorFile, f.path("BRIEF.FOR"));
}

} // namespace
