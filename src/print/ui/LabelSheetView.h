#pragma once

#include "gridform/FieldInput.h"
#include "gridform/FieldRegistry.h"
#include "gridform/GridMetrics.h"

#include <QWidget>

namespace kardeno {

class LabelSheetController;

// Paints "Aufkleberdruck" (page size, labels, framed fields, caret and the preview of the sheet) on the character
// grid and hands keys and clicks to the dialog. The buttons are its children, placed by LabelSheetDialog.
class LabelSheetView : public QWidget {
    Q_OBJECT
public:
    LabelSheetView(LabelSheetController& controller, const GridMetrics& grid, QWidget* parent = nullptr);

    const GridMetrics& grid() const { return m_grid; }
    // Where a field lies (for tests that click into it).
    QRect fieldRect(int field) const { return m_registry.rect(field); }

signals:
    void keyTyped(const kardeno::KeyPress& press);
    void fieldClicked(int field);
    void caretClicked(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void paintPreview(class QPainter& painter) const;

    LabelSheetController& m_controller;
    GridMetrics m_grid;
    FieldRegistry m_registry;
    int m_pressedField = -1;
};

} // namespace kardeno
