// Two kardeno processes importing into one database, or exporting at the same time, started at several delays
// apart: no address is lost or written twice, the one that cannot have the database says so and changes nothing,
// and two exports never read each other's work files.
#include "db/AddressRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <unistd.h>

namespace kardeno {
namespace {

// Large enough that one import or export runs for a good part of a second.
constexpr int Addresses = 30000;
// Milliseconds between the two starts, from together to well into the first run. The values must
// differ, because the import test makes its database name from them and needs a new file each
// time.
const int Delays[] = {0, 20, 60, 150, 400};

// A missing file reads as empty, so the checks on size and content report it.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_ macros need that. A failure ends only this function; the caller
// goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Six digits with leading zeros, so 997 with prefix A gives "A000997". The prefix tells which
// process an address came from.
QByteArray name(char prefix, int i)
{
    return prefix + QByteArray::number(i).rightJustified(6, '0');
}

struct ExchangeRace : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Both processes get the same TEMP and the same program directory, so their work files meet in
    // one place. Without DISPLAY they run with no X display to connect to.
    void start(QProcess& process, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("TEMP"), dir.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KARDENO_BIN_DIR "/kardeno"), QStringList(arguments)
                                                                      << QStringLiteral("--program-dir") << dir.path());
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Starts both, the second delayMs after the first, and waits for both.
    void race(QProcess& first, const QStringList& firstArguments, QProcess& second, const QStringList& secondArguments,
              int delayMs)
    {
        QElapsedTimer clock;
        clock.start();
        start(first, firstArguments);
        // The delay counts from before the first start, and start() has already used up part of it
        // by waiting for the process. If that took 35 ms of a 20 ms delay, the maximum gives 0
        // rather than a negative time, which msleep would take as a huge unsigned one.
        QThread::msleep(std::max<qint64>(0, delayMs - clock.elapsed()));
        start(second, secondArguments);
        ASSERT_TRUE(first.waitForFinished(120000));
        ASSERT_TRUE(second.waitForFinished(120000));
    }

    QTemporaryDir dir;
};

// Merge data of Addresses names "A000000", "A000001", ...
QString writeImportFile(const QString& path, char prefix)
{
    // Each field ends in a semicolon, and the import is called without --separator, so this is the
    // separator it takes by default.
    QByteArray text = "Name;Ort;\r\n";
    for (int i = 0; i < Addresses; ++i)
        text += name(prefix, i) + ";Fulda;\r\n";
    writeFile(path, text);
    return path;
}

TEST_F(ExchangeRace, TwoImportsIntoOneDatabaseLoseNothingOrTheLoserIsRefused)
{
    const QString a = writeImportFile(dir.filePath(QStringLiteral("a.DOC")), 'A');
    const QString b = writeImportFile(dir.filePath(QStringLiteral("b.DOC")), 'B');
    // Counted over all delays, since no single delay is sure to make the two imports meet.
    int losers = 0;
    for (const int delayMs : Delays) {
        SCOPED_TRACE(testing::Message() << "second import started " << delayMs << " ms after the first");
        const QString database = dir.filePath(QStringLiteral("Neu%1.ADR").arg(delayMs)); // not there yet
        const auto arguments = [&](const QString& file) {
            return QStringList{QStringLiteral("import"),
                               QStringLiteral("--db"),
                               database,
                               QStringLiteral("--format"),
                               QStringLiteral("word"),
                               QStringLiteral("--file"),
                               file,
                               QStringLiteral("--map"),
                               QStringLiteral("Name=Name"),
                               QStringLiteral("--map"),
                               QStringLiteral("Ort=Ort")};
        };
        QProcess first;
        QProcess second;
        race(first, arguments(a), second, arguments(b), delayMs);

        const QByteArray bytes = readFile(database);
        // A remainder would mean a record written only in part, and the loop below could not cut
        // the file into records.
        ASSERT_EQ(bytes.size() % AddressRecord::Size, 0);
        // Counts how often each name occurs, so an address written twice shows as 2.
        std::map<QByteArray, int> seen;
        for (qsizetype at = 0; at < bytes.size(); at += AddressRecord::Size) {
            AddressRecord record;
            record.bytes = bytes.mid(at, AddressRecord::Size);
            ++seen[record.trimmed(AddressRecord::Name)];
            // The merge data holds no number, so the import assigns it from the place in the file:
            // the record at offset 0 has 1. Two imports counting from the same end would give a
            // number twice.
            EXPECT_EQ(record.trimmed(AddressRecord::Kundennummer), QByteArray::number(at / AddressRecord::Size + 1))
                << "each address keeps the number of its own slot";
        }
        int expected = 0;
        // The exit code decides what must be in the file: each import that reports success adds
        // all its addresses to the expected count, and a refused one adds none.
        for (const auto& [process, prefix] : {std::pair<QProcess*, char>{&first, 'A'}, {&second, 'B'}}) {
            const QString errors = QString::fromUtf8(process->readAllStandardError());
            if (process->exitCode() == 0) {
                expected += Addresses;
                // Tests a sample of 31 names, from 0 to 29910; the totals after the loop cover the
                // rest.
                for (int i = 0; i < Addresses; i += 997)
                    EXPECT_EQ(seen[name(prefix, i)], 1) << name(prefix, i).constData();
            } else {
                ++losers;
                EXPECT_EQ(process->exitCode(), 1) << errors.toStdString();
                EXPECT_TRUE(errors.contains(QStringLiteral("von einem anderen Programm benutzt!")) &&
                            errors.contains(database))
                    << errors.toStdString();
                // count() leaves the map as it is, whereas seen[] would add an entry for each
                // absent name and spoil the comparison of seen.size() below.
                EXPECT_EQ(seen.count(name(prefix, 0)) + seen.count(name(prefix, Addresses - 1)), 0u)
                    << "the refused import wrote nothing";
            }
        }
        EXPECT_GT(expected, 0) << "one of them imports";
        EXPECT_EQ(bytes.size() / AddressRecord::Size, expected) << "every address once, nothing else";
        // As many different names as records means that none occurs twice.
        EXPECT_EQ(int(seen.size()), expected);
    }
    // Imports started together meet at work: the rule is seen at least once.
    EXPECT_GT(losers, 0);
}

