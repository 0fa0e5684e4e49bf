#pragma once

#include "settings/AppContext.h"

#include <QStringList>

namespace kardeno {

// The start-up steps that need no window.

// Paths and titles: the program directory, the user's data directory, TEMP from the environment (blank: TMPDIR,
// then /tmp), the appointment file; no database yet.
AppState initialState(const QString& programDir, const QStringList& environment);

// Every setting at its initial value (before the configuration file is read).
AppSettings initialSettings(const AppState& state, const Clock& clock);

// When the configuration named no database: "Standart.ADR" in the program directory, with its ".ARS" and
// ".ARM" files beside it.
void applyDefaultDatabase(AppState& state);

// The file names of the special-data and multimedia files: the path up to and including its last "." followed
// by "ARS" and "ARM".
QString replaceExtension(const QString& path, const QString& extension);

// Reads the configuration file (it may set the database, the current record, every setting and noConfigFound).
void readConfiguration(AppContext& context);

// Shutdown before the windows close: the configuration is saved unconditionally, then help is told to quit.
void shutdown(AppContext& context);

// Opens and closes the main database file, which creates it when missing. Failures are ignored.
void openMainFileQuietly(AppContext& context);

} // namespace kardeno
