/*
 * Provides two devices for previewing a print: one discards the drawing and serves to count pages,
 * the other paints into an image and keeps the picture of one wanted page. In both, beginPage
 * starts the painter on first use and it stays active over the following pages. PageImageDevice
 * needs wantPage first, since that creates the image. All its pages share this image, so it is
 * wiped when the wanted page opens and copied when that page ends.
 */
#include "print/preview/PreviewDevices.h"

#include "print/render/Millimetres.h"

#include <QPaintEngine>

#include <climits>
#include <cmath>

namespace kardeno {
namespace {

// Takes every drawing and keeps none.
class DiscardingEngine : public QPaintEngine {
public:
    // Claiming all features tells QPainter that it need not emulate any of them for this engine.
    DiscardingEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
};

// A QImage keeps its resolution in dots per metre.
int dotsPerMetre(int dpi)
{
    // 300 dpi is 300 / 25.4 * 1000, rounded to 11811 dots per metre.
    return static_cast<int>(std::lround(Millimetres(1000).toDots(dpi)));
}

} // namespace

bool PreviewPageCounter::openPage()
{
    // True only for the call that really opens the page, so a repeated beginPage neither counts it
    // twice nor wipes it again.
    if (m_open)
        return false;
    m_open = true;
    ++m_opened;
    return true;
}

PageCountingDevice::PageCountingDevice(const PrintableArea& area, int dpi)
    : m_area(area), m_dpi(dpi), m_engine(std::make_unique<DiscardingEngine>())
{
}

PageCountingDevice::~PageCountingDevice()
{
    // The painter works on this very device and must end before the device is gone.
    if (m_painter.isActive())
        m_painter.end();
}

bool PageCountingDevice::beginPage()
{
    if (!m_painter.isActive() && !m_painter.begin(this))
        return false;
    openPage();
    return true;
}

bool PageCountingDevice::endPage()
{
    closePage();
    return true;
}

QPaintEngine* PageCountingDevice::paintEngine() const
{
    return m_engine.get();
}

int PageCountingDevice::metric(PaintDeviceMetric metric) const
{
    // Qt asks here for the size and resolution of the device, so fonts on it are measured at
    // m_dpi.
    switch (metric) {
    case PdmWidth:
        return horzRes();
    case PdmHeight:
        return vertRes();
    case PdmWidthMM:
        return horzSizeMm();
    case PdmHeightMM:
        return vertSizeMm();
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt expects the pixel ratio times this factor; for a ratio of 1 that is the factor
        // itself.
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return 0;
    }
}

QSize PageImageDevice::imageSize(const QSizeF& paperMm, int dpi)
{
    // Part of a pixel counts as a whole one. The 1e-6 keeps rounding noise from adding another:
    // 254 mm at 100 dpi stay 1000 pixels even if the product comes out slightly above.
    return QSize(static_cast<int>(std::ceil(Millimetres(paperMm.width()).toDots(dpi) - 1e-6)),
                 static_cast<int>(std::ceil(Millimetres(paperMm.height()).toDots(dpi) - 1e-6)));
}

PageImageDevice::PageImageDevice(const PrintableArea& area, int dpi) : m_area(area), m_dpi(dpi) {}

PageImageDevice::~PageImageDevice()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PageImageDevice::wantPage(int wantedPage, int imageDpi)
{
    // The image may be replaced below, which must not happen under an active painter. The next
    // beginPage starts a new one.
    if (m_painter.isActive())
        m_painter.end();
    restartCount();
    m_wanted = wantedPage;
    m_page = QImage();
    const QSize size = imageSize(m_area.paperMm, imageDpi);
    // An image of the right size is used again; the white fill below clears it in either case.
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_RGB32);
        // The renderer measures its fonts on the painter's device: at the printer's resolution, as on paper.
        m_image.setDotsPerMeterX(dotsPerMetre(m_dpi));
        m_image.setDotsPerMeterY(dotsPerMetre(m_dpi));
    }
    m_imageDpi = imageDpi;
    m_image.fill(Qt::white);
}

bool PageImageDevice::beginPainting()
{
    if (m_image.isNull() || !m_painter.begin(&m_image))
        return false;
    m_painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform |
                             QPainter::LosslessImageRendering);
    // The shift is in image pixels and must come before the scaling, or the margins would shrink
    // with it. From 600 dpi to 150 dpi the scale is 0.25, so printer dot 600 lands 150 pixels from
    // the margin.
    m_painter.translate(Millimetres(m_area.marginsMm.left()).toDots(m_imageDpi),
                        Millimetres(m_area.marginsMm.top()).toDots(m_imageDpi));
    m_painter.scale(double(m_imageDpi) / m_dpi, double(m_imageDpi) / m_dpi);
    return true;
}

