#pragma once

#include "gridform/ui/GridFormWindow.h"
#include "settings/SettingsFormController.h"

#include <functional>

namespace kardeno {

// A settings window ("Absendereingabe", "allgemeine Einstellung", "spezial Einstellung"): the form of its
// controller with the button panel, and the check box "Adressenvergleich" in the general window. A failure inside an
// act closes the window and is thrown again by rethrowFailure(), after the window's loop has ended.
class SettingsWindow : public GridFormWindow {
    Q_OBJECT
public:
    explicit SettingsWindow(SettingsFormController& controller, QWidget* parent = nullptr);
};

// Runs the settings window of that kind until it is closed: " Ü&bernehmen " has saved the configuration,
// " &Abbruch " and Esc have read it again.
void runSettingsWindow(SettingsWindowKind kind, AppContext& context, QWidget* parent);

// The serial port dialog and the choice of the hand-over program belong to the modem's subsystem, which installs
// them here at start-up. Without them the two buttons of the special window do nothing.
struct ModemSettingsActions {
    std::function<void(AppContext& context, QWidget* parent)> setUpSerialPort;
    std::function<bool(AppContext& context, QWidget* parent)> chooseHandOverProgram;
};
void setModemSettingsActions(ModemSettingsActions actions);

} // namespace kardeno
