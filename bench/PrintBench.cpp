// Printing 10,000 one-page serial letters and an address list of 10,000 lines into a PDF file.
// Counters: pages per second, and the resident memory after the first tenth of the job and at its end
// (the two must stay close: the job holds nothing per page). Rates are per CPU second of the process: the machine
// running them is often shared.
// The letters are also printed on a device that throws every page away: the difference between the two is the
// time spent in the PDF writer (Qt's QPdfEngine and zlib), the rest is ours (form expansion, layout, painter).

#include "db/AddressDatabase.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/form/AddressSource.h"
#include "print/job/FormPrinter.h"
#include "print/job/PrintJob.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace kardeno;

namespace {

// Both the fixture and the letter loops use this number, so each index the loops pass has a record
// in the database.
constexpr int AddressCount = 10000;

// The kernel's line reads like "VmRSS:   123456 kB": cutting the six characters of the label and
// taking the first word leaves 123456, which divided by 1024 gives about 120.6 MB. The result is 0
// where the file cannot be opened or has no such line.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Files under /proc report a size of 0, so a loop on atEnd() would stop at once; readAll()
    // reads until nothing more comes.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Database, list file and PDF all lie in the temporary directory, which is removed with the
// fixture. The context keeps pointers to the alerts and clock members, so the fixture must outlive
// everything that is built on its context.
struct Fixture {
    QTemporaryDir dir;
    AppContext context;
    ScriptedAlerts alerts;
    FixedClock clock;

    // Writes the database and the list file. Both QFile objects are local, so they are flushed and
    // closed when the constructor returns, before a benchmark opens the same paths.
    Fixture()
    {
        context.alerts = &alerts;
        context.clock = &clock;
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        context.settings.sender.setField(SenderRecord::Name1, "Muster GmbH");
        context.settings.sender.setField(SenderRecord::Bank1, "Kreissparkasse");
        context.state.databasePath = dir.filePath(QStringLiteral("Bench.ADR"));
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;

        QFile db(context.state.databasePath);
        db.open(QIODevice::WriteOnly);
        QFile list(dir.filePath(QStringLiteral("DruckLst.TMP")));
        list.open(QIODevice::WriteOnly);
        // One line stands before the record indices, so the file has 10,001 lines and index 0 is
        // on the second.
        list.write("0\r\n");
        for (int i = 0; i < AddressCount; ++i) {
            AddressRecord r;
            // Customer numbers count from 1 while record indices count from 0: the record at index
            // 0 has the number "1".
            r.setField(AddressRecord::Kundennummer, QByteArray::number(i + 1));
            r.setField(AddressRecord::Anrede, i % 2 ? "Herr" : "Frau");
            r.setField(AddressRecord::Name, "Mustermann" + QByteArray::number(i));
            r.setField(AddressRecord::Vorname, "Erika");
            // The literal is Unicode and the record holds single-byte text, so the "ß" has to go
            // through toAnsi(). The plain ASCII values are the same bytes in both and need no
            // conversion.
            r.setField(AddressRecord::Strasse, toAnsi(QStringLiteral("Hauptstraße %1").arg(i % 200)));
            // Stays at five digits for any index: 10000 to 19999 for the addresses here, and 99998
            // at the highest.
            r.setField(AddressRecord::Plz, QByteArray::number(10000 + i % 89999));
            r.setField(AddressRecord::Ort, toAnsi(QStringLiteral("Musterstadt")));
            r.setSpecialLink(-1);
            r.setMultimediaLink(-1);
            db.write(r.bytes);
            // The index written is the position of the record just appended, so list and database
            // must be filled in the same pass and order.
            list.write(QByteArray::number(i) + "\r\n");
        }
    }

