#include "db/ui/StatisticsWindow.h"

#include "app/Drawing.h"
#include "platform/ui/SystemFont.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace kardeno {

StatisticsWindow::StatisticsWindow(const DataStatistics& statistics, QWidget* parent)
    : QDialog(parent), m_cells(statisticsCells(statistics))
{
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(QStringLiteral("Folgende Datenmengen existieren"));
    setFont(systemFixedFont());
    const QFontMetrics fm(font());
    m_cw = fm.averageCharWidth();
    m_lh = fm.height() + fm.leading();
    setFixedSize(42 * m_cw, 16 * m_lh);

    const QRect screenArea = (parent ? parent->screen() : QApplication::primaryScreen())->availableGeometry();
    move(screenArea.center().x() - width() / 2, screenArea.center().y() - 11 * m_lh);

    auto* ok = new QPushButton(QStringLiteral(" OK "), this);
    ok->setObjectName(QStringLiteral("statisticsOk"));
    ok->setGeometry(width() / 2 - 5 * m_cw, height() - 3 * m_lh, 10 * m_cw, 2 * m_lh);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void StatisticsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    clearWindowBackground(painter, rect());
    drawSunkenFrame(painter, m_cw, m_lh, width() - m_cw, height() - 3 * m_lh);
    painter.setFont(font());
    setTextColours(painter, 3, 1);
    for (const StatisticsCell& cell : m_cells) {
        const QRect box(cell.column * m_cw, cell.row * m_lh, (42 - cell.column) * m_cw, m_lh);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, cell.text);
    }
}

} // namespace kardeno
