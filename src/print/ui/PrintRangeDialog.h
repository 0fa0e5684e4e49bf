#pragma once

#include "platform/ui/ModalGuard.h"
#include "print/job/PrintDialogsLogic.h"

#include <QDialog>

#include <array>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kardeno {

// "Drucker-Dialog": which addresses, how many copies, on the slot's printer.
class PrintRangeDialog : public QDialog {
    Q_OBJECT
public:
    PrintRangeDialog(PrintRangeController& controller, int copies, QWidget* parent = nullptr);

    // "&Vorschau" shows what preview gives for the choice; without one the button is not there.
    void setPreview(RangePreview preview);

    // The result after "&Drucken"; nothing after "&Abbruch". A failure inside is thrown afterwards.
    std::optional<PrintRangeResult> run();

    QRadioButton* rangeButton(int index) const { return m_ranges[index]; }
    QLineEdit* copiesField() const { return m_copies; }
    QPushButton* previewButton() const { return m_previewButton; }

private:
    // The range of the checked button; with none checked, every address that matches is searched.
    PrintRange checkedRange() const;
    void print();
    void showPreview();

    PrintRangeController& m_controller;
    std::array<QRadioButton*, 5> m_ranges{};
    QLineEdit* m_copies;
    QPushButton* m_previewButton;
    RangePreview m_preview;
    std::optional<PrintRangeResult> m_result;
    ModalGuard m_guard{*this};
};

} // namespace kardeno
