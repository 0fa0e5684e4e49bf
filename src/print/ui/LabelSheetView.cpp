/*
 * Paints the label sheet form on the character grid and turns keys and mouse clicks into signals.
 * Texts, current field and caret are read from the controller at each paint, so the view shows
 * whatever the controller holds at that moment. Painting the frames and finding the clicked field
 * use the same registry, which keeps the two in step. A click in the current field is reported on
 * the press as a caret column, a click in another field on the release.
 */
#include "print/ui/LabelSheetView.h"

#include "platform/CodePage.h"
#include "print/LabelSheetController.h"
#include "print/LabelSheetForm.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kardeno {
namespace {

const QColor Background(192, 192, 192);
const QColor Shadow(128, 128, 128);
const QColor Light(255, 255, 255);

// The light lines are drawn last and therefore own the top right and bottom left corners, which
// they share with the shadow lines.
void sunkenFrame(QPainter& p, const QRect& r)
{
    p.setPen(Shadow);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// An input field: white inside a sunken frame.
void inputFrame(QPainter& p, const QRect& r)
{
    // Leaves out the top row and the left column, where the frame draws its shadow; the other two
    // edges are light anyway.
    p.fillRect(r.adjusted(1, 1, 0, 0), Light);
    sunkenFrame(p, r);
}

QRectF pixels(const SheetRect<double>& r)
{
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

} // namespace

// Grid and registry are set up together from the same metrics and stay as they are; a different
// grid needs a new view.
LabelSheetView::LabelSheetView(LabelSheetController& controller, const GridMetrics& grid, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_grid(grid), m_registry(labelSheetRegistry(grid))
{
    setObjectName(QStringLiteral("labelSheetForm"));
    setFocusPolicy(Qt::StrongFocus);
    // Text is to arrive through keyPressEvent() and not as the composition of an input method.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void LabelSheetView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Background);
    const QFontMetrics metrics(font());
    auto drawText = [&](double column, double line, const QString& text) {
        p.setPen(Qt::black);
        // QPainter places text by its baseline, so the ascent is added to make the line's y the
        // top of the text: y 40 with ascent 12 gives baseline 52.
        p.drawText(m_grid.x(column), m_grid.y(line) + metrics.ascent(), text);
    };

    drawText(LabelColumn, PageSizeLine, pageSizeLine(m_controller.pageSize()));
    const auto& fields = labelSheetFields();
    // One frame spans a group from its first to its last field: firstField 3 with 2 fields joins
    // the rectangles of 3 and 4. The frames come before the texts because their white filling
    // would cover them.
    for (const LabelSheetGroup& group : labelSheetGroups()) {
        const QRect top = m_registry.rect(group.firstField);
        const QRect bottom = m_registry.rect(group.firstField + group.fields - 1);
        inputFrame(p, top.united(bottom));
    }
    for (int field = 0; field < LabelLayout::Count; ++field) {
        drawText(LabelColumn, fields[field].line, QString::fromUtf8(fields[field].label));
        drawText(ValueColumn, fields[field].line, fromAnsi(m_controller.fieldText(field)));
        // The caret is a bar two pixels wide at the left edge of its column, shown only while the
        // view has the keyboard focus.
        if (field == m_controller.currentField() && hasFocus()) {
            const int x = m_grid.x(ValueColumn + m_controller.caret());
            p.fillRect(QRect(x, m_grid.y(fields[field].line), 2, m_grid.lh), Qt::black);
        }
    }
    paintPreview(p);
}

void LabelSheetView::paintPreview(QPainter& p) const
{
    const LabelPreview preview = labelPreview(m_controller.layout(), m_controller.pageSize(), m_grid);
    p.fillRect(preview.frame.adjusted(1, 1, 0, 0), Light);
    sunkenFrame(p, preview.frame);
    // A preview that is not drawn leaves the white frame empty.
    if (!preview.drawn)
        return;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Shadow, 1, Qt::DotLine));
    p.drawRect(pixels(preview.area));
    p.setPen(QPen(Qt::black, 1));
    for (std::size_t i = 0; i < preview.cells.size(); ++i) {
        const QRectF cell = pixels(preview.cells[i].rect);
        p.drawRect(cell);
        if (preview.crossed[i]) {
            p.drawLine(cell.topLeft(), cell.bottomRight());
            p.drawLine(cell.topRight(), cell.bottomLeft());
        }
    }
}

void LabelSheetView::keyPressEvent(QKeyEvent* event)
{
    emit keyTyped(KeyPress{event->key(), event->modifiers(), event->text(), event->isAutoRepeat()});
    // Accepted whatever the receiver does with it, so that Esc or Enter does not travel on to a
    // parent dialog, which would act on it.
    event->accept();
}

bool LabelSheetView::focusNextPrevChild(bool)
{
    return false; // Tab belongs to the field loop
}

void LabelSheetView::mousePressEvent(QMouseEvent* event)
{
    // Each press first forgets the previous one, so a press beside the fields or with another
    // button leaves nothing for the release to report.
    m_pressedField = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int hit = m_registry.hit(at.x(), at.y());
    if (hit < 0)
        return;
    if (hit == m_controller.currentField()) {
        // Half a cell is added so that the click goes to the nearest gap between characters. With
        // cw 8, a click 11 pixels into the text gives 15 / 8 = 1, one at 13 pixels gives 17 / 8 =
        // 2.
        emit caretClicked((at.x() - m_grid.x(ValueColumn) + m_grid.cw / 2) / m_grid.cw);
        return;
    }
    m_pressedField = hit;
}

void LabelSheetView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressedField >= 0) {
        // The field pressed counts, wherever the button is released. It is cleared before the
        // signal goes out, so the receiver finds the click already finished.
        const int hit = m_pressedField;
        m_pressedField = -1;
        emit fieldClicked(hit);
    }
}

} // namespace kardeno
