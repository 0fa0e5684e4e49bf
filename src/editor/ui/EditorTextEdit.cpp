/*
 * Keeps the text as one document block per line and turns it into Windows-1252 bytes and back. The
 * line end in front of a line sits in its block format, where setText() puts it and text() reads
 * it. Callers count bytes while Qt counts one position per line break, so selections pass through
 * bytePosition() and documentPosition(). Typed keys, input methods and pasted text have their own
 * overrides, which deal with characters the code page lacks.
 */
#include "editor/ui/EditorTextEdit.h"

#include "platform/Beep.h"
#include "platform/CodePage.h"
#include "platform/ui/SystemFont.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace kardeno {
namespace {

// The line end in front of a block, kept in its block format: the format travels with the block through
// splitting, joining, undo and redo.
constexpr int LineEndProperty = QTextFormat::UserProperty + 1;

// What the user sees is what a save writes: characters Windows-1252 lacks become "?".
QString representable(QString text)
{
    // Done before the check, because Windows-1252 has neither separator and the line break would
    // be lost in the conversion.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return fitsAnsi(text) ? text : fromAnsi(toAnsi(text));
}

} // namespace

EditorTextEdit::EditorTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("editorText"));
    setFont(systemFixedFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameShape(QFrame::Box);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(false);
}

LineEnd EditorTextEdit::lineEndBefore(const QTextBlock& block)
{
    const int value = block.blockFormat().intProperty(LineEndProperty);
    // Any stored value other than Lf or Cr is read as CrLf.
    return (value == int(LineEnd::Lf) || value == int(LineEnd::Cr)) ? LineEnd(value) : LineEnd::CrLf;
}

QByteArray EditorTextEdit::text() const
{
    QByteArray out;
    const QTextBlock first = document()->begin();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        // Nothing is written in front of the first line. Its stored line end still matters,
        // because lines split off from it inherit the block format.
        if (block != first)
            out += lineEndBytes(lineEndBefore(block));
        out += toAnsi(block.text());
    }
    return out;
}

void EditorTextEdit::setText(const QByteArray& text)
{
    const std::vector<TextLine> lines = splitLines(text);
    QTextDocument* doc = document();
    // Switching undo off drops the old steps, and the load itself then records none.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QTextBlockFormat format;
        format.setProperty(LineEndProperty, int(lines[i].before));
        if (i == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        cursor.insertText(fromAnsi(lines[i].text));
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);
    setTextCursor(QTextCursor(doc));
}

// Adds one to the document position for every CR LF up to the target's block. With ab, CR LF, cd
// the c is at document position 3 and at byte 4. A position past the end counts every CR LF of the
// text.
qsizetype EditorTextEdit::bytePosition(int documentPosition) const
{
    const QTextBlock target = document()->findBlock(documentPosition);
    qsizetype crLfs = 0;
    for (QTextBlock block = document()->begin().next(); block.isValid(); block = block.next()) {
        if (target.isValid() && block.blockNumber() > target.blockNumber())
            break;
        if (lineEndBefore(block) == LineEnd::CrLf)
            ++crLfs;
    }
    return documentPosition + crLfs;
}

// Walks the blocks, keeping the byte offset of each text, until the position lies at or before a
// text's end. With ab, CR LF, cd the first text ends at 2 and the second starts at 4, so bytes 3
// and 4 both give document position 3. A negative position gives 0, one past the end the last
// position of the document.
int EditorTextEdit::documentPosition(qsizetype bytePosition) const
{
    const QTextBlock first = document()->begin();
    qsizetype byteStart = 0; // where the current block's text starts in the text
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (block != first)
            byteStart += lineEndBytes(lineEndBefore(block)).size();
        const qsizetype textEnd = byteStart + block.length() - 1;
        // A position inside a CR LF belongs to the start of the line after it.
        if (bytePosition <= textEnd)
            return block.position() + int(std::max<qsizetype>(0, bytePosition - byteStart));
        byteStart = textEnd;
    }
    return std::max(0, document()->characterCount() - 1);
}

qsizetype EditorTextEdit::selectionStart() const
{
    return bytePosition(textCursor().selectionStart());
}

qsizetype EditorTextEdit::selectionEnd() const
{
    return bytePosition(textCursor().selectionEnd());
}

void EditorTextEdit::select(qsizetype start, qsizetype end)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(documentPosition(start));
    cursor.setPosition(documentPosition(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void EditorTextEdit::replaceSelection(const QByteArray& text)
{
    QTextCursor cursor = textCursor();
    // Removes the selection and inserts in one undo step; without a selection it inserts at the
    // caret.
    cursor.insertText(fromAnsi(text));
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool EditorTextEdit::canUndo() const
{
    return document()->isUndoAvailable();
}

void EditorTextEdit::deleteSelection()
{
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void EditorTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter would start a line inside the line; here it is an ordinary line end.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        // Qt looks at the original event to decide whether the key goes on to the parent, so the
        // copy's answer is carried back.
        event->setAccepted(plain.isAccepted());
        return;
    }
    // Control characters are not printable and go on to the base class, so Enter, Tab and
    // Backspace keep working.
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && !fitsAnsi(event->text())) {
        defaultBeep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EditorTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (fitsAnsi(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The preedit text stays as it is, since only committed text enters the document.
    QInputMethodEvent fitting(event->preeditString(), event->attributes());
    fitting.setCommitString(representable(event->commitString()), event->replacementStart(),
                            event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitting);
}

// The caller takes ownership of the returned object.
QMimeData* EditorTextEdit::createMimeDataFromSelection() const
{
    // The selection as plain text with "\n" between its lines, as other programs expect it.
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(selected);
    return data;
}

void EditorTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    // Inserted as typed text: new lines take the line end of the line they are pasted into.
    QTextCursor cursor = textCursor();
    cursor.insertText(representable(source->text()));
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace kardeno
