/*
 * Takes declared options out of a command's argument list and builds the usage and help texts from
 * the same declarations. BatchArguments shrinks as options are taken, so usageProblem gives a
 * useful answer only after the last take: what remains by then is unknown. ParsedOptions keeps the
 * values by the address of the declaration, so a lookup must use the very object that stood in the
 * list, not an equal copy.
 */
#include "cli/CommandOptions.h"

namespace kardeno {
namespace {

// Options are separated in a usage line by blanks, brackets and bars.
bool isUsageBoundary(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('(') ||
           c == QLatin1Char(')') || c == QLatin1Char('|');
}

// The declared option whose name stands in the pattern at position, as a whole word.
const OptionDeclaration* optionAt(const QString& pattern, qsizetype position, const OptionList& options)
{
    // Both ends must touch a boundary or the edge of the pattern, so "--db" is not found inside
    // "--db-file": the character after it is a dash.
    if (position > 0 && !isUsageBoundary(pattern[position - 1]))
        return nullptr;
    for (const OptionDeclaration* option : options) {
        const QLatin1String name(option->name);
        const qsizetype end = position + name.size();
        if (QStringView(pattern).mid(position).startsWith(name) &&
            (end == pattern.size() || isUsageBoundary(pattern[end])))
            return option;
    }
    return nullptr;
}

// Takes "--name VALUE" or "--name=VALUE" wherever it stands; a name without a value is noted as the problem.
QStringList takeAll(QStringList& arguments, const QString& name, QString& problem)
{
    QStringList values;
    // The index advances only past arguments that stay, because a removal moves the next one into
    // place i. The reference argument is no longer valid after a removal, so each such branch
    // copies its value first and then continues.
    for (int i = 0; i < arguments.size();) {
        const QString& argument = arguments[i];
        if (argument == name) {
            if (i + 1 >= arguments.size()) {
                // The lone name is removed as well, so that it does not count as an unknown
                // argument later.
                problem = QStringLiteral("Bei %1 fehlt der Wert.").arg(name);
                arguments.removeAt(i);
                continue;
            }
            // The next argument is the value whatever it looks like, even if it begins with a
            // dash.
            values << arguments[i + 1];
            arguments.remove(i, 2);
            continue;
        }
        // Only the first equals sign after the name separates: "--search=A=B" gives the value
        // "A=B", and "--search=" gives an empty value that still counts as given.
        if (argument.startsWith(name + QLatin1Char('='))) {
            values << argument.mid(name.size() + 1);
            arguments.removeAt(i);
            continue;
        }
        ++i;
    }
    return values;
}

} // namespace

OptionList operator+(OptionList first, const OptionList& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

QString synopsis(const OptionDeclaration& option)
{
    QString text = QLatin1String(option.name);
    if (option.choices)
        text += QLatin1Char(' ') + option.choices().join(QLatin1Char('|'));
    else if (option.value)
        text += QLatin1Char(' ') + QString::fromUtf8(option.value);
    if (option.kind == OptionKind::Values || option.kind == OptionKind::Assignments)
        text += QStringLiteral(" ...");
    return text;
}

bool BatchArguments::takeFlag(const QString& name)
{
    // Repeating a flag does no harm, since all its occurrences are removed together.
    return m_arguments.removeAll(name) > 0;
}

std::optional<QString> BatchArguments::takeValue(const QString& name)
{
    const QStringList values = takeAll(m_arguments, name, m_problem);
    return values.isEmpty() ? std::nullopt : std::optional<QString>(values.last());
}

QStringList BatchArguments::takeValues(const QString& name)
{
    return takeAll(m_arguments, name, m_problem);
}

QStringList BatchArguments::takeAssignments()
{
    QStringList taken;
    for (int i = 0; i < m_arguments.size();) {
        const QString& argument = m_arguments[i];
        // The equals sign must follow at least one character: "A=1" is taken, "=1" stays behind
        // and is reported as unknown.
        if (!argument.startsWith(QLatin1Char('-')) && argument.indexOf(QLatin1Char('=')) > 0) {
            taken << argument;
            m_arguments.removeAt(i);
            continue;
        }
        ++i;
    }
    return taken;
}

QString BatchArguments::usageProblem() const
{
    // A missing value is reported before leftover arguments.
    if (!m_problem.isEmpty())
        return m_problem;
    if (!m_arguments.isEmpty())
        return QStringLiteral("Unbekannte Angabe: %1").arg(m_arguments.first());
    return {};
}

ParsedOptions ParsedOptions::take(BatchArguments& arguments, const OptionList& options)
{
    ParsedOptions parsed;
    // The list order matters: a Values option must come before an Assignments option, or the "A=B"
    // of "--search A=B" is taken as an assignment and --search loses its value.
    for (const OptionDeclaration* option : options) {
        const QString name = QLatin1String(option->name);
        QStringList values;
        switch (option->kind) {
        case OptionKind::Flag:
            // operator[] creates the empty list that marks a flag as given; the continue below
            // skips the test that stores only nonempty lists.
            if (arguments.takeFlag(name))
                parsed.m_values[option];
            continue;
        case OptionKind::Value:
            if (const std::optional<QString> value = arguments.takeValue(name))
                values << *value;
            break;
        case OptionKind::Values:
            values = arguments.takeValues(name);
            break;
        case OptionKind::Assignments:
            values = arguments.takeAssignments();
            break;
        }
        if (!values.isEmpty())
            parsed.m_values[option] = values;
    }
    return parsed;
}

bool ParsedOptions::given(const OptionDeclaration& option) const
{
    return m_values.count(&option) > 0;
}

std::optional<QString> ParsedOptions::value(const OptionDeclaration& option) const
{
    const auto found = m_values.find(&option);
    // A flag has an entry but no value, and last() must not be called on its empty list.
    if (found == m_values.end() || found->second.isEmpty())
        return std::nullopt;
    return found->second.last();
}

QStringList ParsedOptions::values(const OptionDeclaration& option) const
{
    const auto found = m_values.find(&option);
    return found == m_values.end() ? QStringList() : found->second;
}

QString usageLine(const char* command, const char* pattern, const OptionList& options)
{
    const QString text = QString::fromUtf8(pattern);
    QString line = QStringLiteral("kardeno ") + QLatin1String(command);
    if (!text.isEmpty())
        line += QLatin1Char(' ');
    for (qsizetype i = 0; i < text.size();) {
        if (const OptionDeclaration* option = optionAt(text, i, options)) {
            line += synopsis(*option);
            // Skips the name just written out. With "[--port]" the bracket is copied, the option
            // found at 1 adds "--port GERÄT", and i moves on by 6 to the closing bracket.
            i += qsizetype(qstrlen(option->name));
            continue;
        }
        line += text[i++];
    }
    return line;
}

QString optionHelp(const QString& title, const OptionList& options)
{
    constexpr int SynopsisWidth = 20;
    // Two blanks, the synopsis column and one blank put further help lines at column 23, under the
    // first. A synopsis longer than 20 characters is not cut and pushes only its own line to the
    // right.
    const QString indent(2 + SynopsisWidth + 1, QLatin1Char(' '));
    QString text = title + QStringLiteral(":\n");
    for (const OptionDeclaration* option : options) {
        const QStringList lines = QString::fromUtf8(option->help).split(QLatin1Char('\n'));
        text += QStringLiteral("  ") + synopsis(*option).leftJustified(SynopsisWidth) + QLatin1Char(' ') +
                lines.first() + QLatin1Char('\n');
        for (const QString& line : lines.mid(1))
            text += indent + line + QLatin1Char('\n');
    }
    return text;
}

} // namespace kardeno
