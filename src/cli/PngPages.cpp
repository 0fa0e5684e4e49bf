/*
 * Writes the pages of a printout as numbered PNG files into one directory. pngOutput checks the
 * two option texts, pictureOverwritesInput compares the page pictures already in that directory
 * with the inputs, and writePngPages counts, draws and stores the pages. Counting comes first
 * because the width of the page number depends on the total. The files go through an
 * OutputFileSet: each page is added, and the commit at the end gets the same name test,
 * isPagePicture, that the input check uses.
 */
#include "cli/PngPages.h"

#include "cli/Interrupts.h"
#include "platform/FileError.h"
#include "platform/OutputFileSet.h"
#include "print/preview/PreviewPages.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kardeno {
namespace {

// Encodes in memory: the buffer writes into png itself, so the array holds the encoded picture
// once save returns, ready for OutputFileSet::add.
QByteArray pngBytes(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// Pads with zeros on the left: page 7 with 4 digits becomes Seite-0007.png.
QString pageFileName(int page, int digits)
{
    return QStringLiteral("Seite-%1.png").arg(page, digits, 10, QLatin1Char('0'));
}

// Takes one digit or more, so Seite-7.png and Seite-00012.png both count, whatever width their
// printout used; Seite-alt.png does not.
bool isPagePicture(const QString& name)
{
    static const QRegularExpression pagePicture(QStringLiteral("^Seite-\\d+\\.png$"));
    return pagePicture.match(name).hasMatch();
}

} // namespace

std::optional<PngOutput> pngOutput(const std::optional<QString>& png, const std::optional<QString>& dpi,
                                   QString& problem)
{
    if (!png) {
        if (dpi)
            problem = QStringLiteral("--dpi gilt nur zusammen mit --png.");
        // When neither option was given, problem stays as the caller passed it; that is how a
        // missing --png differs from wrong usage.
        return std::nullopt;
    }
    PngOutput output;
    output.dir = *png;
    if (output.dir.trimmed().isEmpty()) {
        problem = QStringLiteral("Bei --png fehlt der Ordner.");
        return std::nullopt;
    }
    if (dpi) {
        bool ok = false;
        output.dpi = dpi->trimmed().toInt(&ok);
        if (!ok || output.dpi < PngOutput::MinDpi || output.dpi > PngOutput::MaxDpi) {
            problem = QStringLiteral("Die Auflösung (--dpi) muss eine ganze Zahl von %1 bis %2 Punkten pro Zoll sein.")
                          .arg(PngOutput::MinDpi)
                          .arg(PngOutput::MaxDpi);
            return std::nullopt;
        }
    }
    return output;
}

std::optional<ProgramInput> pictureOverwritesInput(const PngOutput& output, const QList<ProgramInput>& inputs)
{
    const QDir dir(output.dir);
    // The wildcard only narrows the listing; isPagePicture decides. A directory that does not
    // exist yet lists nothing, so no input is reported.
    for (const QString& name : dir.entryList({QStringLiteral("Seite-*.png")}, QDir::Files | QDir::System)) {
        if (!isPagePicture(name))
            continue;
        if (const std::optional<ProgramInput> input = inputOverwrittenBy(dir.filePath(name), inputs))
            return input;
    }
    return std::nullopt;
}

int writePngPages(BatchContext& batch, PreviewPages& pages, const PngOutput& output)
{
    const QString aborted = QStringLiteral("Der Druck wurde abgebrochen.");
    while (!pages.countComplete()) {
        if (InterruptCatcher::caught()) {
            batch.message(aborted);
            return ExitError;
        }
        // Counting in steps lets the loop look for an interrupt between them.
        pages.countPages(100);
    }
    const int count = pages.countedPages();
    if (count == 0) {
        batch.message(QStringLiteral("Es wurde nichts gedruckt."));
        return ExitError;
    }
    // The pictures of this printout replace those of an earlier one only as a whole set.
    OutputFileSet pictures(output.dir);
    // Reads path and error when it is called, so call it right after the step that failed.
    const auto failed = [&] {
        batch.message(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                          .arg(pictures.errorPath(), systemErrorText(pictures.error())));
        return ExitError;
    };
    if (!pictures.open()) {
        const QString text = QFileInfo(output.dir).isDir()
                                 ? QStringLiteral("In den Ordner \"%1\" kann nicht geschrieben werden: %2")
                                 : QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden: %2");
        batch.message(text.arg(output.dir, systemErrorText(pictures.error())));
        return ExitError;
    }

    // 9999 pages keep four digits; 10000 need five, and the first page is then Seite-00001.png.
    const int digits = std::max(4, static_cast<int>(QString::number(count).size()));
    for (int page = 0; page < count; ++page) {
        if (InterruptCatcher::caught()) {
            pictures.discard();
            batch.message(aborted);
            return ExitError;
        }
        // renderPage counts pages from 0, while file names and messages count from 1.
        const QImage picture = pages.renderPage(page, output.dpi);
        if (picture.isNull()) {
            pictures.discard();
            batch.message(QStringLiteral("Die Seite %1 kann nicht gezeichnet werden.").arg(page + 1));
            return ExitError;
        }
        if (!pictures.add(pageFileName(page + 1, digits), pngBytes(picture)))
            return failed();
    }
    // Pictures of an earlier, longer printout would pass for pages of this one.
    if (!pictures.commit(isPagePicture))
        return failed();
    batch.out.write(QStringLiteral("%1 Seite(n) als PNG in %2 geschrieben.\n")
                        .arg(count)
                        .arg(QDir::toNativeSeparators(QDir(output.dir).absolutePath()))
                        .toUtf8());
    return ExitOk;
}

} // namespace kardeno
