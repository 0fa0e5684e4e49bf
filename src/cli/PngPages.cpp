#include "cli/PngPages.h"

#include "cli/Interrupts.h"
#include "platform/WholeFileSave.h"
#include "print/PreviewPages.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace kardeno {
namespace {

// The picture as a PNG file, whole or not at all: written unbuffered, so that a full disk shows before the commit.
bool writePicture(const QImage& picture, const QString& path, QString& cause)
{
    if (picture.isNull()) {
        cause = QStringLiteral("Die Seite kann nicht gezeichnet werden.");
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(file, png) || !file.commit()) {
        cause = file.errorString();
        return false;
    }
    return true;
}

QString pageFileName(int page, int digits)
{
    return QStringLiteral("Seite-%1.png").arg(page, digits, 10, QLatin1Char('0'));
}

void removeFiles(QDir& dir, const QStringList& names)
{
    for (const QString& name : names)
        dir.remove(name);
}

} // namespace

std::optional<PngOutput> pngOutput(const std::optional<QString>& png, const std::optional<QString>& dpi,
                                   QString& problem)
{
    if (!png) {
        if (dpi)
            problem = QStringLiteral("--dpi gilt nur zusammen mit --png.");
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

int writePngPages(BatchContext& batch, PreviewPages& pages, const PngOutput& output)
{
    const QString aborted = QStringLiteral("Der Druck wurde abgebrochen.");
    while (!pages.countComplete()) {
        if (InterruptCatcher::caught()) {
            batch.message(aborted);
            return ExitError;
        }
        pages.countPages(100);
    }
    const int count = pages.countedPages();
    if (count == 0) {
        batch.message(QStringLiteral("Es wurde nichts gedruckt."));
        return ExitError;
    }
    QDir dir(output.dir);
    if (!dir.mkpath(QStringLiteral("."))) {
        batch.message(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(output.dir));
        return ExitError;
    }

    const int digits = std::max(4, static_cast<int>(QString::number(count).size()));
    QStringList written;
    QSet<QString> writtenNames;
    for (int page = 0; page < count; ++page) {
        if (InterruptCatcher::caught()) {
            removeFiles(dir, written);
            batch.message(aborted);
            return ExitError;
        }
        const QString name = pageFileName(page + 1, digits);
        const QImage picture = pages.renderPage(page, output.dpi);
        QString cause;
        if (!writePicture(picture, dir.filePath(name), cause)) {
            removeFiles(dir, written);
            batch.message(
                QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(dir.filePath(name), cause));
            return ExitError;
        }
        written << name;
        writtenNames.insert(name);
    }

    // Pictures of an earlier, longer printout would pass for pages of this one.
    const QRegularExpression pagePicture(QStringLiteral("^Seite-\\d+\\.png$"));
    for (const QString& name : dir.entryList({QStringLiteral("Seite-*.png")}, QDir::Files)) {
        if (pagePicture.match(name).hasMatch() && !writtenNames.contains(name))
            dir.remove(name);
    }
    batch.out.write(QStringLiteral("%1 Seite(n) als PNG in %2 geschrieben.\n")
                        .arg(count)
                        .arg(QDir::toNativeSeparators(dir.absolutePath()))
                        .toUtf8());
    return ExitOk;
}

} // namespace kardeno
