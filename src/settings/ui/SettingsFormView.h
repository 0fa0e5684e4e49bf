#pragma once

#include "gridform/FieldInput.h"
#include "settings/SettingsFormLayout.h"

#include <QWidget>

namespace kardeno {

class SettingsFormController;

// Paints a settings form (panel, strip, labels, framed fields, caret) on the character grid and hands keys and
// clicks to the window. The buttons are its children, placed by SettingsWindow.
class SettingsFormView : public QWidget {
    Q_OBJECT
public:
    SettingsFormView(SettingsFormController& controller, const GridMetrics& grid, QWidget* parent = nullptr);

    const GridMetrics& grid() const { return m_grid; }
    const FieldRegistry& registry() const { return m_registry; }
    // Where the line of a slot lies (for tests that click into a field).
    QRect fieldRect(int slot) const;

signals:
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
    void drawFrame(class QPainter& painter, const SettingsFrame& frame) const;

    SettingsFormController& m_controller;
    GridMetrics m_grid;
    FieldRegistry m_registry;
    int m_pressedField = -1;
};

} // namespace kardeno
