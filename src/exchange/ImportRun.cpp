#include "exchange/ImportRun.h"

#include "db/AddressDatabase.h"
#include "db/ProgressScope.h"
#include "db/RecordFile.h"
#include "exchange/ImportStore.h"
#include "platform/CodePage.h"
#include "platform/FileLock.h"

#include <QFile>
#include <QFileInfo>

namespace kardeno {
namespace {

constexpr int SampleRecords = 8; // records read ahead for the values shown in the assignment window

// The busy cursor while the records are read, however the loop ends.
class BusyScope {
public:
    explicit BusyScope(ImportDialogs* dialogs) : m_dialogs(dialogs)
    {
        if (m_dialogs)
            m_dialogs->setBusy(true);
    }
    ~BusyScope()
    {
        if (m_dialogs)
            m_dialogs->setBusy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ImportDialogs* m_dialogs;
};

// An import takes free slots and appends: two programs doing so at once would write into the same slots. So it
// writes only while it holds the database alone (the exclusive lock; when another program has the database open,
// FileBusyError, reported with message 72). A process that holds a lock on its open database itself, as the desktop
// program does, joins it instead of being kept out by it. The main file is made first when it is missing, so that
// there is a file to lock.
void lockDatabaseAlone(AddressDatabase& db, FileLock& lock)
{
    AppState& state = db.context().state;
    RecordFile main(AddressRecord::Size);
    state.openingDatabaseFile = true;
    main.open(state.databasePath);
    state.openingDatabaseFile = false;
    main.close();
    lock.lockOrThrow(state.databasePath, LockMode::Exclusive);
}

void reportDamage(AppContext& context, const ImportReader& reader)
{
    MessageDetail detail;
    detail.errorText = reader.damageNote();
    showMessage(*context.alerts, ButtonSet::Cancel, Message::ImportFailed, detail);
}

std::vector<ImportValues> readSamples(ImportFormat format, const QString& path, const ImportReaderOptions& options)
{
    std::vector<ImportValues> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const std::unique_ptr<ImportReader> reader = makeImportReader(format, file, options);
    if (reader->readFields().empty())
        return records;
    ImportValues values;
    while (int(records.size()) < SampleRecords && reader->next(values) == ImportReader::Next::Record)
        records.push_back(values);
    return records;
}

ImportResult importRecordsImpl(AddressDatabase& db, ImportReader& reader, const FieldAssignment& assignment,
                               bool convertOem, ProgressSink& progress, ImportDialogs* dialogs)
{
    ImportResult result;
    result.outcome = ImportResult::Outcome::Imported;
    AppContext& context = db.context();
    const ImportFields& fields = assignment.fields();
    const bool anyTarget = assignment.anyTarget();

    FileLock alone;
    lockDatabaseAlone(db, alone);
    struct CloseFiles {
        AddressDatabase& db;
        ~CloseFiles() { db.close(); } // before the lock goes
    } closeFiles{db};
    db.openMainFile();
    db.openSpecialFile();
    db.holdForRun();

    ProgressScope scope(progress);
    BusyScope busy(dialogs);
    ImportStore store(db);
    ImportedAddress into{db.address, db.special};
    // The defaults are the same for every address: looked at once, stored in target order before the values.
    std::vector<PreparedValue> defaults;
    for (int target = 0; target < ImportTarget::DefaultCount; ++target) {
        const PreparedValue prepared = prepareImportValue(target, assignment.defaults()[std::size_t(target)]);
        if (prepared.destination.kind != TargetDestination::Kind::None)
            defaults.push_back(prepared);
    }
    ImportValueViews values;
    QByteArray converted;
    for (;;) {
        const ImportReader::Next next = reader.nextViews(values);
        if (next == ImportReader::Next::End)
            break;
        if (next == ImportReader::Next::Error) {
            // The addresses before the damaged place are stored first; when that fails, its message ends the import.
            if (!store.finish()) {
                result.outcome = ImportResult::Outcome::WriteFailed;
                break;
            }
            reportDamage(context, reader);
            result.outcome = ImportResult::Outcome::Damaged;
            break;
        }
        store.clearNext();
        into.hasSpecialData = false;
        for (const PreparedValue& value : defaults)
            storePreparedValue(into, value);
        if (!anyTarget)
            break;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].target == ImportTarget::None)
                continue;
            const QByteArrayView value = i < values.size() ? values[i] : QByteArrayView();
            if (convertOem) {
                converted = oemToAnsiText(value.toByteArray());
                storeImportValue(into, fields[i].target, converted);
            } else {
                storeImportValue(into, fields[i].target, value);
            }
        }

