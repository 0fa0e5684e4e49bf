#include "app/ui/WorkProgressWindow.h"

#include "app/Drawing.h"
#include "platform/ui/SystemFont.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>

namespace kardeno {

WorkProgressWindow::WorkProgressWindow(const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_clock(clock), m_rule(clock)
{
    setObjectName(QStringLiteral("workProgress"));
    // Modal, so that its "Abbruch" can be clicked also while the command's own modal dialog is open (the sort
    // dialog); everything else waits until the work is done.
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(systemFixedFont());
    const QFontMetrics fm(font());
    m_cw = fm.averageCharWidth();
    m_lh = fm.height() + fm.leading();
    setFixedSize(50 * m_cw, 12 * m_lh);

    m_cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    m_cancel->setObjectName(QStringLiteral("progressCancel"));
    m_cancel->setGeometry(width() / 2 - 70, height() - 30, 140, 25);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelClicked = true; });
}

QRect WorkProgressWindow::barRect() const
{
    return QRect(QPoint(m_cw, 3 * m_lh), QPoint(width() - m_cw, 6 * m_lh));
}

QRect WorkProgressWindow::countRect() const
{
    return QRect(0, m_lh, width(), m_lh);
}

void WorkProgressWindow::open()
{
    setWindowTitle(QStringLiteral("ZEK-Kardeno arbeitet..."));
    m_rule.reset();
    m_cancelClicked = false;
    m_barRedraws = 0;
    m_countPaintedAt = 0;
    m_polledOnce = false;
    move(50, 50);
    show();
    raise();
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
}

void WorkProgressWindow::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void WorkProgressWindow::advance(double current, double final)
{
    const WorkProgressRule::Step step = m_rule.advance(current, final);
    if (!isVisible())
        return;
    // The count changes at every step, but a screen shows no more than a few dozen pictures a second: painting
    // it more often than every CountPaintInterval ms would only slow the caller's loop down.
    const qint64 now = m_clock.msecsSinceStart();
    if (step.redrawBar) {
        ++m_barRedraws;
        raise();
        repaint();
        m_countPaintedAt = now;
    } else if (now - m_countPaintedAt >= CountPaintInterval) {
        repaint(countRect());
        m_countPaintedAt = now;
    }
}

bool WorkProgressWindow::cancelRequested()
{
    // Asked after every record: looking at the event queue each time would cost more than the work itself.
    const qint64 now = m_clock.msecsSinceStart();
    if (!m_polledOnce || now - m_polledAt >= EventPollInterval) {
        QApplication::processEvents();
        m_polledAt = now;
        m_polledOnce = true;
    }
    const bool clicked = m_cancelClicked;
    m_cancelClicked = false;
    return clicked;
}

void WorkProgressWindow::close()
{
    hide();
}

void WorkProgressWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    clearWindowBackground(painter, rect());
    painter.setFont(font());
    const WorkProgressRule::Step& step = m_rule.last();
    painter.setPen(Qt::black);
    if (step.showCount)
        centerText(painter, 1, step.countText, width());

    const QRect bar = barRect();
    painter.fillRect(bar, Qt::white);
    QRect filled = bar;
    filled.setWidth(int(bar.width() * step.share));
    painter.fillRect(filled, QColor(0, 0, 160));
    drawSunkenFrame(painter, bar.left(), bar.top(), bar.right(), bar.bottom());
    if (!step.percentText.isEmpty()) {
        painter.setPen(QColor(200, 0, 0));
        centerText(painter, 4, step.percentText, width());
    }
}

void WorkProgressWindow::closeEvent(QCloseEvent* event)
{
    // The close box counts as "Abbruch"; the caller closes the window when it stops.
    m_cancelClicked = true;
    event->ignore();
}

} // namespace kardeno
