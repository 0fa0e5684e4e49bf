#pragma once

#include "editor/EditorLines.h"
#include "editor/EditorTextArea.h"

#include <QPlainTextEdit>

class QTextBlock;

namespace kardeno {

// The editor's text area: plain text in the fixed-pitch font, no line wrapping, both scroll bars.
// Every line remembers the line end in front of it (CR LF, LF or CR), so that a text is given back byte for byte
// as it was loaded; a line started with Enter takes the line end of the line it was typed in, pasted lines too.
// Characters outside Windows-1252 cannot be typed or pasted: they would not survive saving.
class EditorTextEdit : public QPlainTextEdit, public EditorTextArea {
    Q_OBJECT
public:
    explicit EditorTextEdit(QWidget* parent = nullptr);

    QByteArray text() const override;
    void setText(const QByteArray& text) override;
    qsizetype selectionStart() const override;
    qsizetype selectionEnd() const override;
    void select(qsizetype start, qsizetype end) override;
    void replaceSelection(const QByteArray& text) override;
    bool canUndo() const override;
    void undo() override { QPlainTextEdit::undo(); }
    void cut() override { QPlainTextEdit::cut(); }
    void copy() override { QPlainTextEdit::copy(); }
    void paste() override { QPlainTextEdit::paste(); }
    void deleteSelection() override;

    // Between a position in the text (CR LF counts two) and a position of the text document.
    qsizetype bytePosition(int documentPosition) const;
    int documentPosition(qsizetype bytePosition) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    static LineEnd lineEndBefore(const QTextBlock& block);
};

} // namespace kardeno
