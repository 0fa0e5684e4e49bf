/*
 * Drives the form editor without a window: a test scripts the answers and file names, runs menu
 * commands, and then looks at the text, the title, the alerts and the files on disk. The
 * controller works on a text area, and on a memory that holds the current file and outlives the
 * controller, so a later one can open the same file again. Questions take their answers from the
 * scripted alerts, and file choices come from the scripted dialogs. Both must be set before the
 * command that needs them, because the command runs to its end in one call.
 */
#include "EditorTestSupport.h"

#include "app/MenuTables.h"
#include "editor/EditorController.h"
#include "editor/EditorMenu.h"
#include "platform/ScriptedAlerts.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kardeno;
using namespace kardeno::test;

namespace {

// The window title is this text followed by the file name in brackets, without its directory; with
// no current file the brackets stay empty.
const QString Title = QStringLiteral("ZEK - Formular Editor V1.00");

// Everything one editor needs, fresh for each test, with files kept in a temporary directory of
// its own.
struct EditorFixture {
    QTemporaryDir dir;
    BufferTextArea area;
    EditorMemory memory;
    ScriptedAlerts alerts;
    ScriptedEditorDialogs dialogs;
    // Declared last because it is built from the members above: they exist before it is
    // constructed and are destroyed after it.
    EditorController editor{area, memory, &alerts, dialogs};

    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST(EditorMenuIndex, NamesTheEntriesOfTheEditorMenu)
{
    const QStringList& menu = editorMenu();
    const struct {
        int index;
        const char* text;
    } entries[] = {{EditorMenuIndex::New, "&Neu"},
                   {EditorMenuIndex::Load, "&Laden..."},
                   {EditorMenuIndex::Save, "&Speichern"},
                   {EditorMenuIndex::SaveAs, "Speichern &unter..."},
                   {EditorMenuIndex::Print, "&Drucken..."},
                   {EditorMenuIndex::End, "En&de"},
                   {EditorMenuIndex::Undo, "&Rückgängig\tStrg + Z"},
                   {EditorMenuIndex::Cut, "&Ausschneiden\tStrg + X"},
                   {EditorMenuIndex::Copy, "&Kopieren\tStrg + C"},
                   {EditorMenuIndex::Paste, "&Einfügen\tStrg + V"},
                   {EditorMenuIndex::Delete, "&Löschen"},
                   {EditorMenuIndex::Find, "&Suchen..."},
                   {EditorMenuIndex::Replace, "&Ersetzen..."},
                   {EditorMenuIndex::HelpFormLanguage, "&Formularsprache"},
                   {EditorMenuIndex::HelpOperation, "&Bedienung"},
                   {EditorMenuIndex::HelpOnHelp, "Hilfe &zu Hilfe"},
                   {EditorMenuIndex::About, "&Über..."}};
    // QStringList::value gives an empty string for an index outside the list, so a wrong index
    // fails the comparison and is printed instead of stopping the run. The captions contain
    // umlauts, hence fromUtf8.
    for (const auto& entry : entries)
        EXPECT_EQ(menu.value(entry.index), QString::fromUtf8(entry.text)) << entry.index;
}

TEST(EditorController, FirstOpeningShowsAnEmptyTextAndNoFileName)
{
    EditorFixture f;
    f.editor.open();
    EXPECT_EQ(f.area.text(), QByteArray());
    EXPECT_EQ(f.editor.windowTitle(), Title + QStringLiteral(" []"));
    EXPECT_FALSE(f.editor.modified());
}

TEST(EditorController, LoadedFileNamesTheTitleAndIsLoadedAgainNextTime)
{
    // The memory starts without a file name, so open has nothing to load here; the file comes in
    // through the load dialog below.
    EditorFixture f;
    QDir(f.dir.path()).mkdir(QStringLiteral("FORMS"));
    const QString brief = f.path("FORMS/BRIEF.FOR");
    writeBytes(brief, "Sehr geehrte Damen und Herren,\r\n");
    f.editor.open();
    f.dialogs.fileToLoad = brief;
    f.editor.menuCommand(EditorMenuIndex::Load);
    EXPECT_EQ(f.area.text(), "Sehr geehrte Damen und Herren,\r\n");
    EXPECT_EQ(f.editor.windowTitle(), Title + QStringLiteral(" [BRIEF.FOR]"));
    EXPECT_EQ(f.memory.editorFile, brief);

    // The text is unchanged since loading, so the question is message 7, and Ja leaves without a
    // save. The answer has to be queued first, as the question is asked and answered inside
    // menuCommand.
    f.alerts.pushAnswer(AnswerYes);
    f.editor.menuCommand(EditorMenuIndex::End);
    ASSERT_TRUE(f.editor.done());

    // A new area and a new controller share only the memory, alerts and dialogs with the first, so
    // the text can reach them only through the file named in the memory.
    BufferTextArea reopened;
    EditorController next(reopened, f.memory, &f.alerts, f.dialogs);
    next.open();
    EXPECT_EQ(reopened.text(), "Sehr geehrte Damen und Herren,\r\n");
    EXPECT_EQ(next.windowTitle(), Title + QStringLiteral(" [BRIEF.FOR]"));
    EXPECT_FALSE(next.modified());

    // The load dialog starts on the current file.
    next.menuCommand(EditorMenuIndex::Load);
    EXPECT_EQ(f.dialogs.loadAskedWith.last(), brief);
}

// How the text counts as modified, seen from the question "En&de" asks (message 7 or 8).
TEST(EditorController, LeavingAsksMessage8ForAChangedTextAnd7Otherwise)
{
    // Each step is one user action. The order within a case matters, because a menu command also
    // fixes whether the text counts as changed: typing and undoing gives message 7, but with a
    // Copy between the two the undo no longer helps and message 8 is asked.
    enum Step { Type, UndoTyping, Copy, Save, SaveAsCancelled, LoadCancelled, NewAnsweredNo, PasteByMenu, Replace };
    const struct {
        const char* name;
        std::vector<Step> steps;
        Message asked;
    } cases[] = {
        {"nothing typed", {}, Message::ConfirmLeaveEditor},
        {"typed", {Type}, Message::ConfirmLeaveEditorSave},
        {"typed and saved", {Type, Save}, Message::ConfirmLeaveEditor},
        {"typed after saving", {Type, Save, Type}, Message::ConfirmLeaveEditorSave},
        {"typed and taken back before any menu", {Type, UndoTyping}, Message::ConfirmLeaveEditor},
        {"changed at a menu event stays changed", {Type, Copy, UndoTyping}, Message::ConfirmLeaveEditorSave},
        {"save dialog cancelled", {Type, SaveAsCancelled}, Message::ConfirmLeaveEditor},
        {"load dialog cancelled", {Type, LoadCancelled}, Message::ConfirmLeaveEditor},
        {"new answered no", {Type, NewAnsweredNo}, Message::ConfirmLeaveEditor},
        // A change made by a menu entry itself counts like typing.
        {"pasted through the menu", {PasteByMenu}, Message::ConfirmLeaveEditorSave},
        {"replaced in the replace dialog", {Replace}, Message::ConfirmLeaveEditorSave},
        {"pasted and saved", {PasteByMenu, Save}, Message::ConfirmLeaveEditor},
    };
    // Each case gets its own fixture and a file holding "Text", so Save writes in place without a
    // dialog and no state is carried from one case to the next.
    for (const auto& c : cases) {
        EditorFixture f;
        f.memory.editorFile = f.path("BRIEF.FOR");
        writeBytes(f.memory.editorFile, "Text");
        f.editor.open();
        for (const Step step : c.steps) {
            switch (step) {
            case Type:
                f.area.type("x");
                break;
            case UndoTyping:
                f.area.undo();
                break;
            case Copy:
                f.editor.menuCommand(EditorMenuIndex::Copy);
                break;
            case Save:
                f.editor.menuCommand(EditorMenuIndex::Save);
                break;
            case SaveAsCancelled:
                // No fileToSave is set in this fixture, which the scripted dialog treats as
                // cancelled; the load dialog below works the same way with fileToLoad.
                f.editor.menuCommand(EditorMenuIndex::SaveAs);
                break;
            case LoadCancelled:
                f.editor.menuCommand(EditorMenuIndex::Load);
                break;
            case NewAnsweredNo:
                f.alerts.pushAnswer(AnswerNo);
                f.editor.menuCommand(EditorMenuIndex::New);
                break;
            case PasteByMenu:
                f.area.clipboard = "eingefügt";
                f.editor.menuCommand(EditorMenuIndex::Paste);
                break;
            case Replace:
                // Runs while the replace dialog is open, so the change happens inside the menu
                // command: "Text" becomes "Wext". The lambda holds f by reference, which is fine
                // as the command is run within the same iteration.
                f.dialogs.duringReplaceDialog = [&f] {
                    f.area.select(0, 1);
                    f.area.replaceSelection("W");
                };
                f.editor.menuCommand(EditorMenuIndex::Replace);
                break;
            }
        }
        // The New step has already shown a question. Clearing the list lets the size check below
        // count only what End asks, and makes its question entry 0.
        f.alerts.clear();
        f.alerts.pushAnswer(AnswerNo);
        f.editor.menuCommand(EditorMenuIndex::End);
        ASSERT_EQ(f.alerts.shown().size(), 1) << c.name;
        EXPECT_EQ(f.alerts.shown()[0].text, messageText(c.asked)) << c.name;
        // Message 7 offers only Ja and Nein; message 8 adds Abbruch, since there Nein already
        // means leaving without saving.
        EXPECT_EQ(f.alerts.shown()[0].buttons,
                  buttonSetCaptions(c.asked == Message::ConfirmLeaveEditor ? ButtonSet::YesNo : ButtonSet::YesNoCancel))
            << c.name;
        // Nein to message 7 keeps the editor open; Nein to message 8 leaves without saving.
        EXPECT_EQ(f.editor.done(), c.asked == Message::ConfirmLeaveEditorSave) << c.name;
    }
}

TEST(EditorController, CloseBoxAsksLikeEnde)
{
    // The same changed text is closed twice, first answered with Abbruch and then with Nein, to
    // show that a cancelled close leaves the editor usable and that the next request asks again.
    EditorFixture f;
    f.editor.open();
    f.area.type("Hallo");
    f.alerts.pushAnswer(AnswerCancel);
    f.editor.closeRequest();
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown()[0].text, messageText(Message::ConfirmLeaveEditorSave));
    EXPECT_FALSE(f.editor.done()); // Abbruch: the editor stays open

