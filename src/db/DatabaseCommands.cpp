/*
 * Carries out the menu commands that switch, create, copy and delete whole databases, each made of
 * a main file and two companion files. The shared AppState holds the three paths, the current
 * record and the slot hints, and these must always belong to the same database. Opening and
 * creating therefore take a snapshot first, point the state at the new file to try it, and put the
 * snapshot back if it fails or is declined. Saving under a new name works the other way round and
 * changes the state only after the copies are made.
 */
#include "db/DatabaseCommands.h"

#include "db/AddressDatabase.h"
#include "platform/Beep.h"
#include "platform/CodePage.h"
#include "platform/FileCopy.h"
#include "platform/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kardeno {
namespace {

bool sameDatabase(const QString& a, const QString& b)
{
    // Names that differ only in case count as the same database.
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // The canonical path resolves symbolic links and ".." parts, so two spellings of one file are
    // found equal. It is empty for a file that does not exist, and the check for that keeps two
    // missing files from counting as the same.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// The current database as a command found it, to return to.
struct CurrentDatabase {
    explicit CurrentDatabase(const AppState& state)
        : databasePath(state.databasePath), specialPath(state.specialPath), multimediaPath(state.multimediaPath),
          currentRecord(state.currentRecord), specialHint(state.specialHint), multimediaHint(state.multimediaHint)
    {
    }
    // Puts all six values back together: the record number and the hints mean nothing with the
    // paths of another database.
    void restore(AppState& state) const
    {
        state.databasePath = databasePath;
        state.specialPath = specialPath;
        state.multimediaPath = multimediaPath;
        state.currentRecord = currentRecord;
        state.specialHint = specialHint;
        state.multimediaHint = multimediaHint;
    }
    QString databasePath;
    QString specialPath;
    QString multimediaPath;
    qint32 currentRecord;
    qint32 specialHint;
    qint32 multimediaHint;
};

// Asks for a file name until the user gives one that the configuration can store or cancels. The configuration
// keeps names in Windows-1252: a name with other characters would come back with "?" in them and name nothing.
QString chooseStorableName(AlertPresenter& alerts, const std::function<QString()>& ask)
{
    for (;;) {
        const QString path = ask();
        if (path.isEmpty() || fitsAnsi(path))
            return path;
        showMessage(alerts, ButtonSet::Cancel, Message::NameNotStorable, {0, path, false});
    }
}

} // namespace

void DatabaseCommands::useDatabase(const QString& path)
{
    AppState& state = m_context.state;
    state.databasePath = path;
    const CompanionPaths companions = deriveCompanionPaths(path);
    state.specialPath = companions.special;
    state.multimediaPath = companions.multimedia;
    // A hint gained from the old companion files says nothing about the new ones, so both start
    // again at 0.
    state.specialHint = 0;
    state.multimediaHint = 0;
}

void DatabaseCommands::refuseBelvina()
{
    defaultBeep();
    showMessage(*m_context.alerts, ButtonSet::Cancel, Message::CannotOverwrite);
}

void DatabaseCommands::removeIfExists(const QString& path)
{
    // A file that does not exist is no error, since a database may lack its companion files.
    QFile file(path);
    if (file.exists() && !file.remove())
        throw FileError(file,
                        QStringLiteral("Die Datei %1 kann nicht gelöscht werden: %2").arg(path, fileErrorText(file)));
}

// Repeats the file dialog until a usable file is chosen or the user cancels. A cancel at the first
// dialog takes the current database again, or the default one if there is none.
void DatabaseCommands::openDatabase()
{
    AppState& state = m_context.state;
    const CurrentDatabase before(state);
    bool refused = false;
    for (;;) {
        const QString path = chooseStorableName(*m_context.alerts, [this] { return m_chooser.chooseDatabaseToOpen(); });
        state.currentRecord = 0;
        if (path.isEmpty() && refused && !before.databasePath.trimmed().isEmpty()) {
            // Cancelled after a refused file: back to the database of before the command.
            before.restore(state);
            return;
        }
        // After a refusal the state still names the refused file, so a cancel must not fall
        // through to the last branch; with no earlier database to return to, it takes the default.
        if (!path.isEmpty())
            useDatabase(path);
        else if (state.databasePath.trimmed().isEmpty() || refused)
            useDatabase(defaultDatabasePath(state.programDir));
        else
            useDatabase(state.databasePath);

        qint64 length = 0;
        try {
            // AddressDatabase gets only the context, so the state must already name the new file
            // here.
            AddressDatabase database(m_context);
            length = database.mainFileLength();
        } catch (...) {
            before.restore(state); // a file that cannot be opened never becomes the current database
            throw;
        }
        // The length must be a whole number of records: 1084 bytes are two, while 1100 leave a
        // rest of 16 and are refused. An empty file passes with no records.
        if (length % AddressRecord::Size != 0) {
            showMessage(*m_context.alerts, ButtonSet::Cancel, Message::NotAnAddressFile);
            if (m_repaint)
                m_repaint();
            refused = true;
            continue;
        }
        const qint64 records = length / AddressRecord::Size;
        // The last index is compared, not the count: 201 records open at record 0, 202 open at
        // index 201.
        if (records - 1 > StartAtLastAbove)
            state.currentRecord = static_cast<qint32>(records - 1);
        return;
    }
}

void DatabaseCommands::newDatabase()
{
    const QString path = chooseStorableName(
        *m_context.alerts, [this] { return m_chooser.chooseDatabaseToSave(QStringLiteral("NEU: Datenbank wählen")); });
    if (path.isEmpty())
        return;
    if (isBelvinaDatabase(path))
        return refuseBelvina();

    AppState& state = m_context.state;
    const CurrentDatabase before(state);
    // Only the main path is switched for the trial; the companion paths still belong to the
    // previous database until useDatabase() below.
    state.databasePath = path;
    qint64 length = 0;
    try {
        AddressDatabase database(m_context);
        length = database.mainFileLength();
    } catch (...) {
        before.restore(state);
        throw;
    }
    if (length != 0 && showMessage(*m_context.alerts, ButtonSet::YesNo, Message::ConfirmDeleteAll) != AnswerYes) {
        before.restore(state); // the previous database stays current
        return;
    }
    // Must come before the removals: it sets the companion paths of the new database, and without
    // it the special and multimedia files of the previous one would be deleted.
    useDatabase(path);
    if (length != 0) {
        removeIfExists(state.databasePath);
        removeIfExists(state.specialPath);
        removeIfExists(state.multimediaPath);
    }
    state.currentRecord = 0;
}

DatabaseCommands::CopyOutcome DatabaseCommands::copyDatabaseFile(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(source)) {
        // A special-data or multimedia file is made on first use, so a database may not have one yet: nothing to
        // copy and nothing to report. An old file of the target's name would otherwise be taken for the copy's.
        removeIfExists(target);
        return CopyOutcome::SourceMissing;
    }
    const qint64 copied = copyFile(source, target, *m_context.alerts);
    if (copied > 0)
        return CopyOutcome::Copied;
    // Without a positive count the sizes decide, because copying an empty file also moves no
    // bytes.
    const QFileInfo sourceInfo(source);
    const QFileInfo targetInfo(target);
    if (sourceInfo.size() == 0 && targetInfo.exists() && targetInfo.size() == 0)
        return CopyOutcome::Copied; // an empty file, copied
    return CopyOutcome::Failed;
}

