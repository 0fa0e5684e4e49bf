#pragma once

#include "print/render/PdfSpoolDevice.h"
#include "print/render/PrintDevice.h"

#include <QImage>
#include <QPaintDevice>
#include <QRectF>

#include <memory>
#include <vector>

namespace kardeno {

// Both preview devices open pages as the PDF spool does: a page is opened by the first beginPage after the start or
// after endPage, so that they count the pages of a printout exactly as its PDF has them.
class PreviewPageCounter {
public:
    int pagesOpened() const { return m_opened; }
    bool pageOpen() const { return m_open; }

protected:
    // True when this call opens a new page.
    bool openPage();
    void closePage() { m_open = false; }
    void restartCount()
    {
        m_opened = 0;
        m_open = false;
    }

private:
    int m_opened = 0;
    bool m_open = false;
};

// A printer of the given page setup that draws nothing: a printout is walked on it to count its pages.
class PageCountingDevice : public PrintDevice, public QPaintDevice, public PreviewPageCounter {
public:
    PageCountingDevice(const PrintableArea& area, int dpi);
    ~PageCountingDevice() override;

    bool beginPage() override;
    QPainter& painter() override { return m_painter; }
    bool endPage() override;
    void drawTextRun(const TextRun&) override {}

    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    int horzRes() const override { return m_area.pixels.width(); }
    int vertRes() const override { return m_area.pixels.height(); }
    int horzSizeMm() const override { return m_area.millimetres.width(); }
    int vertSizeMm() const override { return m_area.millimetres.height(); }

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    PrintableArea m_area;
    int m_dpi;
    std::unique_ptr<QPaintEngine> m_engine;
    QPainter m_painter;
};

// A printer of the given page setup that draws one page of a printout onto a picture of the whole paper, white, at
// imageDpi; the printable area sits where the PDF spool places it. The printout is drawn at the printer's own
// resolution (the same line breaks and page breaks as on paper) and scaled down to the picture. The pages before
// the wanted one leave no text and are wiped; the picture is taken when the wanted page ends.
class PageImageDevice : public PrintDevice, public PreviewPageCounter {
public:
    PageImageDevice(const PrintableArea& area, int dpi);
    ~PageImageDevice() override;

    // Starts again for a walk that is to draw the page it opens as wantedPage (from 0), at imageDpi.
    void wantPage(int wantedPage, int imageDpi);

    // Rectangles in device units drawn in a light colour under every page (the cells of a label sheet).
    void setOutlines(std::vector<QRectF> outlines) { m_outlines = std::move(outlines); }

    bool beginPage() override;
    QPainter& painter() override { return m_painter; }
    bool endPage() override;
    void drawTextRun(const TextRun& run) override;
    double thinnestLine() const override { return double(m_dpi) / m_imageDpi; }

    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    int horzRes() const override { return m_area.pixels.width(); }
    int vertRes() const override { return m_area.pixels.height(); }
    int horzSizeMm() const override { return m_area.millimetres.width(); }
    int vertSizeMm() const override { return m_area.millimetres.height(); }

    // The wanted page has ended: the walk may stop.
    bool done() const { return !m_page.isNull(); }
    // The wanted page: as it ended, or as far as the printout drew it when it ended on that page.
    QImage page() const;

    // The size of a picture of paper of these millimetres at dpi, as a PDF viewer makes it.
    static QSize imageSize(const QSizeF& paperMm, int dpi);

private:
    void wipe();
    void drawDecorations(const TextRun& run);
    bool beginPainting();
    QImage pictureOfImage() const;
    bool onWantedPage() const { return pageOpen() && pagesOpened() - 1 == m_wanted && m_page.isNull(); }

    PrintableArea m_area;
    int m_dpi;
    int m_imageDpi = 96;
    int m_wanted = -1;
    QImage m_image;
    QImage m_page;
    QPainter m_painter;
    std::vector<QRectF> m_outlines;
};

} // namespace kardeno
