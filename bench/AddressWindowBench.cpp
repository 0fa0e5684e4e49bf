// Moving through a large database in the address window: every step stores the record it leaves and reads the
// next one, so the time per step must not grow with the size of the file.
#include "addresswin/AddressWindowController.h"
#include "addresswin/AddressWindowServices.h"
#include "db/AddressDatabase.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kardeno;

struct QuietServices : AddressWindowServices {
    bool chooseFromList(AddressDatabase&, const QString&, std::int32_t&) override { return false; }
    void beep() override {}
    void showHelp(const QString&) override {}
    void showHelpOnHelp() override {}
    void playSound(const QString&) override {}
    bool showPicture(const QString&) override { return true; }
    void openSpecialWindow(AddressDatabase&, std::int32_t) override {}
    void openMultimediaWindow(AddressDatabase&, std::int32_t) override {}
};

// A database of `count` people, written once per size and kept for the run.
struct BenchDatabase {
    QTemporaryDir dir;
    ScriptedAlerts alerts;
    FixedClock clock;
    AppContext context;

    explicit BenchDatabase(int count)
    {
        context.alerts = &alerts;
        context.clock = &clock;
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        context.state.tempDir = context.state.privateTempDir = dir.path();
        context.state.databasePath = dir.filePath(QStringLiteral("Bench.ADR"));
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;
        QFile file(context.state.databasePath);
        file.open(QIODevice::WriteOnly);
        AddressRecord record;
        record.setSpecialLink(-1);
        QByteArray block;
        for (int i = 0; i < count; ++i) {
            record.setField(AddressRecord::Kundennummer, QByteArray::number(i + 1));
            record.setField(AddressRecord::Name, "Name" + QByteArray::number(i));
            record.setField(AddressRecord::Ort, "Fulda");
            block += record.bytes;
            if (block.size() > (1 << 20)) {
                file.write(block);
                block.clear();
            }
        }
        file.write(block);
        context.state.currentRecord = count; // as the configuration keeps it after work at the end
    }
};

BenchDatabase& database(int count)
{
    static std::map<int, std::unique_ptr<BenchDatabase>> made;
    auto& entry = made[count];
    if (!entry)
        entry = std::make_unique<BenchDatabase>(count);
    return *entry;
}

void BM_NextRecordStoresAndReads(benchmark::State& state)
{
    BenchDatabase& bench = database(static_cast<int>(state.range(0)));
    AddressDatabase db(bench.context);
    QuietServices services;
    AddressWindowController::Options options;
    options.callerArg = 0;
    AddressWindowController window(db, services, options);
    for (auto _ : state) {
        window.controlPressed(window.currentIndex() + 1 < state.range(0) ? ControlId::Next : ControlId::First);
    }
    window.finish();
}
BENCHMARK(BM_NextRecordStoresAndReads)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_ScrollThumbJump(benchmark::State& state)
{
    BenchDatabase& bench = database(static_cast<int>(state.range(0)));
    AddressDatabase db(bench.context);
    QuietServices services;
    AddressWindowController::Options options;
    options.callerArg = 0;
    AddressWindowController window(db, services, options);
    int position = 0;
    for (auto _ : state) {
        position = (position + 377) % 1000;
        window.thumbMoved(position);
    }
    window.finish();
}
BENCHMARK(BM_ScrollThumbJump)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Opening on the free slot: the free-slot search starts at the remembered position, so a database whose position
// was lost (0) is read once to its end, while the usual case reads nothing.
void BM_OpenOnFreeSlot(benchmark::State& state)
{
    BenchDatabase& bench = database(1000000);
    QuietServices services;
    for (auto _ : state) {
        bench.context.state.currentRecord = static_cast<qint32>(state.range(0));
        AddressDatabase db(bench.context);
        AddressWindowController window(db, services, AddressWindowController::Options{});
        benchmark::DoNotOptimize(window.currentIndex());
        window.finish();
    }
}
BENCHMARK(BM_OpenOnFreeSlot)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
