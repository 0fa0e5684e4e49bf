#pragma once

#include "settings/AppContext.h"

class QWidget;

namespace kardeno {

// "Programm zur Modemübergabe wählen": the chosen program becomes the hand-over program of the settings (trimmed).
// True when it changed (the caller draws its window again); a cancelled dialog changes nothing.
bool chooseHandOverProgram(AppContext& context, QWidget* parent);

} // namespace kardeno
