/*
 * Turns the arguments of instkar into an InstkarCall and carries out the calls that need no
 * window. parseInstkarCall chooses between the dialog, the expansion of one file and an
 * installation; a bad argument yields a Wrong call that carries its German message. runWindowless
 * takes that call, passes an installation to install() or a single file to copyExpanded(), writes
 * texts to the given stream and returns the exit code. Parsing touches no files, so a wrong call
 * is found before anything is copied.
 */
#include "installer/InstkarCommandLine.h"

#include "installer/Installation.h"
#include "installer/InstallerTables.h"
#include "platform/Alerts.h"
#include "platform/ProgramInputs.h"

#include <QDir>
#include <QTextStream>

namespace kardeno {
namespace {

InstkarCall wrong(const QString& problem)
{
    InstkarCall call;
    call.kind = InstkarCall::Kind::Wrong;
    call.problem = problem;
    return call;
}

// The size of three counts "--expand" itself, which parseInstkarCall has already found in first
// place.
InstkarCall parseExpand(const QStringList& arguments)
{
    if (arguments.size() != 3)
        return wrong(QStringLiteral("--expand verlangt genau eine Eingabe- und eine Ausgabedatei."));
    InstkarCall call;
    call.kind = InstkarCall::Kind::Expand;
    call.input = arguments.at(1);
    call.output = arguments.at(2);
    return call;
}

InstkarCall parseInstall(const QStringList& arguments)
{
    InstkarCall call;
    call.kind = InstkarCall::Kind::Install;
    // Whether an option was given is kept apart from its value, so a repeated option is noticed
    // even when its first value was an empty string.
    bool haveTarget = false;
    bool haveSource = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        if (option == QLatin1String("--no-menu")) {
            if (!call.withMenu)
                return wrong(QStringLiteral("--no-menu ist doppelt angegeben."));
            call.withMenu = false;
            continue;
        }
        const bool target = option == QLatin1String("--target");
        if (!target && option != QLatin1String("--source"))
            return wrong(QStringLiteral("Unbekannte Angabe: %1").arg(option));
        bool& seen = target ? haveTarget : haveSource;
        if (seen)
            return wrong(QStringLiteral("%1 ist doppelt angegeben.").arg(option));
        // The value is the next argument whatever it looks like: "--target --source" takes
        // "--source" as the directory. The ++i below steps over it, so it is not read as an option
        // again.
        if (i + 1 >= arguments.size())
            return wrong(QStringLiteral("%1 verlangt ein Verzeichnis.").arg(option));
        seen = true;
        (target ? call.target : call.source) = arguments.at(++i);
    }
    if (!haveTarget)
        return wrong(QStringLiteral("Das Zielverzeichnis fehlt (--target)."));
    return call;
}

// An alert text as lines of plain text: "|" breaks the lines, the blanks that centre them in a box go.
QString plainText(const QString& alertText)
{
    // The separators at the end of a message and the blanks used for spacing may leave empty
    // lines; they are kept.
    QStringList lines;
    for (const QString& line : alertLines(alertText))
        lines << line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

class StreamProgress : public InstallProgress {
public:
    explicit StreamProgress(QTextStream& out) : m_out(out) {}
    void showStatus(const QString& text) override
    {
        // install() reports file names and the closing text through the same call, so comparing
        // the text is what keeps "File:" off the closing line.
        if (text == InstallerText::AllCopied)
            m_out << text << '\n';
        else
            m_out << InstallerText::FileLabel << ' ' << text << '\n';
        // Flushing after each status shows the progress while the copying still runs, not at its
        // end.
        m_out.flush();
    }

private:
    QTextStream& m_out;
};

int runInstall(const InstkarCall& call, const QString& programDir, QTextStream& messages)
{
    InstallRequest request;
    request.sourceDir = call.source.isEmpty() ? programDir : call.source;
    request.targetText = call.target;
    request.homeDir = QDir::homePath();
    request.withMenu = call.withMenu;
    request.menuLocations = DesktopLocations::forUser();
    StreamProgress progress(messages);
    const InstallResult result = install(request, progress);
    for (const QString& failure : result.failures)
        messages << failure << '\n';
    // A menu problem is reported by itself; the closing text and the exit code depend on failed()
    // alone.
    if (!result.menuProblem.isEmpty())
        messages << QStringLiteral("Das Anwendungsmenü wurde nicht eingerichtet: ") << result.menuProblem << '\n';
    messages << plainText(result.failed() ? InstallerText::Failure : InstallerText::Success) << '\n';
    messages.flush();
    return result.failed() ? InstkarExit::FileFailed : InstkarExit::Success;
}

} // namespace

QString instkarUsage()
{
    return QStringLiteral("Aufruf: instkar                      (Installierung im Dialog)\n"
                          "        instkar --target VERZEICHNIS [--source VERZEICHNIS] [--no-menu]\n"
                          "        instkar --expand EINGABE AUSGABE");
}

InstkarCall parseInstkarCall(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return {};
    // The search covers all arguments, so "--target X --expand" gets the message about mixing and
    // not the one about an unknown option.
    if (arguments.contains(QLatin1String("--expand"))) {
        if (arguments.first() != QLatin1String("--expand"))
            return wrong(QStringLiteral("--expand lässt sich nicht mit anderen Angaben verbinden."));
        return parseExpand(arguments);
    }
    return parseInstall(arguments);
}

int runWindowless(const InstkarCall& call, const QString& programDir, QTextStream& messages)
{
    switch (call.kind) {
    case InstkarCall::Kind::Install:
        return runInstall(call, programDir, messages);
    case InstkarCall::Kind::Expand: {
        // This check has to come before copyExpanded: writing to the file that is being read would
        // destroy the input.
        if (inputOverwrittenBy(call.output, {{call.input, QStringLiteral("Eingabedatei")}})) {
            messages << QStringLiteral("Die Ausgabedatei %1 ist die Eingabedatei; sie wird nicht überschrieben.")
                            .arg(call.output)
                     << '\n';
            messages.flush();
            return InstkarExit::WrongCall;
        }
        QString error;
        if (copyExpanded(call.input, call.output, &error))
            return InstkarExit::Success;
        messages << error << '\n';
        return InstkarExit::FileFailed;
    }
    // A Window call has no work here; if one arrives, it ends like a Wrong call, with the usage
    // text after an empty problem line.
    case InstkarCall::Kind::Window:
    case InstkarCall::Kind::Wrong:
        break;
    }
    messages << call.problem << '\n' << instkarUsage() << '\n';
    messages.flush();
    return InstkarExit::WrongCall;
}

} // namespace kardeno
