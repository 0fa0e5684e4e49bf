#pragma once

#include "platform/ProgramInputs.h"
#include "settings/AppState.h"

#include <QList>

namespace kardeno {

// The files the program works from in the state: the three files of the current database, the appointment file
// and the configuration (as found, and where it is saved).
QList<ProgramInput> stateInputs(const AppState& state);

// Removes what runs of the program that ended without cleaning up (killed, crashed) left in the program's places:
// spool files in the private temporary directory and temporary files of a configuration save. Only the
// program's own work files go, and only those no running program holds.
void removeLeftoverWorkFiles(AppState& state);

// The spool files of print jobs in the private temporary directory: "Druck-" + six letters + ".pdf".
QString spoolFilePrefix();
QString spoolFileSuffix();

} // namespace kardeno
