#pragma once

#include "../FileSizeLimit.h"
#include "editor/EditorController.h"
#include "editor/EditorTextArea.h"
#include "platform/Help.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace kardeno::test {

// A text area over a byte buffer, with a one-level-per-edit undo and a clipboard of its own.
class BufferTextArea : public EditorTextArea {
public:
    QByteArray buffer;
    // start and end may stand in either order, as select stores them unchanged; selectionStart and
    // selectionEnd sort them. Both must lie within the buffer, which select does not check.
    qsizetype start = 0;
    qsizetype end = 0;
    std::vector<QByteArray> undoStack;
    QByteArray clipboard;

    QByteArray text() const override { return buffer; }
    void setText(const QByteArray& text) override
    {
        buffer = text;
        start = end = 0;
        undoStack.clear();
    }
    qsizetype selectionStart() const override { return std::min(start, end); }
    qsizetype selectionEnd() const override { return std::max(start, end); }
    void select(qsizetype from, qsizetype to) override
    {
        start = from;
        end = to;
    }
    void replaceSelection(const QByteArray& text) override
    {
        // The whole old buffer is saved before the change, so undo can simply put it back.
        undoStack.push_back(buffer);
        const qsizetype from = selectionStart();
        buffer.replace(from, selectionEnd() - from, text);
        start = end = from + text.size();
    }
    bool canUndo() const override { return !undoStack.empty(); }
    void undo() override
    {
        if (undoStack.empty())
            return;
        buffer = undoStack.back();
        undoStack.pop_back();
        // The caret is pulled back if the restored text is shorter: after typing "abc" into an
        // empty buffer it stands at 3, and undo moves it to 0.
        start = end = std::min(start, buffer.size());
    }
    void cut() override
    {
        // The copy comes first, since deleting leaves nothing selected.
        copy();
        deleteSelection();
    }
    void copy() override { clipboard = buffer.mid(selectionStart(), selectionEnd() - selectionStart()); }
    void paste() override { replaceSelection(clipboard); }
    void deleteSelection() override
    {
        // With nothing selected there is no edit, so no empty undo step is stored.
        if (start != end)
            replaceSelection(QByteArray());
    }

    // Typing at the caret.
    void type(const QByteArray& text) { replaceSelection(text); }
};

// Answers the editor's dialogs from prepared values and notes what was asked.
class ScriptedEditorDialogs : public EditorDialogs {
public:
    QString fileToLoad;
    QString fileToSave;
    QStringList loadAskedWith;
    QStringList saveAskedWith;
    std::vector<QByteArray> printed;
    int findRuns = 0;
    int replaceRuns = 0;
    std::function<void()> duringReplaceDialog; // what the user does in the replace dialog
    int aboutShown = 0;

    QString chooseFileToLoad(const QString& currentFile) override
    {
        loadAskedWith << currentFile;
        return fileToLoad;
    }
    QString chooseFileToSave(const QString& currentFile) override
    {
        saveAskedWith << currentFile;
        return fileToSave;
    }
    void printText(const QByteArray& text) override { printed.push_back(text); }
    void runFindDialog() override { ++findRuns; }
    void runReplaceDialog() override
    {
        ++replaceRuns;
        // Runs while the caller is still waiting for the dialog to return. Calling an empty
        // std::function would throw, hence the check.
        if (duringReplaceDialog)
            duringReplaceDialog();
    }
    void showAbout() override { ++aboutShown; }
};

// Notes every help request; installed for the life of the object.
class RecordingHelp : public HelpViewer {
public:
    QStringList calls;
    RecordingHelp() { setHelpViewer(this); }
    // Help is left without a viewer instead of getting the previous one back, so two of these
    // objects must not overlap.
    ~RecordingHelp() override { setHelpViewer(nullptr); }
    void showContents() override { calls << QStringLiteral("contents"); }
    void showTopic(const QString& keyword) override { calls << QStringLiteral("topic:") + keyword; }
    void showHelpOnHelp() override { calls << QStringLiteral("help on help"); }
    void close() override { calls << QStringLiteral("close"); }
};

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// A file that cannot be opened gives the same result as an empty one.
inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every byte value once, with line ends of all three kinds among them.
inline QByteArray allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // The result has 262 bytes. Byte 10 is a lone LF, byte 13 a lone CR because 14 follows it, and
    // the tail brings CR LF: three line ends and so four lines.
    return bytes + "\r\nEnde";
}

} // namespace kardeno::test