    f.alerts.pushAnswer(AnswerNo);
    f.editor.closeRequest();
    EXPECT_TRUE(f.editor.done());
}

TEST(EditorController, YesToMessage8SavesFirst)
{
    EditorFixture f;
    f.editor.open();
    f.area.type("Neuer Text");

    // Without a file: the save dialog; cancelled, the editor stays open.
    f.alerts.pushAnswer(AnswerYes);
    f.editor.closeRequest();
    // One dialog was opened, and as it returned no name nothing was saved, so the Ja did not close
    // the editor.
    EXPECT_EQ(f.dialogs.saveAskedWith.size(), 1);
    EXPECT_FALSE(f.editor.done());

    f.dialogs.fileToSave = f.path("neu.ACS");
    f.alerts.pushAnswer(AnswerYes);
    f.editor.closeRequest();
    EXPECT_TRUE(f.editor.done());
    EXPECT_EQ(readBytes(f.path("neu.ACS")), "Neuer Text");
    // The name chosen while leaving becomes the current file, so the next opening would start from
    // it.
    EXPECT_EQ(f.memory.editorFile, f.path("neu.ACS"));
}

TEST(EditorController, SaveWithoutAFileAsksForANameAndWritesExactlyTheText)
{
    EditorFixture f;
    f.editor.open();
    f.area.type("Zeile 1\r\nZeile 2");
    f.dialogs.fileToSave = f.path("Serie.ACS");
    f.editor.menuCommand(EditorMenuIndex::Save);
    // Asked exactly once, with an empty starting name because there is no current file yet.
    EXPECT_EQ(f.dialogs.saveAskedWith, QStringList{QString()});
    EXPECT_EQ(readBytes(f.path("Serie.ACS")), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(f.editor.windowTitle(), Title + QStringLiteral(" [Serie.ACS]"));

    // With a file: written in place, no dialog.
    f.area.type("\r\n");
    f.editor.menuCommand(EditorMenuIndex::Save);
    // Still 1, the count from the first save: the second one opened no dialog.
    EXPECT_EQ(f.dialogs.saveAskedWith.size(), 1);
    EXPECT_EQ(readBytes(f.path("Serie.ACS")), "Zeile 1\r\nZeile 2\r\n");

    // "Speichern unter" always asks, starting on the current file.
    f.dialogs.fileToSave = f.path("Kopie.ACS");
    f.editor.menuCommand(EditorMenuIndex::SaveAs);
    EXPECT_EQ(f.dialogs.saveAskedWith.last(), f.path("Serie.ACS"));
    EXPECT_EQ(readBytes(f.path("Kopie.ACS")), "Zeile 1\r\nZeile 2\r\n");
    // After saving under another name, the copy is the current file.
    EXPECT_EQ(f.memory.editorFile, f.path("Kopie.ACS"));
}

TEST(EditorController, NewAsksMessage9)
{
    EditorFixture f;
    f.memory.editorFile = f.path("BRIEF.FOR");
    writeBytes(f.memory.editorFile, "Brief");
    f.editor.open();

    // Nein must leave both the text and the file name as they were; the second round with Ja
    // clears both.
    f.alerts.pushAnswer(AnswerNo);
    f.editor.menuCommand(EditorMenuIndex::New);
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown()[0].text, messageText(Message::ConfirmClearText));
    EXPECT_EQ(f.alerts.shown()[0].buttons, buttonSetCaptions(ButtonSet::YesNo));
    EXPECT_EQ(f.area.text(), "Brief");
    EXPECT_EQ(f.memory.editorFile, f.path("BRIEF.FOR"));

    f.alerts.pushAnswer(AnswerYes);
    f.editor.menuCommand(EditorMenuIndex::New);
    EXPECT_EQ(f.area.text(), QByteArray());
    EXPECT_TRUE(f.memory.editorFile.isEmpty());
    EXPECT_EQ(f.editor.windowTitle(), Title + QStringLiteral(" []"));
    // New empties the editor only; the file on disk keeps its content.
    EXPECT_EQ(readBytes(f.path("BRIEF.FOR")), "Brief");
}

TEST(EditorController, ALongFileIsReportedWithMessage6AndCut)
{
    EditorFixture f;
    // The text is TextLoadLimit + 4 bytes long, with the line break placed so that it ends exactly
    // at the limit. The cut therefore falls right behind "\r\n", and "rest" is what gets lost.
    const QByteArray big = QByteArray(TextLoadLimit - 2, 'a') + "\r\nrest";
    writeBytes(f.path("gross.TXT"), big);
    // Exactly TextLoadLimit bytes: the limit itself still fits and must load without an alert.
    writeBytes(f.path("passt.TXT"), big.left(TextLoadLimit));
    f.editor.open();

    f.dialogs.fileToLoad = f.path("passt.TXT");
    f.editor.menuCommand(EditorMenuIndex::Load);
    EXPECT_FALSE(f.alerts.anyShown());

    f.dialogs.fileToLoad = f.path("gross.TXT");
    f.editor.menuCommand(EditorMenuIndex::Load);
    // The fitting file showed nothing, so the single alert belongs to the long one.
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown()[0].text, messageText(Message::TextTooLarge));
    EXPECT_EQ(f.alerts.shown()[0].buttons, buttonSetCaptions(ButtonSet::Cancel));
    EXPECT_EQ(f.area.text(), big.left(TextLoadLimit));
    EXPECT_TRUE(f.area.text().endsWith("\r\n"));

