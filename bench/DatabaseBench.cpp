// Record operations and "kardeno list" on a generated database of a million addresses.
#include "cli/BatchMain.h"
#include "db/AddressDatabase.h"
#include "platform/ScriptedAlerts.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace kardeno;

namespace {

// Also the bound of the random index and the item count for one pass over the whole file, so the
// reported rates follow when it changes.
constexpr int Addresses = 1'000'000;

// The values depend on i alone, so each run writes the same file. Firms repeat after 9973 records
// and names after 7919, while the customer number stays unique: i = 10000 gives number 10001,
// "Firma 27", "Name2081" and Plz 20000.
AddressRecord sampleAddress(int i)
{
    AddressRecord r;
    r.setField(AddressRecord::Kundennummer, QByteArray::number(i + 1));
    r.setField(AddressRecord::Firma, "Firma " + QByteArray::number(i % 9973));
    r.setField(AddressRecord::Name, "Name" + QByteArray::number(i % 7919));
    r.setField(AddressRecord::Vorname, "Vorname");
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the "e" would become part of it. The text is in single-byte characters, as the record
    // stores bytes.
    r.setField(AddressRecord::Strasse, "Hauptstra\xDF" "e " + QByteArray::number(i % 200));
    r.setField(AddressRecord::Plz, QByteArray::number(10000 + i % 89999));
    r.setField(AddressRecord::Ort, "K\xF6ln");
    r.setField(AddressRecord::Kontakt, "05.03.2024");
    r.setField(AddressRecord::Umsatz, "0");
    r.setSpecialLink(-1);
    return r;
}

// One database for the whole run, written straight from the record layout.
struct GeneratedDatabase {
    QTemporaryDir dir;
    ScriptedAlerts alerts;
    FixedClock clock;
    AppContext context;

    GeneratedDatabase()
    {
        context.alerts = &alerts;
        context.clock = &clock;
        context.state.programDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), clock.dateText());
        use(QStringLiteral("Million.ADR"));
        QFile file(context.state.databasePath);
        file.open(QIODevice::WriteOnly);
        QByteArray block;
        for (int i = 0; i < Addresses; ++i) {
            block += sampleAddress(i).bytes;
            // Collecting about 4 MiB before each write saves a million small writes without
            // holding the whole file in memory.
            if (block.size() >= (1 << 22)) {
                file.write(block);
                block.clear();
            }
        }
        // Writes what is left since the last full block; without it the file would lose its final
        // records.
        file.write(block);
    }
    // The benchmarks share one context, and the append benchmark leaves it pointing at Anhang.ADR.
    // A benchmark that opens the database through the context therefore has to select its file
    // here before it constructs AddressDatabase.
    void use(const QString& name)
    {
        context.state.databasePath = dir.filePath(name);
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;
    }
    static GeneratedDatabase& instance()
    {
        // Built on the first call and then reused, also when the library calls a benchmark
        // function again to settle its iteration count. The callers fetch it ahead of their loops,
        // so generating the file is not timed.
        static GeneratedDatabase database;
        return database;
    }
};

void BM_ReadAddressAtRandom(benchmark::State& state)
{
    GeneratedDatabase& g = GeneratedDatabase::instance();
    g.use(QStringLiteral("Million.ADR"));
    AddressDatabase database(g.context);
    // The fixed seed gives every run the same sequence of records, which keeps runs comparable.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> index(0, Addresses - 1);
    for (auto _ : state) {
        database.readAddress(index(random));
        benchmark::DoNotOptimize(database.address.bytes.constData());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAddressAtRandom);

void BM_FindFreeAddressInFullDatabase(benchmark::State& state)
{
    GeneratedDatabase& g = GeneratedDatabase::instance();
    g.use(QStringLiteral("Million.ADR"));
    AddressDatabase database(g.context);
    for (auto _ : state) {
        // The search starts at the remembered position, so it is put back to 0 for each iteration
        // to cover the file from its first record.
        g.context.state.currentRecord = 0;
        benchmark::DoNotOptimize(database.findFreeAddress());
    }
    state.SetItemsProcessed(state.iterations() * Addresses);
}
BENCHMARK(BM_FindFreeAddressInFullDatabase)->Unit(benchmark::kMillisecond);

void BM_Append100000Addresses(benchmark::State& state)
{
    GeneratedDatabase& g = GeneratedDatabase::instance();
    for (auto _ : state) {
        // Removing the previous file is kept out of the measurement; opening the database, the
        // writes and closing it at the end of the iteration are timed.
        state.PauseTiming();
        QFile::remove(g.dir.filePath(QStringLiteral("Anhang.ADR")));
        g.use(QStringLiteral("Anhang.ADR"));
        state.ResumeTiming();
        AddressDatabase database(g.context);
        for (int i = 0; i < 100'000; ++i) {
            database.clearAddress();
            database.address.setField(AddressRecord::Name, "Neu");
            database.newSlot = true;
            // The current count is the index one past the last record, so the first address goes
            // to 0 and the next to 1.
            database.writeAddress(database.recordCount());
        }
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_Append100000Addresses)->Unit(benchmark::kMillisecond);

void BM_ListWholeDatabase(benchmark::State& state)
{
    GeneratedDatabase& g = GeneratedDatabase::instance();
    // Argument 0 selects tsv and 1 selects json.
    const QString format = state.range(0) == 0 ? QStringLiteral("tsv") : QStringLiteral("json");
    for (auto _ : state) {
        // The output is discarded, so the time covers reading and formatting but no disk writes.
        QFile out(QStringLiteral("/dev/null"));
        out.open(QIODevice::WriteOnly);
        QFile err(QStringLiteral("/dev/null"));
        err.open(QIODevice::WriteOnly);
        // The command gets its database by path and does not use the shared context, so no use()
        // call is needed here.
        const int status = runBatchCommand({QStringLiteral("list"), QStringLiteral("--db"),
                                            g.dir.filePath(QStringLiteral("Million.ADR")), QStringLiteral("--program-dir"),
                                            g.dir.path(), QStringLiteral("--format"), format},
                                           out, err);
        if (status != 0)
            state.SkipWithError("list failed");
    }
    state.SetItemsProcessed(state.iterations() * Addresses);
}
BENCHMARK(BM_ListWholeDatabase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
