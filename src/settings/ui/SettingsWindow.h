#pragma once

#include "settings/SettingsFormController.h"
#include "platform/ui/ModalGuard.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QAbstractButton;

namespace kardeno {

class SettingsFormView;

// A settings window ("Absendereingabe", "allgemeine Einstellung", "spezial Einstellung"): draws what its
// controller holds, forwards the user's acts to it and closes when it asks to. A failure inside an act closes the
// window and is thrown again by rethrowFailure(), after the window's loop has ended.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettingsWindow(SettingsFormController& controller, QWidget* parent = nullptr);

    SettingsFormView* form() const { return m_form; }
    QAbstractButton* button(int id) const { return m_buttons.value(id); }
    void rethrowFailure() { m_guard.rethrow(); }

    void reject() override; // Esc of the dialog itself

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void sync();

    SettingsFormController& m_controller;
    SettingsFormView* m_form = nullptr;
    QHash<int, QAbstractButton*> m_buttons;
    ModalGuard m_guard{*this};
    bool m_ending = false;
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
