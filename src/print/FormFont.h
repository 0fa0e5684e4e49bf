#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QString>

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
};

// A font ready for drawing: the Qt font plus the horizontal stretch that brings its characters to the
// requested width.
struct TextFont {
    QFont font;
    double xScale = 1.0;
    int angle = 0;
    double ascent = 0;

    static TextFont deviceDefault(QPaintDevice* device);
    static TextFont create(const FontRequest& request, int defaultHeight, QPaintDevice* device);

    double textWidth(const QString& text, QPaintDevice* device) const;
};

// The colour of a Windows RGB value (red + 256 * green + 65536 * blue).
QColor colorFromRgbValue(long value);

} // namespace kardeno
