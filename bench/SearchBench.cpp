// Search by example over 1,000,000 addresses (about 542 MB), measured against the floor of reading the same file
// once with "dd bs=1M" to /dev/null in the same run; and opening the address list on that database.
// Set KARDENO_BENCH_RECORDS to use another size.

#include "addresswin/AddressListController.h"
#include "addresswin/SimilarAddressQuestion.h"
#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "db/SearchScan.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"
#include "settings/SettingIndex.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace kardeno {
namespace {

// toInt() returns 0 for an unset variable, for text that is not a number and for a value too large
// for an int, so all of these, like zero and negative numbers, fall back to 1,000,000.
std::int32_t recordTotal()
{
    const QByteArray env = qgetenv("KARDENO_BENCH_RECORDS");
    const int value = env.toInt();
    return value > 0 ? value : 1000000;
}

// One database for every benchmark of the run.
struct BenchDatabase {
    QTemporaryDir dir;
    ScriptedAlerts alerts;
    FixedClock clock;
    AppContext context;
    // Initialised before the constructor body runs, which generate() relies on.
    std::int32_t count = recordTotal();

    BenchDatabase()
    {
        context.alerts = &alerts;
        context.clock = &clock;
        // All three directories are the temporary one, so files that the benchmarks place there
        // disappear with it.
        context.state.programDir = dir.path();
        context.state.tempDir = dir.path();
        context.state.privateTempDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        context.state.databasePath = dir.filePath(QStringLiteral("Million.ADR"));
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;
        // Comes last because it writes to the database path set above.
        generate();
    }

    // Every value depends only on the index, so runs of the same size search the same data.
    // Without the file no benchmark means anything, hence the abort when it cannot be opened.
    void generate()
    {
        // The bytes are Windows-1252. Some literals are split because a hex escape takes in all
        // hex digits that follow: without the break, "\xdf" and the "e" of "en" would be read as
        // one escape.
        static const char* const towns[] = {"Fulda", "Kassel", "M\xfcnchen", "Berlin", "Hamburg", "K\xf6ln",
                                            "Petersberg", "Dresden", "Leipzig", "Erfurt", "Gie\xdf" "en"};
        static const char* const names[] = {"M\xfcller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",
                                            "Wagner", "Becker", "Schulz", "Hoffmann", "Sch\xe4" "fer", "Koch"};
        QFile file(context.state.databasePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        // Records are collected and written 4,096 at a time, about 2.2 MB per write, instead of
        // one by one. The last chunk may be shorter.
        constexpr int Chunk = 4096;
        QByteArray chunk;
        for (std::int32_t first = 0; first < count; first += Chunk) {
            chunk.clear();
            for (std::int32_t i = first; i < std::min(count, first + Chunk); ++i) {
                AddressRecord r;
                // Marks indices 13, 110, 207 and so on as deleted, about one in a hundred. Only
                // the customer number is set in them; no name or town is filled in.
                if (i % 97 == 13) {
                    r.setField(AddressRecord::Kundennummer, QByteArray("**gel\xf6scht**"));
                } else {
                    r.setField(AddressRecord::Kundennummer, QByteArray::number(i + 1));
                    // The divisors 12 here and 11 for the town must match the lengths of the two
                    // arrays. As they share no factor, each name meets each town, and a given pair
                    // comes back every 132 records.
                    r.setField(AddressRecord::Name, QByteArray(names[i % 12]) + QByteArray::number(i % 1000));
                    r.setField(AddressRecord::Vorname, "Vorname");
                    r.setField(AddressRecord::Firma, "Firma " + QByteArray::number(i % 5000));
                    r.setField(AddressRecord::Strasse, "Hauptstra\xdf" "e " + QByteArray::number(i % 300));
                    r.setField(AddressRecord::Plz, QByteArray::number(10000 + (i * 7919) % 89999));
                    r.setField(AddressRecord::Ort, towns[i % 11]);
                    // The number part always has six digits, from 100000 to 999999.
                    r.setField(AddressRecord::Telefon, "0661 " + QByteArray::number(100000 + i % 900000));
                }
                chunk += r.bytes;
            }
            file.write(chunk);
        }
    }
};

// The file is generated on the first call and then shared. The library may call a benchmark
// function several times to find its iteration count, and none of these calls writes the database
// again. Settings changed by one benchmark stay changed for the next.
BenchDatabase& database()
{
    static BenchDatabase db;
    return db;
}

void BM_ReadFloorDd(benchmark::State& state)
{
    // Fetched before the loop, so generating the file is not timed even if this benchmark runs
    // first.
    BenchDatabase& db = database();
    const QByteArray command = "dd if='" + QFile::encodeName(db.context.state.databasePath)
                               + "' of=/dev/null bs=1M status=none";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.constData()) != 0)
            state.SkipWithError("dd failed");
        // The work is done in a child process, so elapsed time is measured by hand around
        // system(). It includes starting the shell and dd.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The cast makes the product 64 bits wide: 1,000,000 records of 542 bytes, times the
    // iterations, soon exceed 32 bits. The searches compute their rate the same way and can be
    // compared directly.
    state.SetBytesProcessed(state.iterations() * qint64(db.count) * AddressRecord::Size);
}
BENCHMARK(BM_ReadFloorDd)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Runs the search with the given criteria and reports the hits of the last pass.
void searchScan(benchmark::State& state, AddressRecord criteria)
{
    BenchDatabase& db = database();
    AddressDatabase addresses(db.context);
    const QString listPath = customerListPath(db.context.state);
    std::int32_t hits = 0;
    for (auto _ : state) {
        // The address buffer of the database serves as the query. It is set again in each pass so
        // that every scan starts from the same criteria.
        addresses.address = criteria;
        hits = runSearchScan(addresses, listPath).hitCount;
    }
    state.counters["hits"] = hits;
    state.SetBytesProcessed(state.iterations() * qint64(db.count) * AddressRecord::Size);
}

