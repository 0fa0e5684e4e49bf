#pragma once

#include "appointments/AppointmentDialogController.h"
#include "appointments/ui/AppointmentWindowStyle.h"
#include "platform/ui/ModalGuard.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kardeno {

// "Terminbearbeitung": shows its controller's four texts and forwards the buttons to it. Runs until the
// controller closes; the close box and Esc do nothing.
class AppointmentDialogWindow : public QDialog {
    Q_OBJECT
public:
    // Control ids of the dialog.
    enum ControlId {
        DatumId = 100,
        ZeitId = 101,
        MitWemId = 102,
        InfoId = 103,
        OkId = 108,
        HelpId = 109,
        CancelId = 110,
        ChooseAddressId = 111, // normal mode only
    };

    // chooser: how "Adresse &wählen" finds an address (not used in alarm mode).
    AppointmentDialogWindow(AppointmentDialogController& controller, AppointmentAddressChooser& chooser,
                            QWidget* parent = nullptr);

    // Opens the dialog on a record of the open file and runs it until it is closed. Failures inside are thrown
    // after the dialog has closed.
    static void run(AppContext& context, AppointmentStore& store, std::int32_t index, bool alarmMode, QWidget* parent);

    QLineEdit* lineEdit(int id) const;
    QPlainTextEdit* infoEdit() const { return m_info; }
    QPushButton* button(int id) const { return m_buttons.value(id); }
    void rethrowFailure() { m_guard.rethrow(); }

    void reject() override {} // Esc does nothing

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void showTexts();
    void takeTexts();
    QPushButton* addButton(int id, const QString& caption, const QRect& place);

    AppointmentDialogController& m_controller;
    AppointmentAddressChooser& m_chooser;
    QHash<int, QLineEdit*> m_lines;
    QPlainTextEdit* m_info = nullptr;
    QHash<int, QPushButton*> m_buttons;
    ModalGuard m_guard{*this};
};

} // namespace kardeno