// A database of count addresses named prefix000000, prefix000001, ...
QString writeDatabase(const QString& path, char prefix, int count)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * AddressRecord::Size);
    for (int i = 0; i < count; ++i) {
        AddressRecord record;
        // Numbers the records from 1 by their place, as the import does.
        record.setField(AddressRecord::Kundennummer, QByteArray::number(i + 1));
        record.setField(AddressRecord::Name, name(prefix, i));
        record.setSpecialLink(-1);
        bytes += record.bytes;
    }
    writeFile(path, bytes);
    return path;
}

TEST_F(ExchangeRace, TwoExportsAtOnceEachWriteTheirOwnAddresses)
{
    // The databases differ in length as well as in prefix, so an export that read the other's work
    // file would show in both.
    const int countA = Addresses * 2;
    const int countB = Addresses;
    const QString a = writeDatabase(dir.filePath(QStringLiteral("A.ADR")), 'A', countA);
    const QString b = writeDatabase(dir.filePath(QStringLiteral("B.ADR")), 'B', countB);
    const QString definition = dir.filePath(QStringLiteral("Namen.EXP"));
    writeFile(definition, "{LISTE.[KUNDEN.NAME]}");
    QByteArray expectedA;
    QByteArray expectedB;
    for (int i = 0; i < countA; ++i)
        expectedA += name('A', i) + "\r\n";
    for (int i = 0; i < countB; ++i)
        expectedB += name('B', i) + "\r\n";

    const QString outA = dir.filePath(QStringLiteral("a.txt"));
    const QString outB = dir.filePath(QStringLiteral("b.txt"));
    const auto arguments = [&](const QString& database, const QString& out) {
        return QStringList{
            QStringLiteral("export"), QStringLiteral("--db"),  database, QStringLiteral("--definition"), definition,
            QStringLiteral("--all"),  QStringLiteral("--out"), out};
    };
    // Each round writes to the same two output files, so the comparison also shows that an export
    // replaces what was there.
    for (const int delayMs : Delays) {
        SCOPED_TRACE(testing::Message() << "second export started " << delayMs << " ms after the first");
        QProcess first;
        QProcess second;
        race(first, arguments(a, outA), second, arguments(b, outB), delayMs);
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
        EXPECT_TRUE(first.readAllStandardOutput().startsWith(QByteArray::number(countA) + " Adresse(n) exportiert"));
        const QByteArray writtenA = readFile(outA);
        const QByteArray writtenB = readFile(outB);
        EXPECT_EQ(writtenA.count('\n'), countA);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, here
        // 60000 lines of 9 bytes each. The line count above gives a short hint instead.
        EXPECT_TRUE(writtenA == expectedA) << "the first export holds other addresses than its own";
        EXPECT_TRUE(writtenB == expectedB) << "the second export holds other addresses than its own";
    }
    // The work files went with the programs that made them.
    const QString privateDir = dir.filePath(QStringLiteral("kardeno-%1").arg(::getuid()));
    // The directory lies under the TEMP that both processes share. entryList() is empty for a
    // directory that is gone as well as for an empty one, so either outcome passes.
    EXPECT_EQ(QDir(privateDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
} // namespace kardeno
