#pragma once

#include "print/render/PrintDevice.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

namespace kardeno::test {

// One drawing operation as the paint engine received it, in device units.
struct Drawn {
    enum Kind { Text, Line, Rect, Ellipse, Image } kind;
    QString text;
    QPointF origin;      // text: the top left corner of the text cell (transform applied to 0,0)
    QTransform transform;
    QFont font;
    QColor color;        // text colour or pen colour
    QLineF line;
    QRectF rect;         // rect, ellipse and image target
    QPen pen;
    QRectF clip;         // clip bounding rect in effect, empty when clipping is off
    int glyphs = -1;     // text drawn as a glyph run: how many glyphs went to the page
};

struct RecordedPage {
    std::vector<Drawn> items;
    bool ended = false;
    std::vector<const Drawn*> texts() const;
    QString allText() const; // the texts joined with "|"
};

// A paint device that records what is drawn on it, at a fixed resolution, page by page.
class RecordingDevice : public PrintDevice, public QPaintDevice {
public:
    explicit RecordingDevice(int dpi = 300, int widthMm = 210, int heightMm = 297);
    ~RecordingDevice() override;

    bool beginPage() override;
    QPainter& painter() override { return m_painter; }
    bool endPage() override;
    // Records the text itself (a run of glyphs does not carry it to the paint engine).
    void drawTextRun(const TextRun& run) override;
    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    int horzRes() const override;
    int vertRes() const override;
    int horzSizeMm() const override { return m_widthMm; }
    int vertSizeMm() const override { return m_heightMm; }

    QPaintEngine* paintEngine() const override;
    int textRuns = 0; // texts drawn as glyph runs (the rest went through QPainter::drawText)
    int metric(PaintDeviceMetric metric) const override;

    std::vector<RecordedPage> pages;
    bool failBegin = false;
    bool endPageResult = true;
    int endPageCalls = 0;

private:
    int m_dpi;
    int m_widthMm;
    int m_heightMm;
    std::unique_ptr<QPaintEngine> m_engine;
    QPainter m_painter;
    bool m_open = false;
};

} // namespace kardeno::test
