#pragma once

#include "platform/ui/ModalGuard.h"
#include "print/job/FormsSettings.h"

#include <QDialog>
#include <QHash>

class QPushButton;

namespace kardeno {

// "Formulare": a button for each printing purpose that chooses its form file; "&OK" keeps the choices,
// "&Abbruch" (and the close box) drops them.
class FormsDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormsDialog(FormsController& controller, QWidget* parent = nullptr);

    // Runs the dialog until it is closed; a failure inside is thrown afterwards.
    void run();

    QPushButton* formButton(FormSetting setting) const { return m_buttons.value(static_cast<int>(setting)); }

    void reject() override;

private:
    void showForms();

    FormsController& m_controller;
    QHash<int, QPushButton*> m_buttons;
    ModalGuard m_guard{*this};
};

} // namespace kardeno
