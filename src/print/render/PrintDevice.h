#pragma once

#include <QByteArrayView>
#include <QGlyphRun>
#include <QPainter>
#include <QString>

namespace kardeno {

// A piece of text as the renderer has laid it out: its glyphs, placed from the baseline origin, in the painter's
// current coordinates; the font they come from and the Windows-1252 text they show.
struct TextRun {
    QPointF topLeft;  // the top left corner of the text cell
    QPointF baseline; // where the glyph positions count from
    const QGlyphRun* glyphs;
    const QFont* font;
    QByteArrayView ansiText;
};

// A printer as the renderer sees it: a painter for the current page, the page geometry in device units and the
// page escape. Positions are relative to the printable area's top left corner.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // Makes sure a page is open for drawing (a new one after endPage). False when the device cannot draw.
    virtual bool beginPage() = 0;
    virtual QPainter& painter() = 0;
    // Ends the current page. False when the page could not be sent.
    virtual bool endPage() = 0;

    // Draws a run of text on the current page.
    virtual void drawTextRun(const TextRun& run) { painter().drawGlyphRun(run.baseline, *run.glyphs); }

    // Lines thinner than this many device units are drawn one pixel wide: a device that shows the page smaller
    // than it prints (a preview) keeps them visible, as a PDF viewer does.
    virtual double thinnestLine() const { return 0; }

    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;
    virtual int horzRes() const = 0;   // printable width in device units
    virtual int vertRes() const = 0;   // printable height in device units
    virtual int horzSizeMm() const = 0;
    virtual int vertSizeMm() const = 0;

    // Why the device could not begin a page (the file it writes and the cause); empty when that is not known.
    virtual QString failureText() const { return {}; }
};

} // namespace kardeno