    // KARDENO_SOURCE_DIR is joined to the path at compile time and must therefore be a string
    // literal. The forms are read from the source tree, not from the temporary directory.
    QString form(const char* name) const { return QStringLiteral(KARDENO_SOURCE_DIR "/forms/") + QLatin1String(name); }
};

// A printer that draws nothing: the painter's calls end in an engine that ignores them.
class DiscardingEngine : public QPaintEngine {
public:
    // QPainter::begin() fails when the engine returns false here, and the painter would then stay
    // inactive.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // The base class is constructed without feature flags, so QPainter emulates what the engine
    // does not declare before it calls these methods. That work remains part of the measured time.
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    // Only the floating-point overloads are overridden: the base class converts the integer
    // versions of lines, rectangles, ellipses and polygons and passes them on to these.
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    Type type() const override { return User; }
};

// One painter stays active for the whole life of the device, and beginPage() and endPage() merely
// report success. Pages therefore share the painter, and whatever state one page leaves in it is
// there for the next.
class DiscardingDevice : public PrintDevice, public QPaintDevice {
public:
    static constexpr int Dpi = 600;
    // begin() calls paintEngine() and metric() on this object. That works in the constructor body
    // because the members exist by then and the virtual calls already reach this class.
    DiscardingDevice() { m_painter.begin(this); }
    // The painter must end before the QPaintDevice base is destroyed, since Qt does not allow a
    // device to go away while it is being painted on.
    ~DiscardingDevice() override { m_painter.end(); }
    bool beginPage() override { return true; }
    QPainter& painter() override { return m_painter; }
    bool endPage() override { return true; }
    int dpiX() const override { return Dpi; }
    int dpiY() const override { return Dpi; }
    // Millimetres to dots in whole numbers: multiplying by 10 and dividing by 254 is a division by
    // 25.4. For the width, 210 * 600 * 10 / 254 gives 4960, rounded down; the height becomes 7015.
    int horzRes() const override { return 210 * Dpi * 10 / 254; }
    int vertRes() const override { return 297 * Dpi * 10 / 254; }
    int horzSizeMm() const override { return 210; }
    int vertSizeMm() const override { return 297; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // QPainter and the font code ask for the size and resolution here, so the answers have to
    // agree with horzRes(), dpiX() and the other methods above. Logical and physical resolution
    // are the same.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return horzRes();
        case PdmHeight:
            return vertRes();
        case PdmWidthMM:
            return horzSizeMm();
        case PdmHeightMM:
            return vertSizeMm();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return Dpi;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The same ratio of 1 in fixed point: Qt expects it multiplied by its own scale
            // factor.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    // Mutable because paintEngine() is const but has to hand out a pointer to a modifiable engine.
    mutable DiscardingEngine m_engine;
    QPainter m_painter;
};

// The environment holds pointers into the fixture and to the source, and owns none of them. Both
// must live as long as the environment and the printer that uses it.
FormEnvironment benchEnvironment(Fixture& f, AddressSource& source)
{
    FormEnvironment environment;
    environment.addresses = &source;
    environment.sender = &f.context.settings.sender;
    environment.clock = &f.clock;
    environment.alerts = &f.alerts;
    environment.listFilePath = f.dir.filePath(QStringLiteral("DruckLst.TMP"));
    return environment;
}

// Prints the addresses (or the list when list is true) into one PDF job; returns the pages printed.
qint32 printJob(Fixture& f, bool list, benchmark::State& state)
{
    PrintDestination destination;
    destination.kind = PrintDestination::Kind::PdfFile;
    destination.pdfPath = f.dir.filePath(QStringLiteral("out.pdf"));
    destination.resolution = 600;
    PrintJob job(destination, QStringLiteral("ZEK-Kardeno"), nullptr, nullptr, f.dir.path());
    // The job is started before its device and state are handed to the printer below.
    job.start();
    AddressDatabase database(f.context);
    DatabaseAddressSource source(database);
    const FormEnvironment environment = benchEnvironment(f, source);
    RenderServices services;
    services.alerts = &f.alerts;
    FormPrinter printer(job.device(), job.state(), environment, services);
    double early = 0;
    if (list) {
        // The whole list is a single call, with -1 where the letters pass a record index. No point
        // inside the job can be measured from here, so the early reading is taken once that call
        // has returned.
        printer.printFormCopies(f.form("Ku_Lis.FOR"), -1, 1);
        early = residentMegabytes();
    } else {
        for (int i = 0; i < AddressCount; ++i) {
            printer.printFormCopies(f.form("Brief_A4.FOR"), i, 1);
            // True once, after the letter with index 1000, when 1,001 letters have been printed.
            // By then fonts and caches have been loaded, so later growth would come from the
            // pages.
            if (i == AddressCount / 10)
                early = residentMegabytes();
        }
    }
    // One is taken off the counter: a value of 10001 is reported as 10000 pages.
    const qint32 pages = job.state().printedPages - 1;
    state.counters["rss_early_MB"] = early;
    // Read before job.end(), so it includes whatever the PDF writer still holds for the open
    // document. Counters are assigned, not added: with several iterations the last one's values
    // remain.
    state.counters["rss_end_MB"] = residentMegabytes();
    job.end();
    return pages;
}

// The fixture is built before the loop over state, so writing the database and the list is not
// timed; creating, starting and ending the job are.
void runPrintBench(benchmark::State& state, bool list)
{
    Fixture fixture;
    qint32 pages = 0;
    for (auto _ : state)
        pages += printJob(fixture, list, state);
    state.counters["pages"] = pages / static_cast<double>(state.iterations());
    // The rate takes the total of all iterations because the library divides it by the time of all
    // iterations. The plain counter above is an average per iteration instead.
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

void BM_SerialLetters10000(benchmark::State& state)
{
    runPrintBench(state, false);
}
// One iteration is fixed, so the library does not repeat the long job to find a suitable count.
// MeasureProcessCPUTime() includes the CPU time of every thread in the process, not just the
// calling one.
BENCHMARK(BM_SerialLetters10000)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();

void BM_AddressList10000Lines(benchmark::State& state)
{
    runPrintBench(state, true);
}
BENCHMARK(BM_AddressList10000Lines)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();

// The letters of BM_SerialLetters10000 on a printer that throws the pages away.
void BM_SerialLetters10000WithoutPdfWriter(benchmark::State& state)
{
    Fixture f;
    qint32 pages = 0;
    for (auto _ : state) {
        // Device and job state are new in each iteration, so the page counter starts afresh and
        // can be added up. A bare PrintJobState takes the place of the one a PrintJob would
        // supply.
        DiscardingDevice device;
        PrintJobState job;
        AddressDatabase database(f.context);
        DatabaseAddressSource source(database);
        const FormEnvironment environment = benchEnvironment(f, source);
        RenderServices services;
        services.alerts = &f.alerts;
        FormPrinter printer(device, job, environment, services);
        // Must stay the same calls as in the letter branch of printJob(), or the difference
        // between the two benchmarks would no longer be the PDF writer alone.
        for (int i = 0; i < AddressCount; ++i)
            printer.printFormCopies(f.form("Brief_A4.FOR"), i, 1);
        pages += job.printedPages - 1;
    }
    state.counters["pages"] = pages / static_cast<double>(state.iterations());
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SerialLetters10000WithoutPdfWriter)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable while the application object is constructed, so it must be set first.
    // The offscreen platform needs no display, and the application object is needed for fonts and
    // text drawing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
