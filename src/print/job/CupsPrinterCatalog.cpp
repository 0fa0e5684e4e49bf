#include "print/job/PrinterCatalog.h"

#include <QSizeF>

#include <cups/cups.h>

namespace kardeno {

QStringList CupsPrinterCatalog::printerNames()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (!dests[i].instance)
            names << QString::fromUtf8(dests[i].name);
    }
    cupsFreeDests(count, dests);
    return names;
}

QString CupsPrinterCatalog::defaultPrinter()
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return {};
    const QString name = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return name;
}

int CupsPrinterCatalog::resolution(const QString& printer)
{
    const QByteArray name = printer.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return 0;
    int dpi = 0;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
            int yres = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            const int xres = ippGetResolution(attr, 0, &yres, &units);
            dpi = units == IPP_RES_PER_CM ? static_cast<int>(xres * 2.54) : xres;
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return dpi;
}

QMarginsF CupsPrinterCatalog::printableMargins(const QString& printer, const PrinterChoice& setup)
{
    const QByteArray name = printer.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return {};
    QMarginsF margins;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        // The paper by its size, in hundredths of a millimetre, standing upright; the printer's own media entry
        // for it carries the margins (IPP media-*-margin, from the PPD's ImageableArea on a PPD queue).
        const QSizeF paper = setup.pageSize().size(QPageSize::Millimeter);
        cups_size_t size{};
        if (cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest, info, qRound(paper.width() * 100),
                                   qRound(paper.height() * 100), CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
            const QMarginsF upright(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0);
            // A landscape page lies on the sheet turned a quarter counter-clockwise: its top is the sheet's left
            // edge.
            margins = setup.landscape
                          ? QMarginsF(upright.bottom(), upright.left(), upright.top(), upright.right())
                          : upright;
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return margins;
}

bool CupsPrinterCatalog::printFile(const QString& printer, const QString& pdfPath, const QString& title,
                                   const PrinterChoice& setup, QString& error)
{
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("media", setup.pageSize().key().toUtf8().constData(), count, &options);
    const char* sides = setup.duplex == 1 ? "two-sided-long-edge"
                        : setup.duplex == 2 ? "two-sided-short-edge"
                                            : "one-sided";
    count = cupsAddOption("sides", sides, count, &options);
    if (!setup.color)
        count = cupsAddOption("print-color-mode", "monochrome", count, &options);
    // The page is drawn for the printable area already: the spooler must neither scale nor move it.
    count = cupsAddOption("print-scaling", "none", count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), pdfPath.toUtf8().constData(),
                                   title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0) {
        error = QString::fromUtf8(cupsLastErrorString());
        return false;
    }
    return true;
}

} // namespace kardeno