    // The cut text is what a save writes.
    f.editor.menuCommand(EditorMenuIndex::Save);
    EXPECT_EQ(readBytes(f.path("gross.TXT")), big.left(TextLoadLimit));
}

TEST(EditorController, LoadingAFileThatIsGoneLeavesTheText)
{
    EditorFixture f;
    f.editor.open();
    f.area.type("bleibt");
    // This file is never created. A missing file is no error here: there is no alert and the text
    // stays, yet the name becomes the current file, unlike in the next test.
    f.dialogs.fileToLoad = f.path("weg.FOR");
    f.editor.menuCommand(EditorMenuIndex::Load);
    EXPECT_EQ(f.area.text(), "bleibt");
    EXPECT_FALSE(f.alerts.anyShown());
    EXPECT_EQ(f.memory.editorFile, f.path("weg.FOR"));
}

TEST(EditorController, AFileThatCannotBeReadIsReportedAndDoesNotBecomeTheCurrentFile)
{
    EditorFixture f;
    f.memory.editorFile = f.path("BRIEF.FOR");
    writeBytes(f.memory.editorFile, "Brief");
    f.editor.open();
    // On Linux this file exists and can be opened, but reading from its start fails because
    // nothing is mapped at address 0. That reaches the read error, which a missing file would not.
    f.dialogs.fileToLoad = QStringLiteral("/proc/self/mem");
    f.editor.menuCommand(EditorMenuIndex::Load);
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_TRUE(f.alerts.shown()[0].text.contains(QStringLiteral("/proc/self/mem")));
    EXPECT_EQ(f.area.text(), "Brief");
    // The file loaded before stays current, so its name still matches the text in the editor.
    EXPECT_EQ(f.memory.editorFile, f.path("BRIEF.FOR"));
}

