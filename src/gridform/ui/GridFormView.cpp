/*
 * Paints the form and turns mouse and key events into signals, without changing the controller
 * itself. Painting and hit testing use the same registry, so a click meets the field that is seen.
 * Texts, current slot and caret are asked of the controller at each paint, so a repaint is enough
 * to show a new state.
 */
#include "gridform/ui/GridFormView.h"

#include "gridform/GridFormController.h"
#include "gridform/ui/FormPainting.h"
#include "platform/CodePage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kardeno {

// Registry and frames are computed once here for the given grid; labels and slot texts may change
// later, the places of the fields do not.
GridFormView::GridFormView(GridFormController& controller, const GridMetrics& grid, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_grid(grid), m_registry(controller.registry(grid)),
      m_frames(controller.inputFrames(grid))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

QRect GridFormView::fieldRect(int slot) const
{
    // A slot may own several lines; the first one counts, and a slot without a line gives an empty
    // rectangle.
    for (int number = 0; number < m_registry.size(); ++number) {
        if (m_controller.slotForRegistryNumber(number) == slot)
            return m_registry.rect(number);
    }
    return {};
}

// A field's text starts just inside its registered line, where the grid puts its column and row.
void GridFormView::paintEvent(QPaintEvent*)
{
    // The order makes the layers: ground, backdrop, frames, texts with the caret, overlay.
    QPainter p(this);
    p.fillRect(rect(), FormColour::Background);
    if (m_backdrop)
        m_backdrop(p);
    for (const QRect& frame : m_frames)
        inputFrame(p, frame);

    // drawText takes the baseline, so the ascent is added to the top of each text.
    const QFontMetrics metrics(font());
    p.setPen(Qt::black);
    for (const GridText& label : m_controller.labels())
        p.drawText(m_grid.x(label.column), m_grid.y(label.row) + metrics.ascent(), fromAnsi(label.text));
    for (int number = 0; number < m_registry.size(); ++number) {
        const QRect& line = m_registry.rect(number);
        const int slot = m_controller.slotForRegistryNumber(number);
        if (line.isEmpty() || slot < 0)
            continue;
        const int x = line.left() + 1;
        const int y = line.top() + 1;
        p.drawText(x, y + metrics.ascent(), fromAnsi(m_controller.slotText(slot)));
        // With cw 8 and the caret at 3, the bar stands 24 pixels right of the text's start.
        if (slot == m_controller.currentSlot() && hasFocus())
            p.fillRect(QRect(x + m_controller.caret() * m_grid.cw, y, 2, m_grid.lh), Qt::black);
    }
    if (m_overlay)
        m_overlay(p);
}

void GridFormView::keyPressEvent(QKeyEvent* event)
{
    emit keyTyped(KeyPress{event->key(), event->modifiers(), event->text(), event->isAutoRepeat()});
    // An accepted key does not go on to the dialog, which would act on Escape and Enter itself.
    event->accept();
}

bool GridFormView::focusNextPrevChild(bool)
{
    return false; // Tab belongs to the field loop
}

// A click into the field being edited places the caret at once; a click into another field counts when the button
// is released.
void GridFormView::mousePressEvent(QMouseEvent* event)
{
    // Forgets an earlier press, so that a release after a click beside the fields reports nothing.
    m_pressedField = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int hit = m_registry.hit(at.x(), at.y());
    if (hit < 0)
        return;
    if (m_controller.slotForRegistryNumber(hit) == m_controller.currentSlot()) {
        const int left = m_registry.rect(hit).left() + 1;
        // Half a character is added to round to the nearest gap: with cw 8, 11 pixels give 15 / 8
        // = 1 and 12 give 16 / 8 = 2.
        emit caretClicked((at.x() - left + m_grid.cw / 2) / m_grid.cw);
        return;
    }
    m_pressedField = hit;
}

void GridFormView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressedField >= 0) {
        const int hit = m_pressedField;
        // Cleared before the signal, so events handled during it find no pressed field. Where the
        // button is released does not matter.
        m_pressedField = -1;
        emit fieldClicked(hit);
    }
}

} // namespace kardeno
