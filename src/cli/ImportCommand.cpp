// kardeno import: adds the addresses of a merge data, Ami Pro, Profi-Data or dBase file to the database, with the
// field assignment given on the command line.

#include "app/MenuTables.h"
#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "db/AddressDatabase.h"
#include "exchange/ImportRun.h"
#include "platform/CodePage.h"
#include "platform/FileLock.h"
#include "platform/Progress.h"

#include <QFileInfo>

namespace kardeno {
namespace {

struct FormatName {
    const char* name;
    ImportFormat format;
};
// A new format needs just a row here: formatNames offers the names to the option, and readCall
// looks the format up in the same table.
constexpr FormatName FormatNames[] = {
    {"word", ImportFormat::Word},
    {"amipro", ImportFormat::AmiPro},
    {"profidata", ImportFormat::ProfiData},
    {"dbase", ImportFormat::DBase},
};

QStringList formatNames()
{
    QStringList names;
    for (const FormatName& format : FormatNames)
        names << QLatin1String(format.name);
    return names;
}

// The option holds the function instead of its result, because a QStringList cannot be part of a
// constexpr value.
constexpr OptionDeclaration FormatOption{OptionKind::Value, "--format", nullptr, formatNames};
constexpr OptionDeclaration FileOption{OptionKind::Value, "--file", "EINGABE"};
constexpr OptionDeclaration SeparatorOption{OptionKind::Value, "--separator", "Z"};
constexpr OptionDeclaration OemOption{OptionKind::Flag, "--oem"};
constexpr OptionDeclaration MapOption{OptionKind::Values, "--map", "ZIEL=FELD"};
constexpr OptionDeclaration DefaultOption{OptionKind::Values, "--default", "ZIEL=TEXT"};

// One --map or --default argument after parsing. The target counts address fields from 1, which is
// why targetName subtracts 1 to index the name list.
struct Assignment {
    int target = 0;
    QString text; // the import field's name, or the default
};

// "ZIEL=TEXT" with ZIEL a name of the address-field list; an empty text when it is fine, else the complaint.
QString parseAssignment(const QString& argument, Assignment& out)
{
    // Only the first equals sign separates, so the text may contain more of them: "X=a=b" gives
    // the name "X" and the text "a=b". Requiring a position above 0 refuses both a missing sign
    // (-1) and an empty name (0).
    const int eq = static_cast<int>(argument.indexOf(QLatin1Char('=')));
    const std::optional<int> target = eq > 0 ? targetByName(argument.left(eq)) : std::nullopt;
    if (!target)
        return QStringLiteral("Unbekanntes Zielfeld in \"%1\" (erlaubt: %2).")
            .arg(argument, fieldNameList().join(QStringLiteral(", ")));
    out.target = *target;
    out.text = argument.mid(eq + 1);
    // The text is converted with toAnsi later, for the field lookup or as the default, so
    // characters without a Windows-1252 code are refused here. The assignment is already filled at
    // this point; the caller must go by the returned complaint.
    if (!fitsAnsi(out.text))
        return QStringLiteral("\"%1\" enthält Zeichen, die Windows-1252 nicht kennt.").arg(argument);
    return {};
}

// Answers the import's questions from the command line.
class BatchImportDialogs : public ImportDialogs {
public:
    BatchImportDialogs(QString path, char separator, QList<Assignment> maps, QList<Assignment> defaults)
        : m_path(std::move(path)), m_separator(separator), m_maps(std::move(maps)), m_defaults(std::move(defaults))
    {
    }