TEST(EditorController, AFailedSaveIsReportedAndTheTextStaysChanged)
{
    EditorFixture f;
    f.memory.editorFile = f.path("BRIEF.FOR");
    writeBytes(f.memory.editorFile, "alt");
    f.editor.open();
    f.area.type(QByteArray(5000, 'n'));
    {
        // The text is 5000 typed bytes plus the 3 of "alt", well over the 1000 allowed, so the
        // write fails partway. The block keeps the limit away from the checks after it.
        FileSizeLimit limit(1000);
        f.editor.menuCommand(EditorMenuIndex::Save);
        ASSERT_EQ(f.alerts.shown().size(), 1);
        EXPECT_TRUE(f.alerts.shown()[0].text.startsWith(QStringLiteral("ACHTUNG: Sehr wichtig!")));
        EXPECT_TRUE(f.alerts.shown()[0].text.contains(f.path("BRIEF.FOR")));
        // A failed save must not count as saved, or leaving would ask message 7 and the text could
        // be lost without a warning.
        EXPECT_TRUE(f.editor.modified());

        // Ja to message 8: the save fails again and the editor stays open with the text.
        f.alerts.clear();
        f.alerts.pushAnswer(AnswerYes);
        f.editor.menuCommand(EditorMenuIndex::End);
        // Entry 0 is the question; the report of the failed save can only come after it.
        EXPECT_EQ(f.alerts.shown()[0].text, messageText(Message::ConfirmLeaveEditorSave));
        EXPECT_FALSE(f.editor.done());
    }
    // The old content survives the failed write whole, neither emptied nor cut off at the limit.
    EXPECT_EQ(readBytes(f.path("BRIEF.FOR")), "alt");
    EXPECT_EQ(f.area.text().size(), 5003);
}