void DatabaseCommands::saveDatabaseAs()
{
    AppState& state = m_context.state;
    const QString path = chooseStorableName(*m_context.alerts, [this] {
        return m_chooser.chooseDatabaseToSave(QStringLiteral("Datenbank speichern unter"));
    });
    // Saving a database onto itself must stop here, since the failure branch below removes the
    // target files, which would then be the current database.
    if (path.isEmpty() || sameDatabase(path, state.databasePath))
        return;
    if (isBelvinaDatabase(path))
        return refuseBelvina();

    const CompanionPaths target = deriveCompanionPathsByExtension(path);
    const QString sources[] = {state.databasePath, state.specialPath, state.multimediaPath};
    const QString targets[] = {path, target.special, target.multimedia};
    for (int i = 0; i < 3; ++i) {
        // SourceMissing counts as success. If the special file fails (i = 1), targets 0 and 1 are
        // removed, and target 2 has not been touched yet.
        if (copyDatabaseFile(sources[i], targets[i]) != CopyOutcome::Failed)
            continue;
        // A half-made copy is no database: it goes, and the current database stays.
        for (int k = 0; k <= i; ++k)
            QFile::remove(targets[k]);
        showMessage(*m_context.alerts, ButtonSet::Cancel, Message::SortCopyFailed);
        return;
    }
    // The current record and the hints stay, as the copies hold the same records in the same
    // places.
    state.databasePath = path;
    state.specialPath = target.special;
    state.multimediaPath = target.multimedia;
}

void DatabaseCommands::deleteDatabase()
{
    const QString path = m_chooser.chooseDatabaseToOpen();
    if (path.isEmpty())
        return;
    if (isBelvinaDatabase(path))
        return refuseBelvina();
    if (showMessage(*m_context.alerts, ButtonSet::YesNo, Message::ConfirmDeleteDatabase) != AnswerYes)
        return;

    const CompanionPaths companions = deriveCompanionPathsByExtension(path);
    // The main file goes first: if it cannot be removed, the exception leaves the companion files
    // in place.
    removeIfExists(path);
    removeIfExists(companions.special);
    removeIfExists(companions.multimedia);

    AppState& state = m_context.state;
    if (sameDatabase(path, state.databasePath)) {
        // With the path cleared, a cancel in openDatabase() leads to the default database instead
        // of back to the deleted file.
        state.databasePath.clear();
        openDatabase();
    }
}

} // namespace kardeno
