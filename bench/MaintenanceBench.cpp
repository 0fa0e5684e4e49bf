// Sorting 1,000,000 addresses (about 542 MB) by Name, measured against GNU sort
// (LC_ALL=C sort -t TAB -k6,6) on the "kardeno list" dump of the same database, in the same run. Each sort runs
// in a child process of its own, so that its wall time, processor time and peak memory (maximum resident set) are
// its own. Our sort includes syncing the sorted file to the disk before it replaces the database.
// Set KARDENO_BENCH_RECORDS for another size and KARDENO_BENCH_DIR for where the files go (default: TMPDIR).

#include "SortBenchData.h"

#include "db/AddressRecord.h"
#include "db/SortDatabase.h"
#include "platform/Progress.h"
#include "platform/ScriptedAlerts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kardeno {
namespace {

std::int32_t recordTotal()
{
    const int value = qgetenv("KARDENO_BENCH_RECORDS").toInt();
    return value > 0 ? value : 1000000;
}

struct Child {
    double seconds = 0;
    double cpuSeconds = 0; // user + system time of the child
    long peakKiloBytes = 0;
    bool succeeded = false;
};

// Runs body in a forked child and measures it from the fork to its end.
template <typename Body> Child runChild(Body&& body)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return {elapsed.count(), cpu, usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// Runs a program with LC_ALL=C, its standard output going to outputPath.
Child runProgram(const std::vector<std::string>& arguments, const QString& outputPath)
{
    const QByteArray output = QFile::encodeName(outputPath);
    return runChild([&] {
        const int fd = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
            return 126;
        ::setenv("LC_ALL", "C", 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        return 127;
    });
}

// One generated database and its list dump for the whole run.
struct SortBenchFiles {
    QTemporaryDir dir{qEnvironmentVariable("KARDENO_BENCH_DIR", QDir::tempPath()) +
                      QStringLiteral("/kardeno-sort-XXXXXX")};
    QString pristine = dir.filePath(QStringLiteral("Vorlage.ADR"));
    QString database = dir.filePath(QStringLiteral("Million.ADR"));
    QString dump = dir.filePath(QStringLiteral("Million.tsv"));
    QString gnuOutput = dir.filePath(QStringLiteral("Million-sortiert.tsv"));
    QString dumpSource;

    SortBenchFiles()
    {
        generate();
        makeDump();
    }

    void generate() const
    {
        if (!bench::writeSortBenchDatabase(pristine, recordTotal()))
            std::abort();
    }

    // The peer's input: "kardeno list" when it is built beside us, else the same columns written here.
    void makeDump()
    {
        const QString kardeno = QStringLiteral(KARDENO_BIN_DIR "/kardeno");
        if (QFileInfo(kardeno).isExecutable()) {
            const Child list = runProgram({kardeno.toStdString(), "list", "--db", pristine.toStdString()}, dump);
            if (list.succeeded && QFileInfo(dump).size() > 0) {
                dumpSource = QStringLiteral("kardeno list");
                return;
            }
        }
        writeDump();
        dumpSource = QStringLiteral("records");
    }

    void writeDump() const
    {
        QFile in(pristine);
        QFile out(dump);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        const AddressRecord::Field columns[] = {
            AddressRecord::Kundennummer, AddressRecord::Anrede,  AddressRecord::Kennung, AddressRecord::Firma,
            AddressRecord::Name,         AddressRecord::Vorname, AddressRecord::Strasse, AddressRecord::Plz,
            AddressRecord::Ort,          AddressRecord::Telefon};
        AddressRecord r;
        QByteArray text;
        for (std::int32_t index = 0;; ++index) {
            r.bytes = in.read(AddressRecord::Size);
            if (r.bytes.size() < AddressRecord::Size)
                break;
            if (r.isDeleted())
                continue;
            text += QByteArray::number(index);
            for (AddressRecord::Field field : columns)
                text += '\t' + r.trimmed(field);
            text += '\n';
            if (text.size() >= (1 << 22)) {
                out.write(text);
                text.clear();
            }
        }
        out.write(text);
    }

    void restoreDatabase() const
    {
        QFile::remove(database);
        if (!QFile::copy(pristine, database))
            std::abort();
    }
};

SortBenchFiles& files()
{
    static SortBenchFiles instance;
    return instance;
}

void reportChild(benchmark::State& state, const Child& child)
{
    if (!child.succeeded)
        state.SkipWithError("the sort failed");
    state.SetIterationTime(child.seconds);
    state.counters["peak_rss_MB"] = double(child.peakKiloBytes) / 1024.0;
    state.counters["child_cpu_s"] = child.cpuSeconds;
}

void BM_KardenoSortByName(benchmark::State& state)
{
    SortBenchFiles& bench = files();
    for (auto _ : state) {
        bench.restoreDatabase();
        const Child child = runChild([&] {
            SilentProgress progress;
            ScriptedAlerts alerts;
            DatabaseSorter sorter(bench.database, progress, alerts);
            return sorter.sort({SortField::Name, false, false}) == SortResult::Sorted ? 0 : 1;
        });
        reportChild(state, child);
    }
    state.counters["records"] = double(recordTotal());
    state.counters["file_MB"] = double(QFileInfo(bench.pristine).size()) / (1024.0 * 1024.0);
}

void BM_GnuSortOnListDump(benchmark::State& state)
{
    SortBenchFiles& bench = files();
    for (auto _ : state) {
        const Child child =
            runProgram({"sort", "-t", "\t", "-k6,6", "-o", bench.gnuOutput.toStdString(), bench.dump.toStdString()},
                       QStringLiteral("/dev/null"));
        reportChild(state, child);
    }
    state.SetLabel(("dump from " + bench.dumpSource).toStdString());
    state.counters["dump_MB"] = double(QFileInfo(bench.dump).size()) / (1024.0 * 1024.0);
}

BENCHMARK(BM_KardenoSortByName)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GnuSortOnListDump)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kardeno

BENCHMARK_MAIN();
