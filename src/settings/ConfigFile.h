#pragma once

#include "settings/AppContext.h"

#include <QByteArray>
#include <QString>

namespace kardeno {

// The configuration file "ZEKKarde.CFG": three header lines, then sections of a key line, a count line and a
// body (count > 0: that many lines; count <= 0: -count raw bytes), Windows-1252, CR LF.

enum class ConfigReadOutcome {
    Read,        // the file was read as far as it goes
    WrongHeader, // the first line is not "ZEK-FILEFORMAT": nothing was read
    Damaged,     // a number could not be read or a section was cut short; values read before stay
};

// Reads a configuration file's contents into settings and state. "Datenbank" and CurrentRecord are taken only
// when no database was set when reading began.
ConfigReadOutcome readConfig(const QByteArray& contents, AppSettings& settings, AppState& state);

// The whole file as saveSettings writes it.
QByteArray writeConfig(const AppSettings& settings, const AppState& state);

// Where the configuration is looked up: the program directory first, then the user's data directory. Empty when
// neither has one.
QString findConfigFile(const AppState& state);
QString configFileName(); // "ZEKKarde.CFG"

// Reads the configuration file into the context and sets noConfigFound. A damaged file is reported with the
// alert "Die ZEK-Konfigdatei ist fehlerhaft" and rewritten from the values held afterwards. Ends, however it
// ends, with the context's refreshDatabaseMenu.
void loadSettings(AppContext& context);
// Drops what a window changed in the settings ("&Abbruch"): reads the configuration file again. Without one there
// is nothing to read, and the settings the window opened with come back, so that a cancelled first start keeps the
// initial settings.
void discardSettingsChanges(AppContext& context, const AppSettings& openedWith);

// Writes every setting to "ZEKKarde.CFG" in the program directory as an output (OutputFile): the new file takes
// the old one's place in one step, and the old one stays as it was when it cannot be written whole. Throws
// FileError naming the file when it cannot be written.
void saveSettings(const AppContext& context);

} // namespace kardeno
