#pragma once

#include "gridform/GridButton.h"
#include "gridform/ui/GridFormView.h"
#include "platform/ui/ModalGuard.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <vector>

class QAbstractButton;

namespace kardeno {

class GridFormController;

// The frame of every form window on the character grid: its form view on the grid of the window's font, the buttons
// on the form, and the window loop's rules. Every act of the user runs through act(): it reaches the controller,
// the window shows the new state and closes when the controller asks to. A failure inside an act closes the window
// and is kept for whoever ran it (rethrowFailure), after the window's loop has ended.
class GridFormWindow : public QDialog {
    Q_OBJECT
public:
    GridFormView* form() const { return m_form; }
    const GridMetrics& grid() const { return m_form->grid(); }
    QAbstractButton* button(int id) const { return m_buttons.value(id); }
    void rethrowFailure() { m_guard.rethrow(); }

    void reject() override; // Esc of the dialog itself

protected:
    GridFormWindow(GridFormController& controller, const QFont& font, QWidget* parent);

    void closeEvent(QCloseEvent* event) override;
    // Push buttons and check boxes of the form at their places; a click presses the control.
    void addButtons(const std::vector<GridButton>& buttons);
    // A button the window made itself, its caption already set: a click presses the control.
    void addButton(int id, QAbstractButton* button, const QRect& place);
    void act(const std::function<void()>& action);
    // What the window shows after every act: the controller's caption and the form.
    virtual void showState();
    // What exec() returns when the controller closes the window.
    virtual int closingResult() const { return QDialog::Accepted; }
    ModalGuard& guard() { return m_guard; }

private:
    void sync();

    GridFormController& m_controller;
    GridFormView* m_form = nullptr;
    QHash<int, QAbstractButton*> m_buttons;
    ModalGuard m_guard{*this};
    bool m_ending = false;
};

} // namespace kardeno
