#pragma once

#include "appointments/AppointmentManagerController.h"
#include "appointments/ui/AppointmentWindowStyle.h"
#include "platform/ui/ModalGuard.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace kardeno {

// "Terminmanager": the list of appointments, the buttons and the alarm box. Runs until "B&eenden"; the close box
// and Esc do nothing.
class AppointmentManagerWindow : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        ListId = 100,
        NewId = 101,
        EditId = 102,
        DeleteId = 103,
        HelpId = 104,
        EndId = 105,
        AlarmBoxId = 106,
    };

    explicit AppointmentManagerWindow(AppointmentManagerController& controller, QWidget* parent = nullptr);

    // Runs the window until "B&eenden". Failures inside are thrown after it has closed.
    void run();

    QListWidget* list() const { return m_list; }
    QPushButton* button(int id) const { return m_buttons.value(id); }
    QCheckBox* alarmBox() const { return m_alarmBox; }

    void reject() override {} // Esc does nothing

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void showList();

    AppointmentManagerController& m_controller;
    QListWidget* m_list = nullptr;
    QCheckBox* m_alarmBox = nullptr;
    QHash<int, QPushButton*> m_buttons;
    ModalGuard m_guard{*this};
};

} // namespace kardeno
