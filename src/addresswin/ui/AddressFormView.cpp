/*
 * Draws the address form from the controller's state and turns keys and clicks into signals.
 * Painting goes by slot and hit tests go by registry number; slotForRegistryNumber() joins the
 * two. A click in the current field reports a caret column at once, while a click in another field
 * is reported on release, as a registry number.
 */
#include "addresswin/ui/AddressFormView.h"

#include "addresswin/AddressWindowController.h"
#include "addresswin/ui/FormPainting.h"
#include "platform/CodePage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kardeno {


AddressFormView::AddressFormView(AddressWindowController& controller, const GridMetrics& grid, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_grid(grid), m_registry(addressFormRegistry(grid))
{
    setObjectName(QStringLiteral("addressForm"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Searches backwards from slot to registry number; a slot without a field gives an empty
// rectangle.
QRect AddressFormView::fieldRect(int slot) const
{
    for (int n = 0; n < m_registry.size(); ++n) {
        if (slotForRegistryNumber(n) == slot)
            return m_registry.rect(n);
    }
    return {};
}

void AddressFormView::drawPanels(QPainter& p)
{
    const FormGeometry g = formGeometry(m_grid);
    raisedFrame(p, g.toolStrip);
    etchedFrame(p, g.buttonPanel, g.buttonBevel);
    sunkenFrame(p, g.switchStrip);
}

void AddressFormView::drawFields(QPainter& p)
{
    const QFontMetrics metrics(font());
    auto drawText = [&](double column, double row, const QString& text) {
        // drawText() expects the baseline, so the ascent is added to the top of the row.
        p.drawText(m_grid.x(column), m_grid.y(row) + metrics.ascent(), text);
    };
    p.setPen(Qt::black);
    for (const FormLabel& label : formLabels())
        drawText(label.column, label.row, QString::fromUtf8(label.text));
    drawText(ZusatzLabelColumn, ZusatzLabelRow, fromAnsi(m_controller.zusatzCaption()));

    for (int slot = 0; slot < FormSlotCount; ++slot) {
        const FormSlot& s = formSlots()[slot];
        if (!s.field)
            continue;
        const QRect frame = fieldRect(slot);
        inputFrame(p, frame);
        p.setPen(Qt::black);
        drawText(s.column, s.row, fromAnsi(m_controller.slotText(slot)));
        if (slot == m_controller.currentSlot() && hasFocus()) {
            // The caret stands at the left edge of a grid cell: a field at column 20 with caret()
            // 3 puts it at column 23.
            const int x = m_grid.x(s.column + m_controller.caret());
            p.fillRect(QRect(x, m_grid.y(s.row), 2, m_grid.lh), Qt::black);
        }
    }
}

void AddressFormView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FormColour::Background);
    drawPanels(p);
    drawFields(p);
}

void AddressFormView::keyPressEvent(QKeyEvent* event)
{
    emit keyTyped(KeyPress{event->key(), event->modifiers(), event->text(), event->isAutoRepeat()});
    // Accepted in any case, so no key goes on to the parent widget.
    event->accept();
}

// When this returns false, Qt delivers Tab to keyPressEvent() like other keys.
bool AddressFormView::focusNextPrevChild(bool)
{
    return false; // Tab belongs to the field loop
}

void AddressFormView::mousePressEvent(QMouseEvent* event)
{
    m_pressedField = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int hit = m_registry.hit(at.x(), at.y());
    if (hit < 0)
        return;
    const int slot = slotForRegistryNumber(hit);
    if (slot == m_controller.currentSlot()) {
        const FormSlot& s = formSlots()[slot];
        // Half a cell is added to round to the nearest gap between characters: with cells 8 pixels
        // wide, a click 11 pixels in gives 1 and one 13 pixels in gives 2.
        emit caretClicked((at.x() - m_grid.x(s.column) + m_grid.cw / 2) / m_grid.cw);
        return;
    }
    m_pressedField = hit;
}

void AddressFormView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressedField >= 0) {
        const int hit = m_pressedField;
        // Reset before the signal, so a receiver that runs its own event loop finds no pending
        // press.
        m_pressedField = -1;
        emit fieldClicked(hit);
    }
}

} // namespace kardeno
