#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kardeno {

// The editor's text area as its rules see it. The text is Windows-1252 bytes with the line ends as stored;
// positions count bytes, so a CR LF line end counts as two characters.
class EditorTextArea {
public:
    virtual ~EditorTextArea() = default;

    virtual QByteArray text() const = 0;
    // Replaces the whole text; the caret goes to the start and nothing is left to undo.
    virtual void setText(const QByteArray& text) = 0;

    virtual qsizetype selectionStart() const = 0;
    virtual qsizetype selectionEnd() const = 0;
    // Selects from start to end; equal positions place the caret.
    virtual void select(qsizetype start, qsizetype end) = 0;
    // Replaces the selection by text as typing would; undo can take it back.
    virtual void replaceSelection(const QByteArray& text) = 0;

    virtual bool canUndo() const = 0;
    virtual void undo() = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void deleteSelection() = 0;
};

} // namespace kardeno
