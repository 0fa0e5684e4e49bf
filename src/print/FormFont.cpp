/*
 * Turns font requests in device units into Qt fonts. create() measures the face at a reference
 * size and scales it until its cell, ascent plus descent, has the requested height. The width is
 * not put into the QFont but kept as xScale, which textWidth() already includes.
 */
#include "print/FormFont.h"

#include <QFontMetricsF>

#include <cmath>

namespace kardeno {
namespace {

constexpr int ReferencePixels = 1000;

QFont::Weight qtWeight(int weight)
{
    // Weights between the two limits become Normal: 600 is not yet bold.
    if (weight >= 700)
        return QFont::Bold;
    if (weight <= 300)
        return QFont::Light;
    return QFont::Normal;
}

} // namespace

TextFont TextFont::deviceDefault(QPaintDevice* device)
{
    TextFont f;
    f.font = QFont(QStringLiteral("Courier New"));
    f.font.setStyleHint(QFont::TypeWriter);
    // 12 points in device pixels: at 600 dpi 12 * 600 / 72 = 100.
    f.font.setPixelSize(std::max(1, static_cast<int>(std::lround(12.0 * device->logicalDpiY() / 72.0))));
    f.ascent = QFontMetricsF(f.font, device).ascent();
    return f;
}

TextFont TextFont::create(const FontRequest& request, int defaultHeight, QPaintDevice* device)
{
    QFont font(request.face.isEmpty() ? QStringLiteral("Courier New") : request.face);
    font.setWeight(qtWeight(request.weight));
    font.setItalic(request.italic);
    font.setUnderline(request.underline);
    font.setPixelSize(ReferencePixels);
    const QFontMetricsF reference(font, device);
    const double referenceCell = std::max(1.0, reference.ascent() + reference.descent());
    const double referenceWidth = std::max(1.0, reference.averageCharWidth());

    const int height = request.height > 0 ? request.height : defaultHeight;
    // Characters taller than this (about 85 cm at 600 dpi) are drawn at this size.
    constexpr double MaxPixels = 20000;
    // With a reference cell of 1133, a height of 100 gives 100 * 1000 / 1133, rounded to 88
    // pixels.
    const int pixels = static_cast<int>(std::clamp(std::round(double(height) * ReferencePixels / referenceCell), 1.0, MaxPixels));
    font.setPixelSize(pixels);

    TextFont f;
    f.font = font;
    f.angle = request.angle;
    const double naturalWidth = referenceWidth * pixels / ReferencePixels;
    // With a reference width of 600, 88 pixels give a natural width of 52.8; a requested 66 then
    // stretches by 1.25.
    f.xScale = request.width > 0 ? request.width / naturalWidth : 1.0;
    f.ascent = QFontMetricsF(font, device).ascent();
    return f;
}

double TextFont::textWidth(const QString& text, QPaintDevice* device) const
{
    return QFontMetricsF(font, device).horizontalAdvance(text) * xScale;
}

QColor colorFromRgbValue(long value)
{
    // 33023 is 255 + 256 * 128, so red 255, green 128, blue 0. Bits above the lowest 24 are
    // ignored.
    const unsigned long v = static_cast<unsigned long>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

} // namespace kardeno
