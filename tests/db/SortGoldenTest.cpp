// The sort writes exactly the files it wrote before it read and wrote the database in blocks: the order of every
// case is kept in tests/fixtures/db/sort-golden (the README there says how the files were made). With
// KARDENO_WRITE_GOLDEN=1 the tests write those files instead of comparing.
#include "../CaseName.h"
#include "MaintenanceFixture.h"

#include "db/SortDatabase.h"
#include "platform/ScriptedAlerts.h"

#include <QCryptographicHash>
#include <QFile>

namespace kardeno {
namespace {

using test::DatabaseFiles;

QString goldenPath(const QString& name)
{
    return QStringLiteral(KARDENO_FIXTURES "/db/sort-golden/") + name;
}

bool writingGolden()
{
    return qEnvironmentVariable("KARDENO_WRITE_GOLDEN") == QLatin1String("1");
}

void expectGolden(const QByteArray& bytes, const QString& name)
{
    QFile file(goldenPath(name));
    if (writingGolden()) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        file.write(bytes);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file " << name.toStdString();
    EXPECT_EQ(bytes.toStdString(), file.readAll().toStdString()) << name.toStdString();
}

// Where each record carries its own index, in reserved bytes that no field covers, so that the order of a sorted
// file can be read back.
constexpr int IndexOffset = 530;

struct Random {
    std::uint32_t state;
    std::uint32_t below(std::uint32_t n)
    {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    }
};

QByteArray pick(Random& random, const std::vector<QByteArray>& choices)
{
    return choices[random.below(std::uint32_t(choices.size()))];
}

// count addresses: deleted and almost empty ones, equal keys, upper and lower case, umlauts, numbers in many
// spellings, slots filled to the last byte, and bytes left after the zero byte of a slot.
QByteArray generatedDatabase(int count)
{
    Random random{20240305};
    const std::vector<QByteArray> names = {"Meier",  "meier",  "Zahn", "anders", "\xd6z",        "M\xfcller",
                                           "Meier ", " Meier", "",     "Schulz", "Schulz-Weber", "\xe9tienne",
                                           "Zz",     "A",      "AA",   "a"};
    const std::vector<QByteArray> numbers = {"1",    "10", "9",  "  42",        "-3",  "1e3", "abc", "3.5x",
                                             "0010", "",   "+7", "99999999999", "2D2", "-0",  ".5",  "1000"};
    QByteArray file;
    for (int i = 0; i < count; ++i) {
        AddressRecord r;
        const std::uint32_t kind = random.below(40);
        if (kind == 0) {
            r.setField(AddressRecord::Kundennummer, AddressRecord::deletedMarkAnsi());
            r.setField(AddressRecord::Name, "Weg");
        } else {
            r.setField(AddressRecord::Kundennummer, kind == 1 ? pick(random, numbers) : QByteArray::number(i + 1));
            r.setField(AddressRecord::Anrede, pick(random, {"Herr", "Frau", "", "herr"}));
            r.setField(AddressRecord::Kennung, pick(random, numbers));
            if (kind != 2) // almost empty: no Firma, Name, Vorname or Straße
                r.setField(AddressRecord::Name, pick(random, names) + QByteArray::number(random.below(3)));
            if (kind % 3 == 0)
                r.setField(AddressRecord::Firma, pick(random, names) + " GmbH");
            if (kind == 4)
                r.setField(AddressRecord::Firma, QByteArray(60, char('a' + random.below(3))) + "X");
            r.setField(AddressRecord::Vorname, kind == 2 ? QByteArray() : pick(random, names));
            r.setField(AddressRecord::Strasse, kind == 2 ? QByteArray() : pick(random, names) + "str. 1");
            r.setField(AddressRecord::Plz, pick(random, numbers));
            r.setField(AddressRecord::Ort, random.below(2) ? pick(random, numbers) : pick(random, names));
            r.setField(AddressRecord::Telefon, pick(random, numbers));
            r.setField(AddressRecord::Kontakt, QByteArray::number(random.below(28) + 1) + ".0" +
                                                   QByteArray::number(random.below(9) + 1) + ".19" +
                                                   QByteArray::number(random.below(90) + 10));
            if (kind == 5)
                r.bytes.replace(AddressRecord::Slots[AddressRecord::Name].offset + 8, 5, "\0Rest", 5);
        }
        r.setSpecialLink(kind == 6 ? std::int32_t(random.below(100)) : -1);
        r.bytes.replace(IndexOffset, 8, QByteArray::number(i).leftJustified(8, '\0'));
        file += r.bytes;
    }
    return file;
}

QByteArray sorted(const QByteArray& database, const SortOptions& options,
                  std::int32_t windowRecords = SortWindowRecords)
{
    DatabaseFiles files;
    DatabaseFiles::writeFile(files.mainPath(), database);
    SilentProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    sorter.freeBytes = [](const QString&) { return qint64(1) << 40; };
    sorter.windowRecords = windowRecords;
    EXPECT_EQ(sorter.sort(options), SortResult::Sorted);
    EXPECT_FALSE(alerts.anyShown());
    return files.mainBytes();
}

// The source indexes of a sorted file, one per line.
QByteArray orderOf(const QByteArray& sortedFile)
{
    QByteArray order;
    for (qsizetype at = 0; at + AddressRecord::Size <= sortedFile.size(); at += AddressRecord::Size)
        order += QByteArray(sortedFile.constData() + at + IndexOffset) + '\n';
    return order;
}

// The records of the database in that order.
QByteArray inOrder(const QByteArray& database, const QByteArray& order)
{
    QByteArray file;
    for (const QByteArray& line : order.split('\n')) {
        if (!line.isEmpty())
            file += database.mid(line.toInt() * AddressRecord::Size, AddressRecord::Size);
    }
    return file;
}

struct GoldenCase {
    const char* name;
    SortOptions options;
};

const GoldenCase Cases[] = {
    {"NameText", {SortField::Name, false, false}},
    {"NameTextDown", {SortField::Name, true, false}},
    {"KundennummerNumbers", {SortField::Kundennummer, false, true}},
    {"KundennummerText", {SortField::Kundennummer, false, false}},
    {"PlzNumbersDown", {SortField::Plz, true, true}},
    {"OrtNumbers", {SortField::Ort, false, true}},
    {"FirmaTextDown", {SortField::Firma, true, false}},
    {"KontaktText", {SortField::Kontakt, false, false}},
    {"VornameText", {SortField::Vorname, false, false}},
    {"KennungNumbersDown", {SortField::Kennung, true, true}},
};

class SortGolden : public ::testing::TestWithParam<GoldenCase> {};

// A small database: the order of every case is kept as text.
TEST_P(SortGolden, SmallDatabaseInTheOrderOfBefore)
{
    const GoldenCase& c = GetParam();
    const QByteArray database = generatedDatabase(700);
    const QByteArray result = sorted(database, c.options);
    const QByteArray order = orderOf(result);
    expectGolden(order, QStringLiteral("order-%1.txt").arg(QLatin1String(c.name)));
    EXPECT_TRUE(result == inOrder(database, order)) << "the sorted file is the records in that order, byte for byte";
}

INSTANTIATE_TEST_SUITE_P(Cases, SortGolden, ::testing::ValuesIn(Cases), test::CaseName());

// A database of many regions, put in order in many windows: the SHA-256 of each sorted file is kept.
TEST(SortGoldenLarge, DatabaseOfManyBlocksAsBefore)
{
    const QByteArray database = generatedDatabase(45000);
    QByteArray sums;
    for (const GoldenCase& c : {Cases[0], Cases[2], Cases[6]}) {
        const QByteArray result = sorted(database, c.options, SortWindowAlignment);
        sums += QByteArray(c.name) + ' ' + QCryptographicHash::hash(result, QCryptographicHash::Sha256).toHex() + '\n';
    }
    expectGolden(sums, QStringLiteral("large.sha256"));
}

} // namespace
} // namespace kardeno
