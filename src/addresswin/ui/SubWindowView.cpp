/*
 * Draws the form from the controller's labels and slot texts, and turns keys and clicks into
 * signals without changing the controller itself. One index serves as registry number and slot
 * number, so painting, hit tests and the comparison with the current slot must agree on it. A
 * press in the current field reports a caret column at once; a press in another field is kept in
 * m_pressedField and reported on release.
 */
#include "addresswin/ui/SubWindowView.h"

#include "addresswin/SubWindowController.h"
#include "addresswin/ui/FormPainting.h"
#include "platform/CodePage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kardeno {

SubWindowView::SubWindowView(SubWindowController& controller, const GridMetrics& grid,
                             const SubWindowGeometry& geometry, FieldRegistry registry, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_grid(grid), m_geometry(geometry), m_registry(std::move(registry))
{
    setObjectName(QStringLiteral("subWindowForm"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFixedSize(geometry.window.size());
}

void SubWindowView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FormColour::Background);
    etchedFrame(p, m_geometry.buttonPanel, m_geometry.buttonBevel);
    sunkenFrame(p, m_geometry.strip);

    const QFontMetrics metrics(font());
    p.setPen(Qt::black);
    for (const SubWindowController::Label& label : m_controller.labels())
        p.drawText(m_grid.x(label.column), m_grid.y(label.row) + metrics.ascent(), fromAnsi(label.text));

    for (int slot = 0; slot < m_registry.size(); ++slot) {
        const QRect frame = m_registry.rect(slot);
        // An empty rectangle means that neither frame, text nor caret is painted for the slot.
        if (frame.isEmpty())
            continue;
        inputFrame(p, frame);
        // Set again for each field, so that the text does not depend on the pen inputFrame leaves
        // behind.
        p.setPen(Qt::black);
        const int x = frame.left() + 1;
        const int baseline = frame.top() + 1 + metrics.ascent();
        p.drawText(x, baseline, fromAnsi(m_controller.slotText(slot)));
        // The caret stands a whole number of cells from the text start: with cw 8 and caret 3 it
        // is 24 pixels right of x.
        if (slot == m_controller.currentSlot() && hasFocus())
            p.fillRect(QRect(x + m_controller.caret() * m_grid.cw, frame.top() + 1, 2, m_grid.lh), Qt::black);
    }
    if (m_extraPainter)
        m_extraPainter(p);
}

void SubWindowView::keyPressEvent(QKeyEvent* event)
{
    emit keyTyped(KeyPress{event->key(), event->modifiers(), event->text(), event->isAutoRepeat()});
    event->accept();
}

// QWidget would otherwise use Tab to move the focus to a child button; with false the key goes on
// to keyPressEvent.
bool SubWindowView::focusNextPrevChild(bool)
{
    return false; // Tab belongs to the field loop
}

void SubWindowView::mousePressEvent(QMouseEvent* event)
{
    // Cleared first, so that a press outside the fields or with another button leaves no older
    // field for the release to report.
    m_pressedField = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int hit = m_registry.hit(at.x(), at.y());
    if (hit < 0)
        return;
    if (hit == m_controller.currentSlot()) {
        const int left = m_registry.rect(hit).left() + 1;
        // Half a cell is added to reach the nearest cell boundary: with cw 8, 3 pixels give (3 +
        // 4) / 8 = 0 and 5 pixels give 1.
        emit caretClicked((at.x() - left + m_grid.cw / 2) / m_grid.cw);
        return;
    }
    m_pressedField = hit;
}

void SubWindowView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressedField >= 0) {
        const int hit = m_pressedField;
        // Cleared before the signal, because directly connected receivers run inside the emit.
        m_pressedField = -1;
        emit fieldClicked(hit);
    }
}

} // namespace kardeno
