// The print preview on a database of print_bench_data (Bench.ADR and ZEKKarde.CFG in DIR), as the preview window
// drives it: the pages are counted in slices of 20 ms, and pages are drawn at 96 dpi (the window at 100 %).
//     preview_bench DIR --first   opens the preview and draws page 1: the time until the window shows a page
//     preview_bench DIR --all     counts every page and draws them all in turn, as when paging to the end
// Prints the pages, the seconds and the resident memory after the first tenth of the pages and at the end (the two
// stay close: nothing is kept per drawn page). Timed from outside by bench/preview-vs-pdftoppm.

#include "db/AddressDatabase.h"
#include "platform/Clock.h"
#include "platform/ScriptedAlerts.h"
#include "print/preview/PreviewPages.h"
#include "settings/AppContext.h"
#include "settings/ConfigFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

using namespace kardeno;

namespace {

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[2] != QLatin1String("--first") && args[2] != QLatin1String("--all"))) {
        std::fprintf(stderr, "usage: preview_bench DIR --first|--all\n");
        return 2;
    }
    const QDir dir(args[1]);
    const bool firstOnly = args[2] == QLatin1String("--first");
    constexpr int Dpi = 96;

    ScriptedAlerts alerts;
    SystemClock clock;
    AppContext context;
    context.alerts = &alerts;
    context.clock = &clock;
    context.state.programDir = dir.path();
    context.state.databasePath = dir.filePath(QStringLiteral("Bench.ADR"));
    const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
    context.state.specialPath = companions.special;
    context.state.multimediaPath = companions.multimedia;
    context.settings = AppSettings::defaults(dir.path(), clock.dateText());
    QFile config(dir.filePath(QStringLiteral("ZEKKarde.CFG")));
    if (!config.open(QIODevice::ReadOnly) ||
        readConfig(config.readAll(), context.settings, context.state) == ConfigReadOutcome::Damaged) {
        std::fprintf(stderr, "no configuration in %s\n", qPrintable(dir.path()));
        return 1;
    }
    context.state.databasePath = dir.filePath(QStringLiteral("Bench.ADR"));

    QElapsedTimer clockWall;
    clockWall.start();
    AddressDatabase db(context, FileAccess::ReadOnly);
    FormJobRequest request;
    request.formPath = QStringLiteral(KARDENO_SOURCE_DIR "/forms/Brief_A4.FOR");
    request.selection = PrintSelection::ofRange(PrintRange::All, 0, {});
    PrintDestination destination;
    destination.kind = PrintDestination::Kind::PdfFile;
    const std::unique_ptr<PreviewPages> preview = formPreview(db, request, destination);

    while (preview->countedPages() == 0 && !preview->countComplete())
        preview->countPages(20);
    if (preview->countedPages() == 0)
        return 1;
    const QImage first = preview->renderPage(0, Dpi);
    if (firstOnly) {
        std::printf("page 1 of %d counted so far drawn after %.3f s (%dx%d)\n", preview->countedPages(),
                    clockWall.nsecsElapsed() / 1e9, first.width(), first.height());
        return first.isNull() ? 1 : 0;
    }

    while (!preview->countComplete())
        preview->countPages(20);
    const double counted = clockWall.nsecsElapsed() / 1e9;
    const int pages = preview->countedPages();
    double tenth = 0;
    qint64 ink = 0; // keeps the drawing from being optimised away and shows that pages differ
    for (int page = 1; page < pages; ++page) {
        const QImage picture = preview->renderPage(page, Dpi);
        ink += picture.isNull() ? 0 : picture.pixelColor(0, 0).red();
        if (page == pages / 10)
            tenth = residentMegabytes();
    }
    std::printf("%d pages counted in %.2f s and drawn by %.2f s; resident %.1f MiB after a tenth of the pages, "
                "%.1f MiB at the end (%lld)\n",
                pages, counted, clockWall.nsecsElapsed() / 1e9, tenth, residentMegabytes(), ink);
    return 0;
}
