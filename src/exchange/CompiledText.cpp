/*
 * Cuts a form text into steps on demand and remembers them by position, so that later passes over
 * the same text need no searching. stepAt() has makeStep() work out a step at the first visit and
 * afterwards only hands out its index. afterCommand() and insideCommand() store the successor's
 * index in the step itself. Indexes are passed around rather than references, because the vector
 * of steps grows while a text is being walked.
 */
#include "exchange/CompiledText.h"

#include "print/form/FormText.h"

#include <algorithm>

namespace kardeno {
namespace {

constexpr qint64 MaxListLines = 1000000;

// "{LISTE." n template "}": the lines per pass (the digits after the dot) and the template after them.
CompiledText::ListCommand listCommand(const QByteArray& command)
{
    CompiledText::ListCommand list;
    // The digits start right after the seven characters of "{LISTE.". "{LISTE.12[X]}" gives
    // maxLines 12 and the template "[X]"; without digits maxLines stays 0.
    int pos = 7;
    while (pos < command.size() && command[pos] >= '0' && command[pos] <= '9') {
        // Capping after each digit keeps the intermediate value at 10000009 or less, so a digit
        // run of whatever length cannot overflow.
        list.maxLines = std::min<qint64>(list.maxLines * 10 + (command[pos] - '0'), MaxListLines);
        ++pos;
    }
    list.lineTemplate = command.mid(pos);
    if (list.lineTemplate.endsWith('}'))
        list.lineTemplate.chop(1);
    return list;
}

// The width of "[POS" w "]": the number after "[POS", 0 to 150.
int positionWidth(const QByteArray& field)
{
    double width = 0;
    int end = 0;
    parseFormNumber(field, 4, width, end);
    return static_cast<int>(std::clamp(width, 0.0, 150.0));
}

} // namespace

// The extra slot in m_stepAt is for the position just past the text, where the scan goes on after
// a command that ends it.
CompiledText::CompiledText(QByteArray text, Syntax syntax)
    : m_text(std::move(text)), m_syntax(syntax), m_stepAt(std::size_t(m_text.size()) + 1, -1)
{
}

int CompiledText::stepAt(int position)
{
    int& known = m_stepAt[std::size_t(position)];
    if (known < 0) {
        m_steps.push_back(makeStep(position));
        known = int(m_steps.size()) - 1;
    }
    return known;
}

int CompiledText::afterCommand(int index)
{
    if (m_steps[std::size_t(index)].afterCommand < 0) {
        // stepAt() may move the steps in memory, so its result is kept in a local and the step is
        // looked up again for the assignment.
        const int next = stepAt(m_steps[std::size_t(index)].close + 1);
        m_steps[std::size_t(index)].afterCommand = next;
    }
    return m_steps[std::size_t(index)].afterCommand;
}

int CompiledText::insideCommand(int index)
{
    if (m_steps[std::size_t(index)].insideCommand < 0) {
        const int next = stepAt(m_steps[std::size_t(index)].open + 1);
        m_steps[std::size_t(index)].insideCommand = next;
    }
    return m_steps[std::size_t(index)].insideCommand;
}

CompiledText::Step CompiledText::makeStep(int position)
{
    const bool definition = m_syntax == Syntax::Definition;
    Step step;
    step.from = position;
    const int open = static_cast<int>(m_text.indexOf(definition ? '{' : '[', position));
    if (open < 0)
        return step;
    step.open = open;
    // The first closing character ends the command, so a list template cannot contain a "}" of its
    // own.
    const int close = static_cast<int>(m_text.indexOf(definition ? '}' : ']', open + 1));
    if (close < 0) {
        step.kind = Kind::Unclosed;
        return step;
    }
    step.close = close;
    const QByteArray command = m_text.mid(open, close - open + 1);
    if (definition && foldFormText(command.left(7)) == "{LISTE.") {
        step.kind = Kind::List;
        step.list = int(m_lists.size());
        m_lists.push_back(listCommand(command));
    } else if (!definition && foldFormText(command.left(4)) == "[POS") {
        step.kind = Kind::Position;
        step.width = positionWidth(command);
    } else {
        step.kind = Kind::Field;
        step.field = parseFieldCommand(command);
    }
    return step;
}

} // namespace kardeno