    QString chooseImportFile(const ImportFileChoice&) override { return m_path; }
    char askSeparator() override { return m_separator; }
    // Takes the place of the assignment dialog. Maps are applied one by one, and the first that
    // cannot be applied ends the work with false and the reason in problem, which importAddresses
    // reads after runImport has returned.
    bool assignFields(FieldAssignment& assignment) override
    {
        // Set before any check, so that importAddresses can tell a file without fields, where this
        // method is not reached, from a mapping that was refused.
        m_fieldsDeclared = true;
        // An import field goes to one address field; the --map that named it first, by field.
        std::vector<const Assignment*> mappedBy(assignment.fields().size(), nullptr);
        for (const Assignment& map : m_maps) {
            const int field = findField(assignment.fields(), toAnsi(map.text));
            if (field < 0) {
                QStringList names;
                for (const ImportField& f : assignment.fields())
                    names << fromAnsi(f.name);
                problem = QStringLiteral("Die Importdatei hat kein Feld \"%1\" (Felder: %2).")
                              .arg(map.text, names.join(QStringLiteral(", ")));
                return false;
            }
            // For example, with --map A=X --map B=X the first pass stores its assignment under the
            // index of X, and the second finds it there and names both in the message. Case does
            // not matter, so X and x are the same field.
            if (const Assignment* earlier = mappedBy[std::size_t(field)]) {
                const QString name = fromAnsi(assignment.fields()[std::size_t(field)].name);
                problem = QStringLiteral("Das Feld \"%1\" der Importdatei ist mehrfach zugeordnet (%2 und %3); "
                                         "ein Feld kann nur in ein Adressfeld importiert werden.")
                              .arg(name, targetName(*earlier), targetName(map));
                // Makes importAddresses end with a usage error. An unknown field leaves the flag
                // off and ends with ExitError, as the same call could fit another file.
                usageProblem = true;
                return false;
            }
            // The pointer refers to an element of m_maps, which must not be changed while this
            // loop runs.
            mappedBy[std::size_t(field)] = &map;
            assignment.setTarget(field, map.target);
        }
        // Defaults are set only after every map was accepted.
        for (const Assignment& value : m_defaults)
            assignment.setDefault(value.target, toAnsi(value.text));
        return true;
    }

    bool fieldsDeclared() const { return m_fieldsDeclared; }
    QString problem;
    bool usageProblem = false; // the problem lies in the call, not in the file

private:
    static QString targetName(const Assignment& map)
    {
        return QStringLiteral("--map %1=%2").arg(fieldNameList().value(map.target - 1), map.text);
    }

    // The field of that name; a name longer than the file's names match when its start does.
    static int findField(const ImportFields& fields, const QByteArray& name)
    {
        // The full name is tried against all fields before the shortened one, so an exact match
        // wins over a field that merely shares the first NameLength bytes. For a name that is
        // already short enough both passes are the same.
        for (const QByteArray& wanted : {name, name.left(ImportField::NameLength)}) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                // Compared as Unicode text, not as bytes, so that upper and lower case also match
                // for umlauts.
                if (fromAnsi(fields[i].name).compare(fromAnsi(wanted), Qt::CaseInsensitive) == 0)
                    return int(i);
            }
        }
        return -1;
    }

    QString m_path;
    char m_separator;
    QList<Assignment> m_maps;
    QList<Assignment> m_defaults;
    bool m_fieldsDeclared = false;
};

// What a call of kardeno import asks for.
struct ImportCall {
    ImportFormat format = ImportFormat::Word;
    QString file;
    char separator = ';';
    bool oem = false;
    QList<Assignment> maps;
    QList<Assignment> defaults;
};

