#pragma once

#include "gridform/ui/GridFormWindow.h"
#include "print/labels/LabelSheetController.h"

namespace kardeno {

// "Aufkleberdruck": the form of its controller with the picture of the sheet. A failure inside an act closes the
// dialog and is thrown again by rethrowFailure(), after its loop has ended.
class LabelSheetDialog : public GridFormWindow {
    Q_OBJECT
public:
    explicit LabelSheetDialog(LabelSheetController& controller, QWidget* parent = nullptr);

protected:
    int closingResult() const override { return m_controller.accepted() ? QDialog::Accepted : QDialog::Rejected; }

private:
    LabelSheetController& m_controller;
};

// The desktop behind the dialog: the file dialogs, the print setup of the label printer and its measure, the help,
// the preview and the printout of its sheet.
class DesktopLabelSheetActions : public LabelSheetActions {
public:
    DesktopLabelSheetActions(AppContext& context, QWidget* parent) : m_context(context), m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void beep() override;
    QString chooseLayoutToLoad() override;
    QString chooseLayoutToSave() override;
    void setUpLabelPrinter() override;
    PageSize measureLabelPrinter() override;
    void showHelp() override;
    bool showPreview(const LabelLayout& layout) override;
    void printSample(const LabelLayout& layout) override;

private:
    AppContext& m_context;
    QWidget* m_parent;
};

// "E&tikettendruck...": runs the dialog until it is closed; true when the user chose "Aus&wahl" (the settings are
// saved then).
bool runLabelSheetDialog(AppContext& context, QWidget* parent);

} // namespace kardeno
