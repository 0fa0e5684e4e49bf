// Two kardeno processes sorting one database at the same time, started at several delays apart: the database
// afterwards is exactly the file of one complete sort, the one that could not get the database says so and
// changes nothing, and no temporary file is left beside it.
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
#include <vector>

namespace kardeno {
namespace {

// Large enough that one sort runs for a good part of a second.
constexpr int Addresses = 100000;
constexpr int NameLength = 8; // "N0012345" and its zero byte

QByteArray address(int number, int nameNumber)
{
    AddressRecord record;
    record.setField(AddressRecord::Kundennummer, QByteArray::number(number));
    record.setField(AddressRecord::Name, "N" + QByteArray::number(nameNumber).rightJustified(NameLength - 1, '0'));
    record.setField(AddressRecord::Strasse, "Hauptstr. " + QByteArray::number(number));
    record.setSpecialLink(-1);
    return record.bytes;
}

struct SortRace : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = dir.filePath(QStringLiteral("Kunden.ADR"));
        // Unique names in a scrambled order (7919 is prime), so that each direction has exactly one result: the
        // record named Nk in ascending order is the one with i * 7919 % Addresses == k.
        original.reserve(qsizetype(Addresses) * AddressRecord::Size);
        std::vector<QByteArray> byName(Addresses);
        for (int i = 0; i < Addresses; ++i) {
            const int nameNumber = int((qint64(i) * 7919) % Addresses);
            byName[nameNumber] = address(i + 1, nameNumber);
            original += byName[nameNumber];
        }
        for (const QByteArray& record : byName)
            ascending += record;
        for (auto it = byName.rbegin(); it != byName.rend(); ++it)
            descending += *it;
    }

    void writeOriginal()
    {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(original), original.size());
    }

    QByteArray databaseBytes() const
    {
        QFile file(database);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void startSort(QProcess& process, bool descending)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("TEMP"), dir.path());
        process.setProcessEnvironment(environment);
        QStringList arguments{
            QStringLiteral("sort"),    QStringLiteral("--db"), database, QStringLiteral("--program-dir"), dir.path(),
            QStringLiteral("--field"), QStringLiteral("name")};
        if (descending)
            arguments << QStringLiteral("--descending");
        process.start(QStringLiteral(KARDENO_BIN_DIR "/kardeno"), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QTemporaryDir dir;
    QString database;
    QByteArray original;
    QByteArray ascending;
    QByteArray descending;
};

TEST_F(SortRace, twoSortsAtSeveralDelaysLeaveOneCompleteResultAndTheLoserSaysWhy)
{
    int losers = 0;
    for (const int delayMs : {0, 40, 120, 300}) {
        SCOPED_TRACE(testing::Message() << "second sort started " << delayMs << " ms after the first");
        writeOriginal();
        QProcess first;
        QProcess second;
        QElapsedTimer clock;
        clock.start();
        startSort(first, false);
        QThread::msleep(std::max<qint64>(0, delayMs - clock.elapsed()));
        startSort(second, true);
        ASSERT_TRUE(first.waitForFinished(120000));
        ASSERT_TRUE(second.waitForFinished(120000));

        const QByteArray result = databaseBytes();
        const bool firstWon = first.exitCode() == 0;
        const bool secondWon = second.exitCode() == 0;
        ASSERT_TRUE(firstWon || secondWon)
            << first.readAllStandardError().constData() << second.readAllStandardError().constData();
        if (firstWon && secondWon) {
            // One after the other: the later sort's result.
            EXPECT_TRUE(result == ascending || result == descending) << "the database is no complete sort";
        } else {
            ++losers;
            QProcess& loser = firstWon ? second : first;
            EXPECT_EQ(loser.exitCode(), 1);
            const QString message = QString::fromUtf8(loser.readAllStandardError());
            EXPECT_TRUE(message.contains(QStringLiteral("Die Datenbank wird gerade")) &&
                        message.contains(QStringLiteral("von einem anderen Programm benutzt!")) &&
                        message.contains(database))
                << message.toStdString();
            EXPECT_TRUE(result == (firstWon ? ascending : descending)) << "the winner's sort is not what is left";
        }
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("ABCSort*")}, QDir::Files), QStringList());
    }
    // The first sort runs long enough that a second one started right after it meets it at work.
    EXPECT_GT(losers, 0);
}

} // namespace
} // namespace kardeno
