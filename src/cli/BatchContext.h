#pragma once

#include "cli/CommandOptions.h"
#include "platform/ProgramInputs.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

namespace kardeno {

enum BatchExit { ExitOk = 0, ExitError = 1, ExitUsage = 2 };

// Answers every question with its default button and writes the text of every box shown to the error output.
class BatchAlerts : public ScriptedAlerts {
public:
    explicit BatchAlerts(QIODevice& err) : m_err(err) {}
    int alertBox(int icon, const QString& text, int defaultButton, const QString& buttons) override;

private:
    QIODevice& m_err;
};

// What a batch command works with: the program's state and settings (configuration read, database chosen),
// the output, and the error output for German messages.
struct BatchContext {
    BatchContext(QIODevice& output, QIODevice& errors) : out(output), err(errors) {}

    AppContext app;
    ParsedOptions options; // the command's own options
    QIODevice& out;
    QIODevice& err;

    void message(const QString& text); // one line of German on the error output
    void remarkOnce(const QString& text); // a message that stops nothing, each text once per command
    // The message and the command's usage line; returns ExitUsage.
    int usageError(const QString& text);
    // What read(options, problem) makes of the command's options; on wrong usage the problem is reported as a
    // usage error and nothing is returned.
    template <class Value>
    std::optional<Value> readOptions(std::optional<Value> (*read)(const ParsedOptions& options, QString& problem))
    {
        QString problem;
        std::optional<Value> value = read(options, problem);
        if (!value)
            usageError(problem);
        return value;
    }
    QString usage; // the command's usage line
    QStringList remarks; // made so far

    // A file named on the command line (a form, an export definition): the file itself, else the file of that name
    // in the program directory. When there is neither, the message missingText (with the name for %1) is written
    // and the result is empty.
    QString programFile(const QString& name, const QString& missingText);

    // Opens nothing: checks that the current main file exists and has whole records (message 3 otherwise).
    // On failure the message is written and false returned.
    bool checkDatabaseReadable();

    // An output at outputPath that would overwrite one of the inputs is refused before anything is written: the
    // message names the input, and the command ends with ExitUsage. True when refused.
    bool refusesOutput(const QString& outputPath, const QList<ProgramInput>& inputs);
};

} // namespace kardeno
