#pragma once

#include "print/form/FormFields.h"

#include <QByteArray>

#include <vector>

namespace kardeno {

// A text of the form language looked at once, to be filled in many times: an export definition (commands in
// braces, list commands among them) or the line template of a list command (fields in square brackets, [POS w]
// among them).
//
// The expansion scans for the next opening character and then for the closing one after it. A value put in for a
// command is not scanned again; after a command left as it stands, or a value that is the very command, the scan
// goes on one character after the opening, inside text that equals the text here. So the steps of a scan depend
// only on this text and on where the scan goes on: each is worked out the first time the scan reaches its place.
class CompiledText {
public:
    enum class Syntax {
        Definition, // {...} commands and {LISTE. ...}
        ListLine    // [...] fields and [POS w]
    };
    enum class Kind {
        End,      // no further command: the literal runs to the end
        Unclosed, // an opening without a closing after it: the rest stays as it is
        Field,    // a field command; an unknown keyword stays as it stands
        Position, // [POS w]: the number of the list entry in w characters
        List      // {LISTE. n template}
    };
    struct Step {
        Kind kind = Kind::End;
        int from = 0; // the literal before the command: text[from, open); for End and Unclosed up to the end
        int open = 0; // the command is text[open, close]
        int close = 0;
        FieldCommand field;     // Field
        int width = 0;          // Position
        int list = -1;          // List: its index in lists()
        int afterCommand = -1;  // the step after the command, once worked out
        int insideCommand = -1; // the step one character after the opening, once worked out
    };
    struct ListCommand {
        qint64 maxLines = 0; // lines per pass; 0: no limit
        QByteArray lineTemplate;
    };

    CompiledText(QByteArray text, Syntax syntax);

    const QByteArray& text() const { return m_text; }
    // The step the scan makes from position on (0 to the text's size).
    int stepAt(int position);
    const Step& step(int index) const { return m_steps[std::size_t(index)]; }
    int afterCommand(int index);
    int insideCommand(int index);
    const ListCommand& list(int index) const { return m_lists[std::size_t(index)]; }

private:
    Step makeStep(int position);

    QByteArray m_text;
    Syntax m_syntax;
    std::vector<Step> m_steps;
    std::vector<int> m_stepAt; // by position: the step made there, -1 none yet
    std::vector<ListCommand> m_lists;
};

} // namespace kardeno