        const ImportStore::Outcome stored = store.store(into.numberSupplied, into.hasSpecialData);
        if (stored == ImportStore::Outcome::WriteFailed) {
            result.outcome = ImportResult::Outcome::WriteFailed;
            break;
        }
        if (stored == ImportStore::Outcome::Refused)
            ++result.refused;
        if (scope.stepAndCheckCancel(reader.progressCurrent(), reader.progressFinal())) {
            result.cancelled = true;
            break;
        }
    }
    if (result.outcome != ImportResult::Outcome::WriteFailed && !store.finish()) {
        result.outcome = ImportResult::Outcome::WriteFailed;
        result.cancelled = false;
    }
    result.stored = store.stored();
    return result;
}

} // namespace

ImportFileChoice importFileChoice(ImportFormat format)
{
    switch (format) {
    case ImportFormat::Word:
        return {QStringLiteral("Word Steuerdatei importieren"), QStringLiteral("WORD (*.DOC)"), QStringLiteral("*.DOC")};
    case ImportFormat::AmiPro:
        return {QStringLiteral("Ami Pro Steuerdatei importieren"), QStringLiteral("AmiPro (*.SAM)"),
                QStringLiteral("*.SAM")};
    case ImportFormat::ProfiData:
        return {QStringLiteral("Profi-Data Datenbank importieren"), QStringLiteral("Profi-Data"),
                QStringLiteral("*.K;*.A")};
    case ImportFormat::DBase:
        return {QStringLiteral("DBasedatei importieren"), QStringLiteral("DBase (*.DBF)"), QStringLiteral("*.DBF")};
    }
    return {};
}

ImportResult importRecords(AddressDatabase& db, ImportReader& reader, const FieldAssignment& assignment,
                           bool convertOem, ProgressSink& progress)
{
    return importRecordsImpl(db, reader, assignment, convertOem, progress, nullptr);
}

ImportResult runImport(AddressDatabase& db, ImportFormat format, bool convertOem, ImportDialogs& dialogs,
                       ProgressSink& progress)
{
    dialogs.repaintMainWindow();
    AppContext& context = db.context();
    context.state.specialHint = 0;
    {
        // Said now, before the user chooses and assigns, when another program keeps the database meanwhile.
        FileLock alone;
        lockDatabaseAlone(db, alone);
    }

    const QString path = dialogs.chooseImportFile(importFileChoice(format));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    ImportReaderOptions options;
    options.today = toAnsi(context.clock->dateText());
    if (format == ImportFormat::Word)
        options.separator = dialogs.askSeparator();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::unique_ptr<ImportReader> reader = makeImportReader(format, file, options);
    ImportFields fields = reader->readFields();
    if (fields.empty()) {
        if (reader->damageNote().isEmpty())
            return {};
        reportDamage(context, *reader);
        ImportResult damaged;
        damaged.outcome = ImportResult::Outcome::Damaged;
        return damaged;
    }
    std::vector<ImportValues> samples = readSamples(format, path, options);
    if (convertOem) {
        for (ImportField& field : fields)
            field.name = oemToAnsiText(field.name);
        for (ImportValues& record : samples) {
            for (QByteArray& value : record)
                value = oemToAnsiText(value);
        }
    }
    FieldAssignment assignment(fields);
    assignment.setSamples(samples);
    if (!dialogs.assignFields(assignment))
        return {};
    return importRecordsImpl(db, *reader, assignment, convertOem, progress, &dialogs);
}

} // namespace kardeno
