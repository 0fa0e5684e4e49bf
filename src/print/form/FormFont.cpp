#include "print/form/FormFont.h"

#include "platform/CodePage.h"

#include <QFontMetricsF>

#include <cmath>

namespace kardeno {
namespace {

constexpr int ReferencePixels = 1000;

QFont::Weight qtWeight(int weight)
{
    if (weight >= 700)
        return QFont::Bold;
    if (weight <= 300)
        return QFont::Light;
    return QFont::Normal;
}

// The 256 Windows-1252 characters in byte order; each is one UTF-16 unit.
const QString& allAnsiCharacters()
{
    static const QString all = [] {
        QByteArray bytes(256, '\0');
        for (int b = 0; b < 256; ++b)
            bytes[b] = static_cast<char>(b);
        return fromAnsi(bytes);
    }();
    return all;
}

} // namespace

TextFont TextFont::deviceDefault(QPaintDevice* device)
{
    TextFont f;
    f.font = QFont(QStringLiteral("Courier New"));
    f.font.setStyleHint(QFont::TypeWriter);
    f.font.setPixelSize(std::max(1, static_cast<int>(std::lround(12.0 * device->logicalDpiY() / 72.0))));
    f.font.setKerning(false);
    f.ascent = QFontMetricsF(f.font, device).ascent();
    f.lookUpGlyphs(device);
    return f;
}

TextFont TextFont::create(const FontRequest& request, int defaultHeight, QPaintDevice* device)
{
    QFont font(request.face.isEmpty() ? QStringLiteral("Courier New") : request.face);
    font.setWeight(qtWeight(request.weight));
    font.setItalic(request.italic);
    font.setUnderline(request.underline);
    font.setKerning(false);
    font.setPixelSize(ReferencePixels);
    const QFontMetricsF reference(font, device);
    const double referenceCell = std::max(1.0, reference.ascent() + reference.descent());
    const double referenceWidth = std::max(1.0, reference.averageCharWidth());

    const int height = request.height > 0 ? request.height : defaultHeight;
    // Characters taller than this (about 85 cm at 600 dpi) are drawn at this size.
    constexpr double MaxPixels = 20000;
    const int pixels = static_cast<int>(std::clamp(std::round(double(height) * ReferencePixels / referenceCell), 1.0, MaxPixels));
    font.setPixelSize(pixels);

    TextFont f;
    f.font = font;
    f.angle = request.angle;
    const double naturalWidth = referenceWidth * pixels / ReferencePixels;
    f.xScale = request.width > 0 ? request.width / naturalWidth : 1.0;
    f.ascent = QFontMetricsF(font, device).ascent();
    f.lookUpGlyphs(device);
    return f;
}

void TextFont::lookUpGlyphs(QPaintDevice* device)
{
    raw = QRawFont::fromFont(font);
    const QString& all = allAnsiCharacters();
    const QList<quint32> indexes = raw.isValid() ? raw.glyphIndexesForString(all) : QList<quint32>();
    const QList<QPointF> rawAdvances = raw.advancesForGlyphIndexes(indexes);
    const QFontMetricsF metrics(font, device);
    for (int b = 0; b < 256; ++b) {
        const bool found = b < indexes.size() && indexes[b] != 0 && b < rawAdvances.size();
        glyphs[b] = found ? indexes[b] : 0;
        missing[b] = !found;
        advances[b] = found ? rawAdvances[b].x() : metrics.horizontalAdvance(all.at(b));
    }
}

double TextFont::textWidth(QByteArrayView ansiText) const
{
    double width = 0;
    for (const char c : ansiText)
        width += advances[static_cast<unsigned char>(c)];
    return width * xScale;
}

bool TextFont::hasGlyphsFor(QByteArrayView ansiText) const
{
    for (const char c : ansiText) {
        if (missing[static_cast<unsigned char>(c)])
            return false;
    }
    return true;
}

QColor colorFromRgbValue(long value)
{
    const unsigned long v = static_cast<unsigned long>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

} // namespace kardeno
