/*
 * Paints a settings form and turns keys and clicks into signals. Texts, current slot and caret
 * belong to the controller and are read afresh at each paint; the view changes none of them.
 * Clicks are looked up in the registry, built once in the constructor, and slotForRegistryNumber()
 * turns the number found into a slot. Between press and release only m_pressedField is kept.
 */
#include "settings/ui/SettingsFormView.h"

#include "platform/CodePage.h"
#include "settings/SettingsFormController.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kardeno {

namespace {
const QColor Background(192, 192, 192);
const QColor Shadow(150, 150, 150);
const QColor Light(255, 255, 255);

// Light is drawn second and so takes the two corners both colours share, top right and bottom
// left.
void sunkenFrame(QPainter& p, const QRect& r)
{
    p.setPen(Shadow);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void etchedFrame(QPainter& p, const QRect& r, int d)
{
    p.setPen(Shadow);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(Light);
    p.drawRect(r.adjusted(-d, -d, d, d));
}

// An input field: white inside a sunken frame.
void inputFrame(QPainter& p, const QRect& r)
{
    // The top row and left column are left to the shadow lines; the light lines match the white
    // fill, so only the shadow edge stands out.
    p.fillRect(r.adjusted(1, 1, 0, 0), Light);
    sunkenFrame(p, r);
}
} // namespace

SettingsFormView::SettingsFormView(SettingsFormController& controller, const GridMetrics& grid, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_grid(grid), m_registry(controller.form().registry(grid))
{
    setObjectName(QStringLiteral("settingsForm"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Searches for the inverse of slotForRegistryNumber(): in the sender form slot 6 is found at n =
// 5. A slot without an entry gives a null rectangle.
QRect SettingsFormView::fieldRect(int slot) const
{
    for (int n = 0; n < m_registry.size(); ++n) {
        if (m_controller.form().slotForRegistryNumber(n) == slot)
            return m_registry.rect(n);
    }
    return {};
}

// A frame of lines of one width is one outline; lines of different widths are framed one by one.
void SettingsFormView::drawFrame(QPainter& p, const SettingsFrame& frame) const
{
    // Follows the same rule as SettingsForm::inputFrames() and has to change together with it.
    const SettingsForm& form = m_controller.form();
    FieldRegistry lines;
    bool sameWidth = true;
    for (int line = 0; line < frame.lines(); ++line) {
        lines.add(frame.column, frame.row + line, form.lineWidth(frame, line), 1, m_grid);
        sameWidth = sameWidth && form.lineWidth(frame, line) == form.lineWidth(frame, 0);
    }
    if (sameWidth) {
        inputFrame(p, lines.rect(0).united(lines.rect(lines.size() - 1)));
        return;
    }
    for (int line = 0; line < lines.size(); ++line)
        inputFrame(p, lines.rect(line));
}

void SettingsFormView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Background);
    const SettingsGeometry geometry = settingsGeometry(m_grid);
    etchedFrame(p, geometry.buttonPanel, geometry.buttonBevel);
    sunkenFrame(p, geometry.strip);

    const SettingsForm& form = m_controller.form();
    const QFontMetrics metrics(font());
    auto drawText = [&](double column, double row, const QString& text) {
        // drawText() takes the baseline, so the ascent is added to the top of the row.
        p.drawText(m_grid.x(column), m_grid.y(row) + metrics.ascent(), text);
    };
    // Frames go before the texts because inputFrame() fills its inside and would cover them.
    if (form.checkBoxFrame)
        drawFrame(p, *form.checkBoxFrame);
    for (const SettingsFrame& frame : form.frames)
        drawFrame(p, frame);
    // Drawing the frames leaves the light pen set, which would make the text white.
    p.setPen(Qt::black);
    for (const SettingsLabel& label : form.labels)
        drawText(label.column, label.row, QString::fromUtf8(label.text));
    for (int slot = 0; slot < form.slotCount(); ++slot) {
        const SettingsSlot& s = form.fields[slot];
        drawText(s.column, s.row, fromAnsi(m_controller.slotText(slot)));
        if (slot == m_controller.currentSlot() && hasFocus()) {
            const int x = m_grid.x(s.column + m_controller.caret());
            p.fillRect(QRect(x, m_grid.y(s.row), 2, m_grid.lh), Qt::black);
        }
    }
}

void SettingsFormView::keyPressEvent(QKeyEvent* event)
{
    emit keyTyped(KeyPress{event->key(), event->modifiers(), event->text(), event->isAutoRepeat()});
    event->accept();
}

// Returning false makes QWidget pass Tab on to keyPressEvent(), which emits it as keyTyped.
bool SettingsFormView::focusNextPrevChild(bool)
{
    return false; // Tab belongs to the field loop
}

void SettingsFormView::mousePressEvent(QMouseEvent* event)
{
    m_pressedField = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int hit = m_registry.hit(at.x(), at.y());
    if (hit < 0)
        return;
    const int slot = m_controller.form().slotForRegistryNumber(hit);
    if (slot == m_controller.currentSlot()) {
        const SettingsSlot& s = m_controller.form().fields[slot];
        // Adding half a character rounds to the nearest gap between characters: with cw = 8, an
        // offset of 11 gives 1 and 12 gives 2. The column may lie beyond the end of the slot's
        // text.
        emit caretClicked((at.x() - m_grid.x(s.column) + m_grid.cw / 2) / m_grid.cw);
        return;
    }
    m_pressedField = hit;
}

void SettingsFormView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressedField >= 0) {
        const int hit = m_pressedField;
        // Cleared before the signal, so a handler that runs an event loop does not meet the old
        // number. Where the button is released plays no part.
        m_pressedField = -1;
        emit fieldClicked(hit);
    }
}

} // namespace kardeno
