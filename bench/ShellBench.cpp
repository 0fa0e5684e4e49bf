/*
 * Times small pieces of the program shell: the progress rule, the progress window built on such a
 * rule, text conversion and file copying. The first pair shows what the window adds to the bare
 * rule, and the copy is set beside the cp command on a file of the same size. Each benchmark
 * prepares its data before its timed loop and keeps it for all passes. main() must create the Qt
 * application before the benchmarks run, because one of them opens a widget.
 */
#include "app/WorkProgressRule.h"
#include "app/ui/WorkProgressWindow.h"
#include "platform/CodePage.h"
#include "platform/FileCopy.h"
#include "platform/ScriptedAlerts.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace kardeno;

namespace {

void BM_ProgressRuleStep(benchmark::State& state)
{
    WorkProgressRule rule(SystemClock::instance());
    double current = 0;
    for (auto _ : state) {
        // The total is so large that a step hardly changes the share done, which makes this mostly
        // the cost of a call with nothing new to show.
        benchmark::DoNotOptimize(rule.advance(current, 1e9));
        current += 1;
    }
}
BENCHMARK(BM_ProgressRuleStep);

void BM_AnsiToOemRecord(benchmark::State& state)
{
    QByteArray record(542, 'x');
    // 37 and 223 share no factor, so the first 223 bytes are all different and cover 0x20 to 0xFE,
    // umlauts included. Index 1 gives 0x20 + 37, the letter "E".
    for (int i = 0; i < record.size(); ++i)
        record[i] = char(0x20 + (i * 37) % 0xDF);
    for (auto _ : state)
        benchmark::DoNotOptimize(ansiToOemText(record));
    state.SetBytesProcessed(state.iterations() * record.size());
}
BENCHMARK(BM_AnsiToOemRecord);

// A progress loop of 100,000 steps through the real window (offscreen), asking for a cancel after every step as
// the database jobs do: drawing and event polling are rationed, so the loop should cost little more than the
// rule alone.
void BM_ProgressWindowLoop(benchmark::State& state)
{
    // Opened once for all passes, so creating the window is not timed. Each pass starts again at 0
    // on the same window.
    WorkProgressWindow window(SystemClock::instance());
    window.open();
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            window.advance(i, 100000);
            if (window.cancelRequested())
                break;
        }
        benchmark::DoNotOptimize(window.barRedraws());
    }
    window.close();
}
BENCHMARK(BM_ProgressWindowLoop)->Unit(benchmark::kMillisecond);

// The directory is declared first because both paths are derived from it; it is also destroyed
// last and takes the two files with it.
struct CopyFixture {
    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("quelle.bin"));
    QString target = dir.filePath(QStringLiteral("ziel.bin"));
    explicit CopyFixture(qint64 size)
    {
        QFile file(source);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(size, 'k'));
    }
};

void BM_CopyFile(benchmark::State& state)
{
    CopyFixture files(state.range(0));
    ScriptedAlerts alerts;
    // The target is not removed between passes, so from the second pass on it already exists. The
    // cp benchmark works under the same condition.
    for (auto _ : state)
        benchmark::DoNotOptimize(copyFile(files.source, files.target, alerts));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// The argument is 50 * 1,048,576 = 52,428,800 bytes and reaches the benchmark as state.range(0).
BENCHMARK(BM_CopyFile)->Arg(50 << 20)->Unit(benchmark::kMillisecond);

// The peer: cp on the same file (includes starting the process).
void BM_CopyWithCp(benchmark::State& state)
{
    CopyFixture files(state.range(0));
    const QByteArray command = "cp '" + QFile::encodeName(files.source) + "' '" + QFile::encodeName(files.target) + "'";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.constData()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyWithCp)->Arg(50 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which chooses its platform on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
