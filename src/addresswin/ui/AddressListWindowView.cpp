/*
 * Draws the address list as text on a character grid and turns keys and mouse clicks into calls on
 * the window. The controller supplies the texts, the number of visible rows and the highlight; the
 * view itself keeps only the cell size and the y of a pending left press. Each resize tells the
 * controller the new pixel size together with the cell size, and painting then asks it for the
 * rows.
 */
#include "addresswin/ui/AddressListWindowView.h"

#include "addresswin/ui/AddressListWindow.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kardeno {

namespace {

QFont listFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace

AddressListView::AddressListView(AddressListWindow& window, AddressListController& controller, QWidget* parent)
    : QWidget(parent), m_window(window), m_controller(controller)
{
    setObjectName(QStringLiteral("addressListView"));
    setFont(listFont());
    const QFontMetrics metrics(font());
    // Both cell sizes are kept at 1 or more, so that a font with empty metrics cannot give a grid
    // of size zero.
    m_charWidth = std::max(1, metrics.averageCharWidth());
    m_lineHeight = std::max(1, metrics.height() + metrics.leading());
    setFocusPolicy(Qt::StrongFocus);
    // paintRows() fills only highlighted rows; the white ground comes from this automatic fill
    // with the palette's Window colour.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
}

QPoint AddressListView::rowCentre(int row) const
{
    return {width() / 2, (row + 1) * m_lineHeight + m_lineHeight / 2};
}

void AddressListView::paintEvent(QPaintEvent*)
{
    try {
        paintRows();
    } catch (...) {
        // Qt does not support exceptions that leave an event handler, so the failure is handed to
        // the window instead.
        m_window.failLater(std::current_exception());
    }
}

void AddressListView::paintRows()
{
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int ascent = metrics.ascent();
    painter.setPen(Qt::black);
    // drawText() takes the baseline, not the top of the line, hence the ascent here and below.
    painter.drawText(0, ascent, m_controller.headerText());
    painter.drawText(0, m_lineHeight + ascent, AddressListController::ruleText());
    const int rows = m_controller.visibleRowCount();
    const QColor highlight(0, 0, 255);
    for (int row = 1; row <= rows; ++row) {
        const int top = (row + 1) * m_lineHeight;
        const QString text = m_controller.rowText(row);
        if (m_controller.isRowHighlighted(row)) {
            // Measured, not counted: the font's characters are a fraction of a pixel wider than its average.
            const int textWidth = std::max(metrics.horizontalAdvance(text), m_charWidth);
            painter.fillRect(0, top, textWidth, m_lineHeight, highlight);
            painter.setPen(Qt::white);
        } else {
            painter.setPen(Qt::black);
        }
        painter.drawText(0, top + ascent, text);
    }
}

void AddressListView::keyPressEvent(QKeyEvent* event)
{
    using Key = AddressListController::Key;
    switch (event->key()) {
    case Qt::Key_Up: m_window.handleKey(Key::Up); break;
    case Qt::Key_Down: m_window.handleKey(Key::Down); break;
    case Qt::Key_PageUp: m_window.handleKey(Key::PageUp); break;
    case Qt::Key_PageDown: m_window.handleKey(Key::PageDown); break;
    case Qt::Key_Home: m_window.handleKey(Key::Home); break;
    case Qt::Key_End: m_window.handleKey(Key::End); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: m_window.handleKey(Key::Enter); break;
    case Qt::Key_Escape: m_window.handleKey(Key::Escape); break;
    // Returns before accept(), so that an unused key stays ignored and Qt can offer it to the
    // parent widget.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void AddressListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        m_window.handleRightClick();
    } else if (event->button() == Qt::LeftButton) {
        // The click counts once the button is up again.
        m_pressY = int(event->position().y());
    }
    event->accept();
}

void AddressListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressY >= 0) {
        const int y = m_pressY;
        // -1 means that no left press is pending. It is set before the call, so a press is used up
        // whatever the handler does, and a release without a press is ignored.
        m_pressY = -1;
        m_window.handleLeftClick(y);
    }
    event->accept();
}

void AddressListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_controller.setViewSize(width(), height(), m_charWidth, m_lineHeight);
}

bool AddressListView::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab do not move the focus away from the list; Qt then delivers them as
    // ordinary key presses.
    return false;
}

} // namespace kardeno