void BM_SearchScanOneTerm(benchmark::State& state)
{
    AddressRecord criteria;
    // Written in lower case while the records hold "Fulda", so the hits counter shows whether case
    // matters. About one record in eleven has this town.
    criteria.setField(AddressRecord::Ort, "fulda");
    searchScan(state, criteria);
}
BENCHMARK(BM_SearchScanOneTerm)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SearchScanThreeTerms(benchmark::State& state)
{
    AddressRecord criteria;
    // Name and town meet at every 132nd index. The stored names go on with a number, so the term
    // is only their beginning, and "0661 1" occurs just in phone numbers whose six digits start
    // with 1.
    criteria.setField(AddressRecord::Name, "m\xfcller");
    criteria.setField(AddressRecord::Ort, "FULDA");
    criteria.setField(AddressRecord::Telefon, "0661 1");
    searchScan(state, criteria);
}
BENCHMARK(BM_SearchScanThreeTerms)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SearchScanKundennummer(benchmark::State& state)
{
    AddressRecord criteria;
    // Belongs to the record at index 499999, about the middle of the default database. With fewer
    // than 500,000 records no address has this number.
    criteria.setField(AddressRecord::Kundennummer, "500000");
    searchScan(state, criteria);
}
BENCHMARK(BM_SearchScanKundennummer)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Stands in for the list window: it declines at once and leaves the index as it was, so no user is
// needed.
class NoPick : public AddressListChooser {
public:
    bool chooseFromList(AddressDatabase&, const QString&, std::int32_t&) override { return false; }
};

void BM_SimilarAddressCheck(benchmark::State& state)
{
    BenchDatabase& db = database();
    // Replaces all option bits of the shared settings, not just this one, and they stay so for the
    // benchmarks that follow.
    db.context.settings.optionBits = OptionBit::SimilarAddressCheck;
    AddressDatabase addresses(db.context);
    NoPick chooser;
    const QString listPath = customerListPath(db.context.state);
    for (auto _ : state) {
        // Valid indices run from 0 to count - 1, so this is the first position after the last
        // record, used for an address not yet in the file.
        addresses.readAddress(db.count);
        addresses.address.setField(AddressRecord::Plz, "36037");
        addresses.address.setField(AddressRecord::Strasse, "hauptstra\xdf" "e 1");
        std::int32_t index = db.count;
        // One answer is queued for each pass, ahead of the check, so that a question can be
        // answered without a user.
        db.alerts.pushAnswer(AnswerNo);
        benchmark::DoNotOptimize(similarAddressCheck(addresses, index, listPath, chooser));
    }
    state.SetBytesProcessed(state.iterations() * qint64(db.count) * AddressRecord::Size);
}
BENCHMARK(BM_SimilarAddressCheck)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Opening the list on the whole database and drawing one screen of 50 rows.
void BM_OpenAddressListWholeDatabase(benchmark::State& state)
{
    BenchDatabase& db = database();
    AddressDatabase addresses(db.context);
    for (auto _ : state) {
        AddressListController list(addresses, db.context.settings, {});
        // A view 832 pixels high with characters of 8 by 16. The size must be set before the
        // loops, which ask for the number of visible rows.
        list.setViewSize(1240, 52 * 16, 8, 16);
        for (int row = 1; row <= list.visibleRowCount(); ++row)
            benchmark::DoNotOptimize(list.rowText(row));
        // Moves the list so that the second loop fetches the text of rows elsewhere in the
        // database. Both screens count towards the measured time.
        list.verticalScroll(AddressListController::Scroll::Thumb, 1000);
        for (int row = 1; row <= list.visibleRowCount(); ++row)
            benchmark::DoNotOptimize(list.rowText(row));
    }
}
BENCHMARK(BM_OpenAddressListWholeDatabase)->Unit(benchmark::kMicrosecond);

// Opening the list on a list file of every record index (the largest search result).
void BM_OpenAddressListMillionHits(benchmark::State& state)
{
    BenchDatabase& db = database();
    AddressDatabase addresses(db.context);
    const QString listPath = customerListPath(db.context.state);
    std::vector<std::int32_t> all(std::size_t(db.count));
    for (std::int32_t i = 0; i < db.count; ++i)
        all[std::size_t(i)] = i;
    // The list file is written once, outside the timing; reading it back is part of every pass, as
    // it is when a search result is opened.
    writeCustomerList(listPath, all);
    for (auto _ : state) {
        AddressListController list(addresses, db.context.settings, readCustomerList(listPath));
        list.setViewSize(1240, 52 * 16, 8, 16);
        for (int row = 1; row <= list.visibleRowCount(); ++row)
            benchmark::DoNotOptimize(list.rowText(row));
    }
}
BENCHMARK(BM_OpenAddressListMillionHits)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kardeno

// Expands to main(), so it has to stand outside the namespaces. It creates no Qt application
// object.
BENCHMARK_MAIN();
