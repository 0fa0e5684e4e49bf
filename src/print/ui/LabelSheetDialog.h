#pragma once

#include "print/LabelSheetController.h"

#include <QDialog>
#include <QHash>

#include <exception>
#include <functional>

class QPushButton;

namespace kardeno {

class LabelSheetView;

// "Aufkleberdruck": draws what its controller holds, forwards the user's acts to it and closes when it asks to.
// A failure inside an act closes the dialog and is thrown again by rethrowFailure(), after its loop has ended.
class LabelSheetDialog : public QDialog {
    Q_OBJECT
public:
    explicit LabelSheetDialog(LabelSheetController& controller, QWidget* parent = nullptr);

    LabelSheetView* form() const { return m_form; }
    QPushButton* button(int id) const { return m_buttons.value(id); }
    void rethrowFailure();

    void reject() override; // Esc of the dialog itself

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void act(const std::function<void()>& action);

    LabelSheetController& m_controller;
    LabelSheetView* m_form = nullptr;
    QHash<int, QPushButton*> m_buttons;
    std::exception_ptr m_failure;
    bool m_ending = false;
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
