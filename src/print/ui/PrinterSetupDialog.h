#pragma once

#include "print/PrintDialogsLogic.h"

#include <QDialog>

#include <array>
#include <exception>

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
    void guarded(const std::function<void()>& action);

    PrinterSetupController& m_controller;
    std::array<QRadioButton*, PrinterSlotCount> m_slots{};
    std::array<QLineEdit*, PrinterSlotCount> m_copies{};
    std::exception_ptr m_failure;
};

} // namespace kardeno
