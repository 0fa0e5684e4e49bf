#pragma once

#include "addresswin/SubWindowController.h"
#include "platform/ui/ModalGuard.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QPushButton;

namespace kardeno {

class SubWindowView;

// The frame of the special-data and multimedia windows: draws what the controller holds, forwards the user's
// acts to it and closes when it asks to. A failure inside an act closes the window and is kept for the caller
// (rethrowFailure), after the window's loop has ended.
class SubWindow : public QDialog {
    Q_OBJECT
public:
    // The window's geometry and its field registry follow from the grid of its font.
    using GeometryOf = SubWindowGeometry (*)(const GridMetrics&);
    using RegistryOf = FieldRegistry (*)(const GridMetrics&);
    SubWindow(SubWindowController& controller, GeometryOf geometryOf, RegistryOf registryOf, QWidget* parent = nullptr);

    SubWindowView* form() const { return m_form; }
    const GridMetrics& grid() const;
    QPushButton* button(int id) const { return m_buttons.value(id); }
    void rethrowFailure() { m_guard.rethrow(); }

    void reject() override; // Esc of the dialog itself and the close box

protected:
    void closeEvent(QCloseEvent* event) override;
    void act(const std::function<void()>& action);

private:
    void sync();

    SubWindowController& m_controller;
    SubWindowView* m_form = nullptr;
    QHash<int, QPushButton*> m_buttons;
    ModalGuard m_guard{*this};
    bool m_ending = false;
};

} // namespace kardeno