TEST(EditorController, EditEntriesFollowTheSelectionAndTheUndoState)
{
    // Undo depends on there being a change to take back, the selection commands on a selection
    // that is not empty; typing alone enables only the first.
    EditorFixture f;
    f.editor.open();
    EXPECT_FALSE(f.editor.undoEnabled());
    EXPECT_FALSE(f.editor.selectionCommandsEnabled());
    f.area.type("Text");
    EXPECT_TRUE(f.editor.undoEnabled());
    EXPECT_FALSE(f.editor.selectionCommandsEnabled());
    f.area.select(0, 2);
    EXPECT_TRUE(f.editor.selectionCommandsEnabled());

    // Cut moves "Te" to the clipboard and leaves the cursor at the start, so two pastes put "Te"
    // twice before "xt" and give "TeText".
    f.editor.menuCommand(EditorMenuIndex::Cut);
    EXPECT_EQ(f.area.text(), "xt");
    f.editor.menuCommand(EditorMenuIndex::Paste);
    f.editor.menuCommand(EditorMenuIndex::Paste);
    EXPECT_EQ(f.area.text(), "TeText");
    f.area.select(0, 2);
    f.editor.menuCommand(EditorMenuIndex::Delete);
    EXPECT_EQ(f.area.text(), "Text");
    // Takes back only the last change, the deletion, and not the pastes before it.
    f.editor.menuCommand(EditorMenuIndex::Undo);
    EXPECT_EQ(f.area.text(), "TeText");
}

TEST(EditorController, MenuEntriesReachDialogsHelpAndPrinting)
{
    EditorFixture f;
    // It is not handed to the controller, yet it records the help calls, so it has to exist before
    // the help entries are used.
    RecordingHelp help;
    f.editor.open();
    f.area.type("{KUNDEN.NAME}");
    f.editor.menuCommand(EditorMenuIndex::Print);
    f.editor.menuCommand(EditorMenuIndex::Find);
    f.editor.menuCommand(EditorMenuIndex::Replace);
    f.editor.menuCommand(EditorMenuIndex::About);
    // Printing gets the text as typed, with the field in braces not replaced by any data.
    EXPECT_EQ(f.dialogs.printed, std::vector<QByteArray>{"{KUNDEN.NAME}"});
    EXPECT_EQ(f.dialogs.findRuns, 1);
    EXPECT_EQ(f.dialogs.replaceRuns, 1);
    EXPECT_EQ(f.dialogs.aboutShown, 1);
    EXPECT_TRUE(help.calls.isEmpty());
    f.editor.leave();
    EXPECT_TRUE(help.calls.isEmpty()); // no help was opened: nothing to close

    f.editor.menuCommand(EditorMenuIndex::HelpFormLanguage);
    f.editor.menuCommand(EditorMenuIndex::HelpOperation);
    f.editor.menuCommand(EditorMenuIndex::HelpOnHelp);
    f.editor.leave();
    // Each topic entry opens its own topic, while help on help is a separate call without one.
    // However many were opened, leave closes help once, as the last call.
    EXPECT_EQ(help.calls, (QStringList{QStringLiteral("topic:Formularsprache"), QStringLiteral("topic:Formulareditor"),
                                       QStringLiteral("help on help"), QStringLiteral("close")}));
}

} // namespace
