#pragma once

#include "print/job/FormPrintCommands.h"

class QWidget;

namespace kardeno {

// "Formular auswählen" and "Serienbrieftext auswählen" as Qt file dialogs.
class FormFileDialogs : public FormFileChooser {
public:
    explicit FormFileDialogs(QWidget* parent) : m_parent(parent) {}
    QString chooseFormFile(const QString& startPath) override;
    QString chooseLetterText() override;

private:
    QWidget* m_parent;
};

} // namespace kardeno
