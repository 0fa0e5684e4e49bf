#pragma once

#include "addresswin/AddressFormLayout.h"
#include "gridform/FieldInput.h"

#include <QWidget>

namespace kardeno {

class AddressWindowController;

// Paints the address form (panels, labels, framed fields, caret) on the character grid and hands keys and
// clicks to the controller. The window's buttons and scroll bar are its children, placed by AddressWindow.
class AddressFormView : public QWidget {
    Q_OBJECT
public:
    AddressFormView(AddressWindowController& controller, const GridMetrics& grid, QWidget* parent = nullptr);

    const GridMetrics& grid() const { return m_grid; }
    const FieldRegistry& registry() const { return m_registry; }
    // Where the field of a slot lies (for tests that click into a field).
    QRect fieldRect(int slot) const;

signals:
    // Every act is forwarded through the window so that it can trap failures.
    void keyTyped(const kardeno::KeyPress& press);
    void fieldClicked(int registryNumber);
    void caretClicked(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void drawPanels(class QPainter& painter);
    void drawFields(QPainter& painter);

    AddressWindowController& m_controller;
    GridMetrics m_grid;
    FieldRegistry m_registry;
    int m_pressedField = -1;
};

} // namespace kardeno
