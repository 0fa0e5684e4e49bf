/*
 * Shows the database statistics as text cells on a character grid. The constructor turns the
 * figures into cells, measures the fixed-pitch font and derives window size, position and button
 * from its column width and line height; paintEvent places the same cells with the same two
 * measures, so both must keep using one font.
 */
#include "db/ui/StatisticsWindow.h"

#include "app/Drawing.h"
#include "platform/ui/SystemFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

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
    // 42 columns, or wider where the texts from column 30 (the rules, large sizes) need it: each text ends one
    // column inside the frame, which ends one column inside the window.
    int textRight = 0;
    for (const StatisticsCell& cell : m_cells)
        textRight = std::max(textRight, cell.column * m_cw + fm.horizontalAdvance(cell.text));
    // With 8-pixel columns the minimum is 336 pixels; a text ending at pixel 340 widens the window
    // to 356.
    setFixedSize(std::max(42 * m_cw, textRight + 2 * m_cw), 16 * m_lh);

    const QRect screenArea = (parent ? parent->screen() : QApplication::primaryScreen())->availableGeometry();
    // The window is 16 lines high and starts 11 lines above the screen's centre, so it sits three
    // lines higher than a centred one.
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
        const QRect box(cell.column * m_cw, cell.row * m_lh, width() - cell.column * m_cw, m_lh);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, cell.text);
    }
}

} // namespace kardeno
