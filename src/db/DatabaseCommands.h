#pragma once

#include "settings/AppContext.h"

#include <QString>

#include <functional>

namespace kardeno {

// How the database commands ask for file names. Both return the chosen full path, or an empty string when the
// user cancels.
class DatabaseFileChooser {
public:
    virtual ~DatabaseFileChooser() = default;
    // "Datenbank wählen": an existing file; filters ZEK-Kardeno (*.ADR), ZEK-Belvina (*.ARD), Alle Dateien (*.*).
    virtual QString chooseDatabaseToOpen() = 0;
    // A save dialog with this title; filters ZEK-Kardeno (*.ADR), Alle Dateien (*.*); default extension "ADR";
    // asks before overwriting an existing file.
    virtual QString chooseDatabaseToSave(const QString& title) = 0;
};

// The "&Datei" menu's commands on whole databases: new, open, save under a new name, delete. File failures are
// thrown (FileError) for the command wrapper.
class DatabaseCommands {
public:
    DatabaseCommands(AppContext& context, DatabaseFileChooser& chooser, std::function<void()> repaint = {})
        : m_context(context), m_chooser(chooser), m_repaint(std::move(repaint))
    {
    }

    void newDatabase();    // "&Neu"
    void openDatabase();   // "&Datenbank öffnen..."
    void saveDatabaseAs(); // "Datenbank &speichern unter..."
    void deleteDatabase(); // "Datenbank &löschen..."

    // More records than this and a database opens at its last record.
    static constexpr int StartAtLastAbove = 200;

private:
    enum class CopyOutcome { Copied, SourceMissing, Failed };
    CopyOutcome copyDatabaseFile(const QString& source, const QString& target);
    void refuseBelvina();
    void useDatabase(const QString& path); // sets the three paths and forgets the slot hints
    void removeIfExists(const QString& path);

    AppContext& m_context;
    DatabaseFileChooser& m_chooser;
    std::function<void()> m_repaint;
};

} // namespace kardeno
