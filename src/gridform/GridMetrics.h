#pragma once

#include <QRect>

namespace kardeno {

// The character grid of the form windows: column c, row r lies at pixel (c * cw, r * lh), where cw is the average
// character width and lh the line height of the fixed-pitch font. Fractions are truncated.
struct GridMetrics {
    int cw = 8;
    int lh = 16;

    int x(double column) const { return static_cast<int>(column * cw); }
    int y(double row) const { return static_cast<int>(row * lh); }
};

// A length in a form window: so many character widths (or line heights) plus so many pixels.
struct GridLength {
    double units = 0;
    int pixels = 0;
};

// The pixel rectangle of a place given in lengths of the grid.
inline QRect gridRect(const GridLength& x, const GridLength& y, const GridLength& width, const GridLength& height,
                      const GridMetrics& grid)
{
    return QRect(grid.x(x.units) + x.pixels, grid.y(y.units) + y.pixels, grid.x(width.units) + width.pixels,
                 grid.y(height.units) + height.pixels);
}

} // namespace kardeno
