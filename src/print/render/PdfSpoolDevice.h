#pragma once

#include "print/render/PrintDevice.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <memory>

namespace kardeno {

// A page setup at a resolution: the paper as it is turned, and its printable area (the paper less the margins the
// printer cannot print on) in device units and in whole millimetres.
struct PrintableArea {
    QSizeF paperMm;
    QMarginsF marginsMm;
    QSize pixels;
    QSize millimetres;
};
PrintableArea printableArea(const QPageSize& pageSize, QPageLayout::Orientation orientation, int dpi,
                            const QMarginsF& marginsMm);

// A printer page by page into a PDF document at the printer's resolution. Drawing starts at the corner of the
// printable area: the page less the margins the printer cannot print on (none for a PDF file). The document
// starts with the first page drawn, so a job that draws nothing leaves the output empty; an ended page is
// followed by a new one only when something is drawn again.
class PdfSpoolDevice : public PrintDevice {
public:
    PdfSpoolDevice(QIODevice* output, const QPageSize& pageSize, QPageLayout::Orientation orientation, int dpi,
                   const QString& title, const QMarginsF& printableMarginsMm = {});
    ~PdfSpoolDevice() override;

    bool beginPage() override;
    QPainter& painter() override { return m_painter; }
    bool endPage() override;

    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    int horzRes() const override { return m_area.pixels.width(); }
    int vertRes() const override { return m_area.pixels.height(); }
    int horzSizeMm() const override { return m_area.millimetres.width(); }
    int vertSizeMm() const override { return m_area.millimetres.height(); }

    QString failureText() const override;

    int pagesStarted() const { return m_pagesStarted; }
    // Ends the document; false when it could not be written.
    bool finish();

private:
    QIODevice* m_output;
    QPageSize m_pageSize;
    QPageLayout::Orientation m_orientation;
    int m_dpi;
    QString m_title;
    QMarginsF m_margins;
    PrintableArea m_area;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    bool m_pageOpen = false;
    int m_pagesStarted = 0;
    bool m_failed = false;
};

} // namespace kardeno
