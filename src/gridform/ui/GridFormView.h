#pragma once

#include "gridform/FieldInput.h"
#include "gridform/FieldRegistry.h"
#include "gridform/GridMetrics.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace kardeno {

class GridFormController;

// Paints a form on the character grid (grey ground, sunken input frames, the fixed texts, the text of every field
// and the caret) and hands keys and clicks to its window. The window adds its buttons as children and may paint
// panels under the fields (backdrop) and pictures over them (overlay).
class GridFormView : public QWidget {
    Q_OBJECT
public:
    GridFormView(GridFormController& controller, const GridMetrics& grid, QWidget* parent = nullptr);

    const GridMetrics& grid() const { return m_grid; }
    const FieldRegistry& registry() const { return m_registry; }
    // Where the (first) line of a slot's field lies, for tests that click into it.
    QRect fieldRect(int slot) const;
    void setBackdrop(std::function<void(QPainter&)> painter) { m_backdrop = std::move(painter); }
    void setOverlay(std::function<void(QPainter&)> painter) { m_overlay = std::move(painter); }

signals:
    // Every act goes through the window, so that it can trap failures.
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
    GridFormController& m_controller;
    GridMetrics m_grid;
    FieldRegistry m_registry;
    std::vector<QRect> m_frames;
    std::function<void(QPainter&)> m_backdrop;
    std::function<void(QPainter&)> m_overlay;
    int m_pressedField = -1;
};

} // namespace kardeno
