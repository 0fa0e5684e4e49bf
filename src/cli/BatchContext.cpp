/*
 * Writes a batch command's German messages to the error output and makes the checks it needs
 * before opening or writing files. A failed check reports itself, so the caller only has to return
 * an exit status. The checks read the database path and program directory from app.state, which
 * must be filled in first.
 */
#include "cli/BatchContext.h"

#include "db/AddressRecord.h"
#include "platform/Alerts.h"

#include <QDir>
#include <QFileInfo>

namespace kardeno {

int BatchAlerts::alertBox(int icon, const QString& text, int defaultButton, const QString& buttons)
{
    const int answer = ScriptedAlerts::alertBox(icon, text, defaultButton, buttons);
    QStringList lines;
    // A bar separates the lines of a box text. Blank lines at the end are dropped, so "A| B| " is
    // written as the two lines A and B.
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

QString BatchContext::programFile(const QString& name, const QString& missingText)
{
    if (QFileInfo(name).isFile())
        return QFileInfo(name).absoluteFilePath();
    // QDir::filePath returns an absolute name unchanged, so an absolute path that names no file
    // fails this second test too.
    const QString beside = QDir(app.state.programDir).filePath(name);
    if (QFileInfo(beside).isFile())
        return beside;
    message(missingText.arg(name));
    return {};
}

bool BatchContext::checkDatabaseReadable()
{
    const QFileInfo info(app.state.databasePath);
    if (!info.exists()) {
        message(QStringLiteral("Die Datenbank %1 gibt es nicht.").arg(app.state.databasePath));
        return false;
    }
    // An empty file passes, since 0 leaves no remainder; a file that ends within a record does
    // not.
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
