/*
 * Decides what the form editor does with its text, its current file and the wish to leave, while
 * the text area, the dialogs and the message boxes are reached through interfaces. Changes are not
 * tracked while typing: each menu command or close request first compares the area with
 * m_savedText and sets m_modified. The current file name lives in EditorMemory and so outlasts the
 * controller. Leaving only sets m_done, for the window to query; open() has to come first, as it
 * takes the text to compare with.
 */
#include "editor/EditorController.h"

#include "editor/EditorFile.h"
#include "editor/EditorMenu.h"
#include "platform/Alerts.h"
#include "platform/Help.h"
#include "settings/AppState.h"

namespace kardeno {

EditorController::EditorController(EditorTextArea& area, EditorMemory& memory, AlertPresenter* alerts,
                                   EditorDialogs& dialogs)
    : m_area(area), m_memory(memory), m_alerts(alerts), m_dialogs(dialogs)
{
}

void EditorController::open()
{
    if (!m_memory.editorFile.trimmed().isEmpty())
        loadText(m_memory.editorFile);
    // Taken after loading, so that the loaded text itself does not count as a change.
    m_savedText = m_area.text();
    m_modified = false;
    m_done = false;
}

QString EditorController::windowTitle() const
{
    return QString::fromUtf8(AppState::EditorTitle) + QStringLiteral(" [") + fileNamePart(m_memory.editorFile) +
           QLatin1Char(']');
}

bool EditorController::undoEnabled() const
{
    return m_area.canUndo();
}

bool EditorController::selectionCommandsEnabled() const
{
    return m_area.selectionStart() != m_area.selectionEnd();
}

void EditorController::noteChange()
{
    // Once set, the flag stays: text typed and then deleted again still counts as modified if a
    // menu command came in between. The comparison is skipped from then on.
    if (!m_modified && m_area.text() != m_savedText)
        m_modified = true;
}

// The file entries count the text as unchanged, whether or not they are completed. What any other entry changes
// itself (undo, cut, paste, delete, the replacements of the replace dialog) counts as a change like typing.
void EditorController::menuCommand(int index)
{
    // Catches what was typed since the last command, before the command alters the text itself.
    noteChange();
    const bool fileEntry = index == EditorMenuIndex::New || index == EditorMenuIndex::Load ||
                           index == EditorMenuIndex::Save || index == EditorMenuIndex::SaveAs;
    // Cleared before the command runs, because writeText sets the flag again when writing fails;
    // clearing it afterwards would lose that.
    if (fileEntry)
        m_modified = false;

    switch (index) {
    case EditorMenuIndex::New:
        newText();
        break;
    case EditorMenuIndex::Load:
        chooseAndLoad();
        break;
    case EditorMenuIndex::Save:
        save();
        break;
    case EditorMenuIndex::SaveAs:
        saveAs();
        break;
    case EditorMenuIndex::Print:
        m_dialogs.printText(m_area.text());
        break;
    case EditorMenuIndex::End:
        confirmExit();
        break;
    case EditorMenuIndex::Undo:
        m_area.undo();
        break;
    case EditorMenuIndex::Cut:
        m_area.cut();
        break;
    case EditorMenuIndex::Copy:
        m_area.copy();
        break;
    case EditorMenuIndex::Paste:
        m_area.paste();
        break;
    case EditorMenuIndex::Delete:
        m_area.deleteSelection();
        break;
    case EditorMenuIndex::Find:
        m_dialogs.runFindDialog();
        break;
    case EditorMenuIndex::Replace:
        m_dialogs.runReplaceDialog();
        break;
    case EditorMenuIndex::HelpFormLanguage:
        showHelpTopic(QStringLiteral("Formularsprache"));
        break;
    case EditorMenuIndex::HelpOperation:
        showHelpTopic(QStringLiteral("Formulareditor"));
        break;
    case EditorMenuIndex::HelpOnHelp:
        m_helpOpened = true;
        showHelpOnHelp();
        break;
    case EditorMenuIndex::About:
        m_dialogs.showAbout();
        break;
    default:
        break;
    }

    if (!fileEntry)
        noteChange();
    // After a file entry the present text becomes the new basis even if the dialog was cancelled;
    // otherwise the next command would find the old difference and set the flag again. After a
    // failed write the flag is set and the old basis stays.
    if (!m_modified)
        m_savedText = m_area.text();
}

void EditorController::closeRequest()
{
    // Text typed since the last menu command has not been noticed yet, and without this the plain
    // question would appear instead of the one about saving.
    noteChange();
    confirmExit();
}

void EditorController::leave()
{
    // Help that was not opened from this editor is left open.
    if (m_helpOpened)
        closeHelp();
    m_helpOpened = false;
}

void EditorController::showHelpTopic(const QString& keyword)
{
    m_helpOpened = true;
    // The qualifier selects the free function; without it the method would call itself endlessly.
    kardeno::showHelpTopic(keyword);
}

// Asks the question that fits the modified flag and records the answer in m_done. Without an alert
// presenter nothing can be asked, and the editor stays open.
void EditorController::confirmExit()
{
    if (!m_alerts)
        return;
    if (!m_modified) {
        if (showMessage(*m_alerts, ButtonSet::YesNo, Message::ConfirmLeaveEditor) == AnswerYes)
            m_done = true;
        return;
    }
    switch (showMessage(*m_alerts, ButtonSet::YesNoCancel, Message::ConfirmLeaveEditorSave)) {
    case AnswerYes:
        // Yes leaves the editor only if the text was really written: a failed write or a cancelled
        // file dialog gives false, and the editor remains.
        if (!m_memory.editorFile.isEmpty())
            m_done = writeText(m_memory.editorFile);
        else
            m_done = saveAs();
        break;
    case AnswerNo:
        m_done = true;
        break;
    default:
        break;
    }
}

void EditorController::newText()
{
    if (!m_alerts || showMessage(*m_alerts, ButtonSet::YesNo, Message::ConfirmClearText) != AnswerYes)
        return;
    m_area.setText(QByteArray());
    // With no current file, the next save asks for a name instead of overwriting the previous
    // file.
    m_memory.editorFile.clear();
}

void EditorController::chooseAndLoad()
{
    const QString path = m_dialogs.chooseFileToLoad(m_memory.editorFile);
    if (path.isEmpty())
        return;
    // A missing file also counts as success here: its name becomes the current one, while the text
    // in the area stays as it is.
    if (loadText(path))
        m_memory.editorFile = path;
}

void EditorController::save()
{
    if (!m_memory.editorFile.isEmpty())
        writeText(m_memory.editorFile);
    else
        saveAs();
}

bool EditorController::saveAs()
{
    const QString path = m_dialogs.chooseFileToSave(m_memory.editorFile);
    if (path.isEmpty())
        return false;
    if (!writeText(path))
        return false;
    // Set only after a successful write, so a cancelled or failed attempt keeps the previous file
    // current.
    m_memory.editorFile = path;
    return true;
}

// False only when the file is there but cannot be read: the current file then stays the current one, so that a
// later save does not put this text in place of a file the user has not seen.
bool EditorController::loadText(const QString& path)
{
    const EditorFileRead read = readEditorFile(path);
    switch (read.status) {
    case EditorFileRead::Status::Missing:
        return true;
    case EditorFileRead::Status::Failed:
        if (m_alerts)
            showMessage(*m_alerts, ButtonSet::Cancel, Message::SystemError, {read.errorCode, read.errorText});
        return false;
    case EditorFileRead::Status::Read:
        break;
    }
    if (read.truncated && m_alerts)
        showMessage(*m_alerts, ButtonSet::Cancel, Message::TextTooLarge);
    m_area.setText(read.bytes);
    return true;
}

// A text that could not be written still counts as changed, so that leaving the editor asks again.
bool EditorController::writeText(const QString& path)
{
    MessageDetail detail;
    if (writeEditorFile(path, m_area.text(), &detail.errorCode, &detail.errorText))
        return true;
    m_modified = true;
    if (m_alerts)
        showMessage(*m_alerts, ButtonSet::Cancel, Message::DataNotSaved, detail);
    return false;
}

} // namespace kardeno
