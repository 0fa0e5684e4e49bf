#include "cli/BatchContext.h"

#include "db/AddressRecord.h"
#include "platform/Alerts.h"

#include <QFileInfo>

namespace kardeno {

bool BatchArguments::takeFlag(const QString& name)
{
    return m_arguments.removeAll(name) > 0;
}

std::optional<QString> BatchArguments::takeValue(const QString& name)
{
    std::optional<QString> value;
    for (int i = 0; i < m_arguments.size();) {
        const QString& argument = m_arguments[i];
        if (argument == name) {
            if (i + 1 >= m_arguments.size()) {
                m_problem = QStringLiteral("Bei %1 fehlt der Wert.").arg(name);
                m_arguments.removeAt(i);
                continue;
            }
            value = m_arguments[i + 1];
            m_arguments.remove(i, 2);
            continue;
        }
        if (argument.startsWith(name + QLatin1Char('='))) {
            value = argument.mid(name.size() + 1);
            m_arguments.removeAt(i);
            continue;
        }
        ++i;
    }
    return value;
}

QStringList BatchArguments::takeValues(const QString& name)
{
    QStringList values;
    for (int i = 0; i < m_arguments.size();) {
        const QString& argument = m_arguments[i];
        if (argument == name) {
            if (i + 1 >= m_arguments.size()) {
                m_problem = QStringLiteral("Bei %1 fehlt der Wert.").arg(name);
                m_arguments.removeAt(i);
                continue;
            }
            values << m_arguments[i + 1];
            m_arguments.remove(i, 2);
            continue;
        }
        if (argument.startsWith(name + QLatin1Char('='))) {
            values << argument.mid(name.size() + 1);
            m_arguments.removeAt(i);
            continue;
        }
        ++i;
    }
    return values;
}

QStringList BatchArguments::takeAssignments()
{
    QStringList taken;
    for (int i = 0; i < m_arguments.size();) {
        const QString& argument = m_arguments[i];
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
    if (!m_problem.isEmpty())
        return m_problem;
    if (!m_arguments.isEmpty())
        return QStringLiteral("Unbekannte Angabe: %1").arg(m_arguments.first());
    return {};
}

int BatchAlerts::alertBox(int icon, const QString& text, int defaultButton, const QString& buttons)
{
    const int answer = ScriptedAlerts::alertBox(icon, text, defaultButton, buttons);
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('|')))
        lines << line.trimmed();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_err.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return answer;
}

void BatchContext::message(const QString& text)
{
    err.write((text + QLatin1Char('\n')).toUtf8());
}

void BatchContext::remarkOnce(const QString& text)
{
    if (remarks.contains(text))
        return;
    remarks << text;
    message(text);
}

int BatchContext::usageError(const QString& text)
{
    message(text);
    if (!usage.isEmpty())
        message(QStringLiteral("Aufruf: ") + usage);
    return ExitUsage;
}

bool BatchContext::checkDatabaseReadable()
{
    const QFileInfo info(app.state.databasePath);
    if (!info.exists()) {
        message(QStringLiteral("Die Datenbank %1 gibt es nicht.").arg(app.state.databasePath));
        return false;
    }
    if (!info.isFile() || info.size() % AddressRecord::Size != 0) {
        showMessage(*app.alerts, ButtonSet::Cancel, Message::NotAnAddressFile);
        message(QStringLiteral("Datei: %1").arg(app.state.databasePath));
        return false;
    }
    return true;
}

bool BatchContext::refusesOutput(const QString& outputPath, const QList<ProgramInput>& inputs)
{
    const std::optional<ProgramInput> input = inputOverwrittenBy(outputPath, inputs);
    if (!input)
        return false;
    showMessage(*app.alerts, ButtonSet::Cancel, Message::OutputIsInput, {0, inputDetail(*input, outputPath), false});
    return true;
}

} // namespace kardeno
