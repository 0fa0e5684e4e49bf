/*
 * Writes the drawn pages as one PDF document to the given output. The first beginPage creates the
 * writer and starts the painter on it, later calls add a page only after endPage, and finish ends
 * the painter, which completes the document. A failed start or page sets m_failed, which is not
 * reset, so beginPage, endPage and finish return false from then on.
 */
#include "print/render/PdfSpoolDevice.h"

#include "print/render/Millimetres.h"
#include "print/render/SpoolFile.h"

#include <cmath>

namespace kardeno {

PrintableArea printableArea(const QPageSize& pageSize, QPageLayout::Orientation orientation, int dpi,
                            const QMarginsF& marginsMm)
{
    PrintableArea area;
    const QSizeF mm = pageSize.size(QPageSize::Millimeter);
    area.paperMm = orientation == QPageLayout::Landscape ? mm.transposed() : mm;
    area.marginsMm = marginsMm;
    const QSizeF printableMm(area.paperMm.width() - marginsMm.left() - marginsMm.right(),
                             area.paperMm.height() - marginsMm.top() - marginsMm.bottom());
    area.millimetres = QSize(static_cast<int>(printableMm.width()), static_cast<int>(printableMm.height()));
    const QSizeF points = pageSize.size(QPageSize::Point);
    const QSizeF pointsOriented = orientation == QPageLayout::Landscape ? points.transposed() : points;
    // The pixel size starts from the paper size in points, not from the millimetres above, so the
    // margins are converted to points before they are subtracted.
    const QSizeF printablePoints(pointsOriented.width() - Millimetres(marginsMm.left() + marginsMm.right()).toPoints(),
                                 pointsOriented.height() - Millimetres(marginsMm.top() + marginsMm.bottom()).toPoints());
    // Rounded down, so that no partial device unit counts as printable: 595 points at 600 dpi
    // without margins are 4958.33, which gives 4958.
    area.pixels = QSize(static_cast<int>(std::floor(printablePoints.width() * dpi / PointsPerInch)),
                        static_cast<int>(std::floor(printablePoints.height() * dpi / PointsPerInch)));
    return area;
}

PdfSpoolDevice::PdfSpoolDevice(QIODevice* output, const QPageSize& pageSize, QPageLayout::Orientation orientation,
                               int dpi, const QString& title, const QMarginsF& printableMarginsMm)
    : m_output(output), m_pageSize(pageSize), m_orientation(orientation), m_dpi(dpi), m_title(title),
      m_margins(printableMarginsMm), m_area(printableArea(pageSize, orientation, dpi, printableMarginsMm))
{
}

PdfSpoolDevice::~PdfSpoolDevice()
{
    // Covers a device destroyed without finish: the painter has to end while m_writer, which it
    // paints on, still exists.
    if (m_painter.isActive())
        m_painter.end();
}

bool PdfSpoolDevice::beginPage()
{
    if (m_failed)
        return false;
    if (!m_writer) {
        m_writer = std::make_unique<QPdfWriter>(m_output);
        m_writer->setResolution(m_dpi);
        // The painter's origin is the corner of the printable area.
        m_writer->setPageLayout(QPageLayout(m_pageSize, m_orientation, m_margins, QPageLayout::Millimeter));
        m_writer->setTitle(m_title);
        m_writer->setCreator(QStringLiteral("ZEK-Kardeno"));
        // Starting the painter opens the first page itself, so this path must not call newPage,
        // which would leave a blank page in front. Resolution and layout have to be set before
        // this point to apply to that page.
        if (!m_painter.begin(m_writer.get())) {
            m_failed = true;
            return false;
        }
        // Keeps the PDF engine from storing images with lossy JPEG compression.
        m_painter.setRenderHint(QPainter::LosslessImageRendering);
        m_pageOpen = true;
        ++m_pagesStarted;
        return true;
    }
    if (!m_pageOpen) {
        if (!m_writer->newPage()) {
            m_failed = true;
            return false;
        }
        m_pageOpen = true;
        ++m_pagesStarted;
    }
    return true;
}

bool PdfSpoolDevice::endPage()
{
    // Ending a page when none is open is no error: the result is true unless the device has failed
    // before.
    if (m_failed || !m_pageOpen)
        return !m_failed;
    // Only marks the page as ended. The next beginPage calls newPage, so the last page is not
    // followed by a blank one.
    m_pageOpen = false;
    return true;
}

QString PdfSpoolDevice::failureText() const
{
    // The output is known only as a QIODevice; one that is not a SpoolFile has no cause to tell
    // and gives an empty text.
    if (const auto* spool = dynamic_cast<const SpoolFile*>(m_output))
        return spool->failureText();
    return {};
}

bool PdfSpoolDevice::finish()
{
    if (m_painter.isActive())
        m_painter.end();
    return !m_failed;
}

} // namespace kardeno
