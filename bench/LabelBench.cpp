// Printing 1,000, 5,000 and 10,000 address labels (Ku_Auf.FOR) on 3 x 8 sheets of A4 into a PDF file.
// Counters: labels and sheets per second, and the resident memory after the first tenth of the sheets and at the
// end (the two must stay close: the run holds nothing per sheet). The time must grow linearly with the count.

#include "db/AddressDatabase.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/labels/LabelRun.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kardeno;

namespace {

// Takes the number from the VmRSS line of the Linux process status, given in kB: 20480 kB becomes
// 20. Returns 0 when the file cannot be opened or has no such line, so a counter of 0 means no
// reading.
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

struct Fixture {
    QTemporaryDir dir;
    AppContext context;
    ScriptedAlerts alerts;
    FixedClock clock;

    // Writes the records straight into the database file. The local QFile closes when the
    // constructor ends, so its buffered data is in the file before the benchmark opens it.
    explicit Fixture(int count)
    {
        context.alerts = &alerts;
        context.clock = &clock;
        context.state.tempDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        context.settings.sender.setField(SenderRecord::Name1, "Muster GmbH");
        // Text with umlauts goes through toAnsi because the record fields hold code page bytes;
        // plain ASCII can be passed as it is.
        context.settings.sender.setField(SenderRecord::Strasse, toAnsi(QStringLiteral("Hauptstraße 1")));
        context.settings.sender.setField(SenderRecord::Ort, "12345 Musterstadt");
        context.state.databasePath = dir.filePath(QStringLiteral("Bench.ADR"));
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;

        QFile db(context.state.databasePath);
        db.open(QIODevice::WriteOnly);
        for (int i = 0; i < count; ++i) {
            AddressRecord r;
            r.setField(AddressRecord::Kundennummer, QByteArray::number(i + 1));
            r.setField(AddressRecord::Anrede, i % 2 ? "Herrn" : "Frau");
            // Every fifth address has a firm (i = 4, 9, 14), so the run mixes labels with and
            // without it.
            if (i % 5 == 4)
                r.setField(AddressRecord::Firma, toAnsi(QStringLiteral("Kühn & Söhne GmbH")));
            r.setField(AddressRecord::Name, "Mustermann" + QByteArray::number(i));
            r.setField(AddressRecord::Vorname, "Erika");
            r.setField(AddressRecord::Strasse, toAnsi(QStringLiteral("Hauptstraße %1").arg(i % 200 + 1)));
            r.setField(AddressRecord::Plz, QByteArray::number(10000 + i % 89999));
            r.setField(AddressRecord::Ort, "Musterstadt");
            r.setSpecialLink(-1);
            r.setMultimediaLink(-1);
            db.write(r.bytes);
        }
    }
};

// Memory after the first tenth of the sheets.
class SheetWatch : public PrintProgressWindow {
public:
    // The argument is a number of showPage calls, not of sheets.
    explicit SheetWatch(int tenth) : m_tenth(tenth) {}
    void showPage(qint32) override
    {
        // The equality takes the sample exactly once. If fewer calls arrive, early stays 0.
        if (++m_pages == m_tenth)
            early = residentMegabytes();
    }
    double early = 0;

private:
    int m_tenth;
    int m_pages = 0;
};

void BM_Labels3x8(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Built ahead of the timed loop, so writing the addresses is not measured.
    Fixture fixture(count);
    LabelJobRequest request;
    request.formPath = QStringLiteral(KARDENO_SOURCE_DIR "/forms/Ku_Auf.FOR");
    // The first two values set 3 labels across and 8 down, 24 to a sheet; the threshold of the
    // watch below relies on that number.
    request.layout = LabelLayout::fromSettings({"3", "8", "0", "0", "0", "0", "0", "0", "N", "0", "N"});
    request.selection = PrintSelection::ofRange(PrintRange::All, 0, {});
    FormJobTarget target;
    target.destination.kind = PrintDestination::Kind::PdfFile;
    target.destination.pdfPath = fixture.dir.filePath(QStringLiteral("etiketten.pdf"));
    target.destination.resolution = 600;
    LabelJobResult result;
    // Labels and sheets both advance the progress counter: a tenth of the sheets is about that many shows.
    SheetWatch watch(count / 10 + count / 240);
    // With 24 labels to a sheet, count / 240 is a tenth of the sheets. For 1000 labels the
    // threshold is 100 + 4 = 104 calls.
    target.progress = &watch;
    for (auto _ : state) {
        AddressDatabase database(fixture.context);
        result = printLabelJob(database, request, target);
    }
    state.counters["labels"] = result.labels;
    state.counters["sheets"] = result.sheets;
    // kIsRate divides the value by the elapsed time, so it has to be the total over all iterations
    // and not the labels of one job.
    state.counters["labels_per_second"] =
        benchmark::Counter(result.labels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rss_early_MB"] = watch.early;
    // Read after the loop, when the job's database has already been closed.
    state.counters["rss_end_MB"] = residentMegabytes();
}
// One iteration is fixed because the watch is not reset: its early reading belongs to the first
// job, and further jobs would move the end reading away from it. Real time also counts waiting for
// the disk, which processor time leaves out.
BENCHMARK(BM_Labels3x8)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform when the application object is created, so this must come first; it
    // lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawing text with Qt needs an application object for the whole run, which is why main is
    // written out here. It removes the options Qt knows from argv before the benchmark library
    // reads the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