// Turns the options into a complete call or stops at the first problem. Separator and --oem may be
// missing and then keep the defaults of ImportCall; format, file and at least one --map are
// required.
std::optional<ImportCall> readCall(const ParsedOptions& options, QString& problem)
{
    ImportCall call;
    const std::optional<QString> formatName = options.value(FormatOption);
    const FormatName* format = nullptr;
    // A missing --format and an unknown name both leave the pointer null and get the same message,
    // which lists the choices.
    for (const FormatName& f : FormatNames) {
        if (formatName && formatName->compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            format = &f;
    }
    if (!format) {
        problem = QStringLiteral("Bitte das Format angeben: %1.").arg(synopsis(FormatOption));
        return std::nullopt;
    }
    call.format = format->format;
    call.file = options.value(FileOption).value_or(QString());
    if (call.file.isEmpty()) {
        problem = QStringLiteral("Es fehlt die Importdatei (--file DATEI).");
        return std::nullopt;
    }
    if (const std::optional<QString> separatorText = options.value(SeparatorOption)) {
        // A tab is hard to type in a shell, so the two characters backslash and t stand for it.
        // The replacement comes before the length test: "\t" becomes one character and passes,
        // ";;" stays two and is refused, as is an empty text.
        const QString text = *separatorText == QLatin1String("\\t") ? QStringLiteral("\t") : *separatorText;
        if (text.size() != 1 || !fitsAnsi(text)) {
            problem = QStringLiteral("--separator erwartet genau ein Zeichen.");
            return std::nullopt;
        }
        // The test above ensures one character with a Windows-1252 code, so the converted text has
        // its byte at index 0.
        call.separator = toAnsi(text)[0];
    }
    call.oem = options.given(OemOption);
    const QStringList mapTexts = options.values(MapOption);
    if (mapTexts.isEmpty()) {
        problem = QStringLiteral("Bitte mindestens eine Zuordnung angeben: --map ZIEL=FELD.");
        return std::nullopt;
    }
    const QStringList defaultTexts = options.values(DefaultOption);
    // Both options share one syntax and one parser. The order of the command line is kept, which
    // decides which of two conflicting maps is reported as the earlier one.
    for (const auto& [texts, list] : {std::pair{&mapTexts, &call.maps}, std::pair{&defaultTexts, &call.defaults}}) {
        for (const QString& text : *texts) {
            Assignment assignment;
            problem = parseAssignment(text, assignment);
            if (!problem.isEmpty())
                return std::nullopt;
            list->append(assignment);
        }
    }
    return call;
}

int importAddresses(BatchContext& batch)
{
    const std::optional<ImportCall> call = batch.readOptions(readCall);
    if (!call)
        return ExitUsage;
    if (!QFileInfo(call->file).isFile()) {
        batch.message(QStringLiteral("Die Importdatei %1 gibt es nicht.").arg(call->file));
        return ExitError;
    }
    // A database that does not exist yet skips the check. The lock lives only inside this block,
    // so it is gone before AddressDatabase is created and runImport starts.
    if (QFileInfo::exists(batch.app.state.databasePath)) {
        // Checked under the lock the import writes with: another import may be writing the file just now, and its
        // last record may still be half written.
        FileLock alone;
        alone.lockOrThrow(batch.app.state.databasePath, LockMode::Exclusive);
        if (!batch.checkDatabaseReadable())
            return ExitError;
    }

    BatchImportDialogs dialogs(QFileInfo(call->file).absoluteFilePath(), call->separator, call->maps, call->defaults);
    AddressDatabase db(batch.app);
    SilentProgress progress;
    const ImportResult result = runImport(db, call->format, call->oem, dialogs, progress);
    // The dialogs are asked before the result is looked at, since they know why an assignment was
    // refused. The usage flag comes first because problem is set in that case too.
    if (dialogs.usageProblem)
        return batch.usageError(dialogs.problem);
    if (!dialogs.problem.isEmpty()) {
        batch.message(dialogs.problem);
        return ExitError;
    }
    // No problem and no declared fields means that the import ended before it asked for an
    // assignment.
    if (!dialogs.fieldsDeclared()) {
        if (result.outcome == ImportResult::Outcome::Damaged)
            return ExitError; // message 51 said why
        batch.message(
            QStringLiteral("Die Importdatei %1 nennt keine Felder; es wurde nichts importiert.").arg(call->file));
        return ExitError;
    }
    const QString summary = QStringLiteral("%1 Adresse(n) importiert, %2 fast leere übergangen.\n")
                                .arg(result.stored)
                                .arg(result.refused);
    // The counts are printed for any outcome that gets this far, so an import that stopped early
    // still tells how many addresses it stored; only the exit code shows the difference.
    batch.out.write(summary.toUtf8());
    return result.outcome == ImportResult::Outcome::Imported ? ExitOk : ExitError;
}

} // namespace

// No lock is requested here because importAddresses takes an exclusive one itself for its check.
const BatchCommand ImportBatchCommand{
    "import",
    importAddresses,
    Drawing::Nothing,
    DatabaseLock::None,
    {&FormatOption, &FileOption, &SeparatorOption, &OemOption, &MapOption, &DefaultOption},
    "[--db] --format --file [--separator] [--oem] --map [--default]",
};

} // namespace kardeno
