// Import of 100,000 dBase records into a new database and export of those 100,000 addresses through the delivered
// comma-separated definition (Ku_ASCK.EXP), in process. bench/exchange-vs-sqlite times the same work as whole
// processes against sqlite3.
#include "db/AddressDatabase.h"
#include "exchange/DBaseReader.h"
#include "exchange/ExportRun.h"
#include "exchange/ImportRun.h"
#include "platform/Progress.h"
#include "platform/ScriptedAlerts.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

using namespace kardeno;

namespace {

constexpr int Records = 100000;

// One column of the generated table, together with the address field it is imported into.
struct Field {
    const char* name;
    char type;
    int length;
    int target; // in the address-field list
};
// The order is binding: dbaseTable() fills column f from values[f], and import() assigns targets
// by the same index. A column added here needs its value at the same place there.
constexpr Field Fields[] = {{"NAME", 'C', 30, 5}, {"VORNAME", 'C', 25, 6},  {"STRASSE", 'C', 60, 7}, {"PLZ", 'C', 9, 8},
                            {"ORT", 'C', 40, 9},  {"TELEFON", 'C', 20, 10}, {"GEBURT", 'D', 8, 14}};

// The table of bench/exchange-vs-sqlite: names with umlauts, six towns, a birth date.
QByteArray dbaseTable()
{
    // Umlauts are single bytes. "Gie\xdf" is cut before "en" because the "e" would be read as
    // another digit of the hex escape.
    const char* towns[] = {"Fulda",
                           "Kassel",
                           "K\xf6ln",
                           "M\xfcnchen",
                           "W\xfcrzburg",
                           "Gie\xdf"
                           "en"};
    // The 1 is the deletion flag in front of each record; with the seven column lengths the record
    // comes to 193 bytes.
    int recordSize = 1;
    for (const Field& f : Fields)
        recordSize += f.length;
    // 32 bytes of file header, 32 for each column and one terminator byte: 32 + 224 + 1 = 257, the
    // offset of the first record.
    const int headerSize = 32 + 32 * int(std::size(Fields)) + 1;
    QByteArray table(32, '\0');
    // Version byte 3 marks a dBase III table without a memo file.
    table[0] = 3;
    // The header keeps the record count at byte 4, the header size at 8 and the record size at 10,
    // all little-endian whatever the host. A reader finds record n from the two sizes, so they
    // must match the bytes appended below.
    qToLittleEndian<quint32>(quint32(Records), table.data() + 4);
    qToLittleEndian<quint16>(quint16(headerSize), table.data() + 8);
    qToLittleEndian<quint16>(quint16(recordSize), table.data() + 10);
    for (const Field& f : Fields) {
        QByteArray descriptor(32, '\0');
        // Replaces as many bytes as the name has, so the descriptor stays 32 bytes long and the
        // rest of the name area stays zero.
        descriptor.replace(0, int(qstrlen(f.name)), f.name);
        descriptor[11] = f.type;
        // The length is a single byte, enough for the longest column here, 60.
        descriptor[16] = char(f.length);
        table += descriptor;
    }
    table += '\r';
    for (int i = 0; i < Records; ++i) {
        // The birth date is written as YYYYMMDD. Days stop at 28 so that each month gives a valid
        // date: i = 59 yields 19591204.
        const QByteArray values[] = {"M\xfcller " + QByteArray::number(i),
                                     "J\xf6rg" + QByteArray::number(i % 97),
                                     "Hauptstra\xdf"
                                     "e " +
                                         QByteArray::number(i % 300 + 1),
                                     QByteArray::number(10000 + i % 89999),
                                     towns[i % 6],
                                     "0661 " + QByteArray::number(i).rightJustified(7, '0'),
                                     "19" + QByteArray::number(50 + i % 50) +
                                         QByteArray::number(i % 12 + 1).rightJustified(2, '0') +
                                         QByteArray::number(i % 28 + 1).rightJustified(2, '0')};
        // A blank flag marks the record as not deleted.
        table += ' ';
        for (std::size_t f = 0; f < std::size(Fields); ++f)
            table += values[f].leftJustified(Fields[f].length, ' ', true);
    }
    // The end-of-file mark that follows the last record.
    table += '\x1a';
    return table;
}

struct Exchange {
    QTemporaryDir dir;
    ScriptedAlerts alerts;
    FixedClock clock;
    AppContext context;
    SilentProgress progress;
    // Built once per Exchange, before the timed loops, and read from memory, so generating the
    // table or reading it from disk is not part of the import time.
    QByteArray table = dbaseTable();

    Exchange()
    {
        context.alerts = &alerts;
        context.clock = &clock;
        context.state.programDir = dir.path();
        context.state.tempDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), clock.dateText());
        context.state.databasePath = dir.filePath(QStringLiteral("Bench.ADR"));
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;
    }

    // A new database holding the table's addresses.
    ImportResult import()
    {
        // Without the removal a later iteration would find the addresses of the one before. It
        // happens inside the timed import.
        for (const QString& path : {context.state.databasePath, context.state.specialPath})
            QFile::remove(path);
        QBuffer file(&table);
        file.open(QIODevice::ReadOnly);
        DBaseReader reader(file, "01.01.2024");
        // The assignment is built from the columns the reader finds, so they have to be read
        // before any target can be set.
        FieldAssignment assignment(reader.readFields());
        for (std::size_t i = 0; i < std::size(Fields); ++i)
            assignment.setTarget(int(i), Fields[i].target);
        AddressDatabase db(context);
        return importRecords(db, reader, assignment, false, progress);
    }
};

void BM_ImportDBase100000(benchmark::State& state)
{
    Exchange exchange;
    for (auto _ : state) {
        const ImportResult result = exchange.import();
        // An import that drops records would look faster than it is, so a short count is reported
        // as an error.
        if (result.stored != Records)
            state.SkipWithError("the import did not store every address");
    }
    state.SetItemsProcessed(state.iterations() * Records);
}
BENCHMARK(BM_ImportDBase100000)->Unit(benchmark::kMillisecond);

void BM_ExportCommaSeparated100000(benchmark::State& state)
{
    Exchange exchange;
    // Fills the database for the export before timing starts.
    exchange.import();
    // The import into a new database stores the addresses from index 0 on, so the list simply
    // names 0 to 99999 in order.
    std::vector<std::int32_t> all(Records);
    for (int i = 0; i < Records; ++i)
        all[std::size_t(i)] = i;
    const QString list = exchange.dir.filePath(QStringLiteral("DruckLst.TMP"));
    writePrintList(list, all);
    const QString out = exchange.dir.filePath(QStringLiteral("export.txt"));
    for (auto _ : state) {
        AddressDatabase db(exchange.context);
        writeExportFile(db, QStringLiteral(KARDENO_SOURCE_DIR "/forms/Ku_ASCK.EXP"), list, Records, out,
                        FormOutputMode::AnsiFile, exchange.progress);
    }
    state.SetItemsProcessed(state.iterations() * Records);
    // Taken after the loop, from the file the last iteration wrote.
    state.counters["file_MB"] = double(QFile(out).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExportCommaSeparated100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
