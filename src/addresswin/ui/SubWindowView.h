#pragma once

#include "gridform/FieldInput.h"
#include "addresswin/SubWindowLayout.h"

#include <QWidget>

#include <functional>

namespace kardeno {

class SubWindowController;

// Paints a special-data or multimedia form (panel, strip, labels, framed fields, caret) on the character grid and
// hands keys and clicks to the window. The buttons are its children, placed by SubWindow.
class SubWindowView : public QWidget {
    Q_OBJECT
public:
    SubWindowView(SubWindowController& controller, const GridMetrics& grid, const SubWindowGeometry& geometry,
                  FieldRegistry registry, QWidget* parent = nullptr);

    const GridMetrics& grid() const { return m_grid; }
    const FieldRegistry& registry() const { return m_registry; }
    // Where the field of a slot lies (registry numbers equal slots).
    QRect fieldRect(int slot) const { return m_registry.rect(slot); }
    // Drawn after the fields: the multimedia window's preview.
    void setExtraPainter(std::function<void(QPainter&)> painter) { m_extraPainter = std::move(painter); }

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
    SubWindowController& m_controller;
    GridMetrics m_grid;
    SubWindowGeometry m_geometry;
    FieldRegistry m_registry;
    std::function<void(QPainter&)> m_extraPainter;
    int m_pressedField = -1;
};

} // namespace kardeno
