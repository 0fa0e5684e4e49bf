#pragma once

#include "platform/ui/ModalGuard.h"
#include "print/job/PrintDialogsLogic.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QRadioButton;

namespace kardeno {

// "Druckereinrichtung": a printer and a copy count for each of the four printer slots.
class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    PrinterSetupDialog(PrinterSetupController& controller, QWidget* parent = nullptr);

    // Runs the dialog; a failure inside (the configuration file could not be written) is thrown afterwards.
    void run();

    QLineEdit* copyField(int slot) const { return m_copies[slot - 1]; }
    QRadioButton* slotButton(int slot) const { return m_slots[slot - 1]; }

protected:
    void reject() override;
    void done(int result) override;

private:
    int checkedSlot() const;

    PrinterSetupController& m_controller;
    std::array<QRadioButton*, PrinterSlotCount> m_slots{};
    std::array<QLineEdit*, PrinterSlotCount> m_copies{};
    ModalGuard m_guard{*this};
};

} // namespace kardeno
