#pragma once

#include "platform/ProgramInputs.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

namespace kardeno {

enum BatchExit { ExitOk = 0, ExitError = 1, ExitUsage = 2 };

// The options after the command name. A command takes what it knows; whatever is left is wrong usage.
class BatchArguments {
public:
    explicit BatchArguments(QStringList arguments) : m_arguments(std::move(arguments)) {}

    bool takeFlag(const QString& name);
    // "--name VALUE" or "--name=VALUE". A name given without a value is recorded as a usage error.
    std::optional<QString> takeValue(const QString& name);
    // Every value of an option that may be given several times, in command-line order.
    QStringList takeValues(const QString& name);

    // Every "NAME=VALUE" argument that is no option (does not start with "-"), in the order given.
    QStringList takeAssignments();

    // The first problem found: an option without its value, or an argument nobody took.
    QString usageProblem() const;

private:
    QStringList m_arguments;
    QString m_problem;
};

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
    BatchContext(BatchArguments& args, QIODevice& output, QIODevice& errors)
        : arguments(args), out(output), err(errors)
    {
    }

    AppContext app;
    BatchArguments& arguments;
    QIODevice& out;
    QIODevice& err;

    void message(const QString& text); // one line of German on the error output
    void remarkOnce(const QString& text); // a message that stops nothing, each text once per command
    // The message and the command's usage line; returns ExitUsage.
    int usageError(const QString& text);
    QString usage; // the command's usage line
    QStringList remarks; // made so far

    // Opens nothing: checks that the current main file exists and has whole records (message 3 otherwise).
    // On failure the message is written and false returned.
    bool checkDatabaseReadable();

    // An output at outputPath that would overwrite one of the inputs is refused before anything is written: the
    // message names the input, and the command ends with ExitUsage. True when refused.
    bool refusesOutput(const QString& outputPath, const QList<ProgramInput>& inputs);
};

} // namespace kardeno
