#pragma once

#include "print/job/PrinterSlots.h"

class QWidget;

namespace kardeno {

// The print and print-setup dialogs of Qt for a printer slot, and the file dialog for PDF output.
class QtPrintDialogs : public PrintDialogs {
public:
    explicit QtPrintDialogs(QWidget* parent) : m_parent(parent) {}
    std::optional<Result> run(const PrinterChoice& initial, int copies, int flags) override;
    QString askPdfFile() override;

private:
    QWidget* m_parent;
};

} // namespace kardeno
