/*
 * Paints the window behind the installer dialog: a blue ramp that darkens downwards, with the
 * program's title and version in red over grey shadows. The sizes are derived from the window's
 * current height at each paint, so nothing has to be updated when it is resized.
 */
#include "installer/ui/TitleBackground.h"

#include "installer/InstallerTables.h"

#include <QPainter>

#include <algorithm>

namespace kardeno {
namespace {

constexpr int RampStep = 16;
const QColor Shadow(55, 55, 55);
const QColor TitleRed(255, 0, 0);

// The text centred horizontally, with its top at y: twice in grey as a shadow down and to the left, then red.
void drawShadowedText(QPainter& painter, const QString& text, int y, int shadowDrop)
{
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(text);
    const int x = (painter.device()->width() - width) / 2;
    auto at = [&](int left, int top, const QColor& colour) {
        painter.setPen(colour);
        painter.drawText(QRect(left, top, width + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
    };
    at(x - 5, y + shadowDrop, Shadow);
    at(x - 8, y + shadowDrop + 3, Shadow);
    at(x, y, TitleRed);
}

// Arial whose character cell (ascent and descent) is cellHeight pixels high.
QFont arial(int cellHeight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(cellHeight, 6));
    const int height = QFontMetrics(font).height();
    // The height grows about in proportion to the pixel size, so one correction is enough: for a
    // cell of 60 that measures 69, the size becomes 3600 / 69 = 52. The minimum of 6 keeps the
    // size positive in very low windows.
    if (height > 0)
        font.setPixelSize(std::max(cellHeight * cellHeight / height, 6));
    return font;
}

} // namespace

int rampBlue(int y, int height)
{
    // Falls from 255 at the top to 76, which is 30 percent, at y = height + RampStep.
    const double blue = 255.0 - y * 0.7 * 255.0 / (height + RampStep);
    return std::clamp(static_cast<int>(blue), 0, 255);
}

TitleBackground::TitleBackground(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("titleBackground"));
    setWindowTitle(InstallerText::DialogTitle);
    // Qt does not clear the background with this attribute, so paintEvent has to cover the whole
    // area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TitleBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The pen is as thick as the step, so the strips join without gaps; running one step past the
    // height covers the bottom edge.
    for (int y = 0; y <= h + RampStep; y += RampStep) {
        painter.setPen(QPen(QColor(0, 0, rampBlue(y, h)), RampStep, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(0, y + 1, w, y + 1);
    }
    painter.setFont(arial(h / 10));
    drawShadowedText(painter, InstallerText::Title, 15, 5);
    painter.setFont(arial(h / 15));
    drawShadowedText(painter, InstallerText::Version, h / 8, 5);
}

} // namespace kardeno
