#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QRawFont>
#include <QString>

#include <array>
#include <bitset>

namespace kardeno {

// A font as the form language asks for it: a cell height and an average character width in device units.
struct FontRequest {
    int height = 0;   // cell height; 0 means the default height
    int width = 0;    // average character width; 0 means the natural width for the height
    QString face = QStringLiteral("Courier New");
    int angle = 0;    // tenths of a degree, counter-clockwise
    int weight = 400; // 300 light, 400 normal, 700 bold
    bool italic = false;
    bool underline = false;

    bool operator==(const FontRequest&) const = default;
};

// A font ready for drawing: the Qt font plus the horizontal stretch that brings its characters to the
// requested width, and the glyph and advance of every Windows-1252 byte, looked up once. Text is drawn as the
// glyphs of its bytes side by side, without kerning or ligatures, as a printer's text output places it.
struct TextFont {
    QFont font;
    double xScale = 1.0;
    int angle = 0;
    double ascent = 0;

    QRawFont raw;
    std::array<quint32, 256> glyphs{};
    std::array<double, 256> advances{}; // unstretched, in device units
    std::bitset<256> missing;           // bytes the font has no glyph for: drawn through Qt's own text layout

    static TextFont deviceDefault(QPaintDevice* device);
    static TextFont create(const FontRequest& request, int defaultHeight, QPaintDevice* device);

    // The width of a piece of Windows-1252 text, stretch included.
    double textWidth(QByteArrayView ansiText) const;
    bool hasGlyphsFor(QByteArrayView ansiText) const;

private:
    void lookUpGlyphs(QPaintDevice* device);
};

// The colour of a Windows RGB value (red + 256 * green + 65536 * blue).
QColor colorFromRgbValue(long value);

} // namespace kardeno