bool PageImageDevice::beginPage()
{
    if (!m_painter.isActive() && !beginPainting())
        return false;
    if (openPage() && onWantedPage())
        wipe();
    return true;
}

bool PageImageDevice::endPage()
{
    // The picture is a copy taken now, because later pages draw into the same image.
    if (onWantedPage())
        m_page = pictureOfImage();
    closePage();
    return true;
}

void PageImageDevice::drawTextRun(const TextRun& run)
{
    if (!onWantedPage())
        return;
    if (!run.glyphs->underline() && !run.glyphs->strikeOut()) {
        PrintDevice::drawTextRun(run);
        return;
    }
    // Works on a copy, so the caller's run keeps its flags. The glyphs are drawn without
    // decorations, which drawDecorations then adds once.
    QGlyphRun glyphs = *run.glyphs;
    glyphs.setUnderline(false);
    glyphs.setStrikeOut(false);
    m_painter.drawGlyphRun(run.baseline, glyphs);
    drawDecorations(run);
}

// Underline and strike-out as the glyph run would draw them, but at least one pixel thick.
void PageImageDevice::drawDecorations(const TextRun& run)
{
    const QGlyphRun& glyphs = *run.glyphs;
    const QRawFont font = glyphs.rawFont();
    const QList<QPointF> positions = glyphs.positions();
    if (positions.isEmpty())
        return;
    // A position marks where a glyph starts, so the right end needs the last glyph's advance as
    // well: start 90 and advance 12 give 102.
    const QList<QPointF> advances = font.advancesForGlyphIndexes({glyphs.glyphIndexes().constLast()});
    const double left = run.baseline.x() + positions.constFirst().x();
    const double right = run.baseline.x() + positions.constLast().x() + (advances.isEmpty() ? 0 : advances[0].x());
    const double thickness = std::max(1.0, font.lineThickness());
    QPen pen(m_painter.pen().color(), thickness, Qt::SolidLine, Qt::FlatCap);
    // Width 0 makes a cosmetic pen, one pixel wide at any scale.
    if (thickness < thinnestLine())
        pen.setWidth(0);
    m_painter.save();
    m_painter.setPen(pen);
    if (glyphs.underline()) {
        // y grows downwards and the pen is centred on its line, so half the thickness puts the
        // upper edge of the stroke at the underline position.
        const double y = run.baseline.y() + font.underlinePosition() + thickness / 2;
        m_painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
    if (glyphs.strikeOut()) {
        const double y = run.baseline.y() - font.ascent() / 3;
        m_painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
    m_painter.restore();
}

// The pages before the wanted one may have drawn lines and pictures: the wanted page starts on clean paper.
void PageImageDevice::wipe()
{
    m_painter.save();
    // A clip left by an earlier page would keep the fill from reaching the whole image, and
    // without the reset transform it would miss the margins. save and restore give the painter its
    // state back.
    m_painter.setClipping(false);
    const QTransform toDevice = m_painter.transform();
    m_painter.resetTransform();
    // The first page needs no fill, as wantPage has just painted the image white.
    if (pagesOpened() > 1)
        m_painter.fillRect(m_image.rect(), Qt::white);
    if (!m_outlines.empty()) {
        // The outlines are in printer dots and need the page's own transform again.
        m_painter.setTransform(toDevice);
        m_painter.setPen(QPen(QColor(170, 200, 230), 0)); // a light blue hairline
        m_painter.setBrush(Qt::NoBrush);
        for (const QRectF& outline : m_outlines)
            m_painter.drawRect(outline);
    }
    m_painter.restore();
}

QImage PageImageDevice::page() const
{
    // Until the wanted page has ended, this is the image as painted so far.
    return m_page.isNull() ? pictureOfImage() : m_page;
}

QImage PageImageDevice::pictureOfImage() const
{
    // m_image claims the printer's resolution for the sake of the fonts; the copy is given the one
    // its pixels really have.
    QImage picture = m_image.copy();
    picture.setDotsPerMeterX(dotsPerMetre(m_imageDpi));
    picture.setDotsPerMeterY(dotsPerMetre(m_imageDpi));
    return picture;
}

} // namespace kardeno
