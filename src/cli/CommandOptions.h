#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace kardeno {

enum class OptionKind {
    Flag,        // "--name"
    Value,       // "--name VALUE" or "--name=VALUE"; given twice, the last value counts
    Values,      // the same, every value kept in command-line order
    Assignments, // "NAME=VALUE" arguments that are no option; name is what the usage line shows for them
};

// One option of a batch command as the user writes it. The usage line shows it as "--name VALUE" ("--name a|b|c"
// when it has choices, "--name VALUE ..." when it may be given several times); kardeno help explains it with its
// help text, when it has one.
struct OptionDeclaration {
    OptionKind kind;
    const char* name;                   // "--record"
    const char* value = nullptr;        // what the usage line shows for the value: "N"
    QStringList (*choices)() = nullptr; // the words the value may be, shown instead of value
    const char* help = nullptr;         // lines separated by '\n'
};

// The options of a command or a group of options, in the order they are taken from the command line.
using OptionList = std::vector<const OptionDeclaration*>;
// The options of both lists, those of first first.
OptionList operator+(OptionList first, const OptionList& second);

// What the usage line shows for an option: "--record N", "--search FELD=BEGRIFF ...", "--range nur|suche|...".
QString synopsis(const OptionDeclaration& option);

// The options every command takes before it runs (a command's usage line names those it uses): where the program's
// files are and which database it works on.
inline constexpr OptionDeclaration ProgramDirOption{
    OptionKind::Value, "--program-dir", "VERZ", nullptr,
    "wo Formulare und ZEKKarde.CFG liegen (sonst das Programmverzeichnis)"};
inline constexpr OptionDeclaration DbOption{OptionKind::Value, "--db", "DATEI", nullptr,
                                            "die Adressendatei (sonst die der Konfiguration)"};
inline const OptionList CommonOptions{&ProgramDirOption, &DbOption};

// The arguments after the command name. Options are taken by name; whatever is left is wrong usage.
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

// The values of the declared options of one call. An option that was not declared was not given.
class ParsedOptions {
public:
    // Takes the options from the arguments, one after the other in the order of the list.
    static ParsedOptions take(BatchArguments& arguments, const OptionList& options);

    bool given(const OptionDeclaration& option) const;
    // The value of a Value option; nothing when it was not given.
    std::optional<QString> value(const OptionDeclaration& option) const;
    // The values of a Values or Assignments option, in command-line order.
    QStringList values(const OptionDeclaration& option) const;

private:
    std::map<const OptionDeclaration*, QStringList> m_values; // a flag given has an empty list
};

// A usage line: "kardeno NAME " and the pattern, in which each name of a declared option is followed by what the
// option takes ("[--db] --record [--port]" becomes "[--db DATEI] --record N [--port GERÄT]").
QString usageLine(const char* command, const char* pattern, const OptionList& options);

// A section of kardeno help that explains options: the title, then each option with its help text beside it.
QString optionHelp(const QString& title, const OptionList& options);

} // namespace kardeno
