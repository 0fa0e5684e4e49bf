/*
 * Gives the print tests a paint device that keeps a list of drawing operations per page instead of
 * producing pixels. Shapes and QPainter text reach the list through the paint engine, which copies
 * pen, transform and clip from QPainter's state updates; glyph runs bypass the engine and are
 * recorded by the device itself. Both routes append to the last entry of the same pages vector,
 * which the engine holds by reference. beginPage starts the painter, so it comes before drawing,
 * and endPage lets the next beginPage add a page.
 */
#include "RecordingDevice.h"

#include "platform/CodePage.h"

#include <QPaintEngineState>
#include <QPainterPath>
#include <QTextItem>

namespace kardeno::test {
namespace {

class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(std::vector<RecordedPage>& pages) : QPaintEngine(AllFeatures), m_pages(pages) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override
    {
        // QPainter flags what changed since the last update, so the copies of the other parts stay
        // valid.
        const auto flags = state.state();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyPen)
            m_pen = state.pen();
        // The clip may be held as a path or as a region, so a change of either, or of the on/off
        // switch, rebuilds the rectangle; a non-empty path wins.
        if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
            if (!state.isClipEnabled() || state.clipOperation() == Qt::NoClip)
                m_clip = QRectF();
            else if (!state.clipPath().isEmpty())
                m_clip = state.clipPath().boundingRect();
            else
                m_clip = state.clipRegion().boundingRect();
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // Keeps the mapped origin, not the baseline point p. glyphs stays at its default -1, which
        // tells this text from a glyph run.
        Drawn d{Drawn::Text, item.text(), m_transform.map(QPointF(0, 0)), m_transform, item.font(), m_pen.color(),
                {}, {}, m_pen, m_clip};
        (void)p;
        add(d);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Drawn{Drawn::Line, {}, {}, m_transform, {}, m_pen.color(), m_transform.map(lines[i]), {}, m_pen,
                      m_clip});
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Drawn{Drawn::Rect, {}, {}, m_transform, {}, m_pen.color(), {}, m_transform.mapRect(rects[i]), m_pen,
                      m_clip});
    }
    void drawEllipse(const QRectF& rect) override
    {
        add(Drawn{Drawn::Ellipse, {}, {}, m_transform, {}, m_pen.color(), {}, m_transform.mapRect(rect), m_pen,
                  m_clip});
    }
    void drawImage(const QRectF& rect, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        add(Drawn{Drawn::Image, {}, {}, m_transform, {}, {}, {}, m_transform.mapRect(rect), m_pen, m_clip});
    }
    void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override
    {
        add(Drawn{Drawn::Image, {}, {}, m_transform, {}, {}, {}, m_transform.mapRect(rect), m_pen, m_clip});
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

private:
    void add(const Drawn& d)
    {
        // Tests clear pages between renderings, so there may be no page to append to.
        if (m_pages.empty())
            m_pages.emplace_back();
        m_pages.back().items.push_back(d);
    }

    std::vector<RecordedPage>& m_pages;
    QTransform m_transform;
    QPen m_pen;
    QRectF m_clip;
};

} // namespace

std::vector<const Drawn*> RecordedPage::texts() const
{
    // The pointers lead into items and go stale when it grows or the page is removed.
    std::vector<const Drawn*> out;
    for (const Drawn& d : items) {
        if (d.kind == Drawn::Text)
            out.push_back(&d);
    }
    return out;
}

QString RecordedPage::allText() const
{
    QStringList parts;
    for (const Drawn* d : texts())
        parts << d->text;
    return parts.join(QLatin1Char('|'));
}

// pages is declared before m_engine, so it already exists when the engine takes its reference.
RecordingDevice::RecordingDevice(int dpi, int widthMm, int heightMm)
    : m_dpi(dpi), m_widthMm(widthMm), m_heightMm(heightMm), m_engine(std::make_unique<RecordingEngine>(pages))
{
}

RecordingDevice::~RecordingDevice()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool RecordingDevice::beginPage()
{
    if (failBegin)
        return false;
    if (!m_painter.isActive())
        m_painter.begin(this);
    // A second call without endPage in between stays on the same page. The painter stays active
    // across pages, so its state carries over.
    if (!m_open) {
        pages.emplace_back();
        m_open = true;
    }
    return true;
}

bool RecordingDevice::endPage()
{
    ++endPageCalls;
    // The page is marked as ended even when endPageResult makes the call report failure.
    if (!pages.empty())
        pages.back().ended = true;
    m_open = false;
    return endPageResult;
}

void RecordingDevice::drawTextRun(const TextRun& run)
{
    ++textRuns;
    // The left factor applies first: shift by topLeft, then the painter's transform.
    const QTransform transform = QTransform::fromTranslate(run.topLeft.x(), run.topLeft.y()) * m_painter.transform();
    const QRectF clip =
        m_painter.hasClipping() ? m_painter.transform().mapRect(m_painter.clipBoundingRect()) : QRectF();
    Drawn d{Drawn::Text, fromAnsi(QByteArray(run.ansiText.data(), run.ansiText.size())), transform.map(QPointF(0, 0)),
            transform, *run.font, m_painter.pen().color(), {}, {}, m_painter.pen(), clip,
            static_cast<int>(run.glyphs->glyphIndexes().size())};
    if (pages.empty())
        pages.emplace_back();
    pages.back().items.push_back(d);
}

int RecordingDevice::horzRes() const
{
    // Truncates: 210 mm at 300 dpi is 2480.3 units, giving 2480.
    return static_cast<int>(m_widthMm * m_dpi / 25.4);
}

int RecordingDevice::vertRes() const
{
    return static_cast<int>(m_heightMm * m_dpi / 25.4);
}

QPaintEngine* RecordingDevice::paintEngine() const
{
    return m_engine.get();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return horzRes();
    case PdmHeight: return vertRes();
    case PdmWidthMM: return m_widthMm;
    case PdmHeightMM: return m_heightMm;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
    }
}

} // namespace kardeno::test
