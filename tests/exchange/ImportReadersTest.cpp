// The four import readers on files made by hand and by real dBase writers (tests/fixtures/exchange).
#include "exchange/DBaseReader.h"
#include "exchange/MergeReader.h"
#include "platform/CodePage.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

QList<QByteArray> names(const ImportFields& fields)
{
    QList<QByteArray> out;
    for (const ImportField& field : fields)
        out << field.name;
    return out;
}

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(KARDENO_FIXTURES "/exchange/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ImportReaderOptions today()
{
    ImportReaderOptions options;
    options.today = "05.03.2024";
    return options;
}

} // namespace

// ---- merge data lines ----

struct LineCase {
    const char* name;
    QByteArray text;
    QList<QByteArray> lines;
};

class MergeLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(MergeLines, ReadsAsSpecified)
{
    QByteArray text = GetParam().text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    MergeLineReader reader(buffer);
    QList<QByteArray> lines;
    QByteArray line;
    while (reader.nextLine(line))
        lines << line;
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_FALSE(reader.failed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeLines,
    ::testing::Values(
        LineCase{"CrLfAndLf", "a;b;\r\nc;d;\nlast", {"a;b;", "c;d;", "last"}},
        LineCase{"BlankLinesSkipped", "\r\n   \r\na;\r\n\t\r\n\r\nb;\r\n", {"a;", "b;"}},
        LineCase{"LongLineSplitAt261", QByteArray(300, 'x') + "\r\nnext",
                 {QByteArray(261, 'x'), QByteArray(39, 'x'), "next"}},
        LineCase{"LineOfExactly261", QByteArray(261, 'y') + "\r\nz", {QByteArray(261, 'y'), "z"}},
        LineCase{"CarriageReturnJustAfterCut", QByteArray(260, 'y') + "\r\nz", {QByteArray(260, 'y'), "z"}},
        LineCase{"LoneCarriageReturnStays", "a\rb\n", {"a\rb"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MergeSplit, PiecesEndAtEachSeparator)
{
    EXPECT_EQ(splitAtSeparator("Name;Ort;Plz;", ';'), (QList<QByteArray>{"Name", "Ort", "Plz"}));
    EXPECT_EQ(splitAtSeparator("Name;Ort;Plz", ';'), (QList<QByteArray>{"Name", "Ort"}));
    EXPECT_EQ(splitAtSeparator(" a ;\"b;c\";", ';'), (QList<QByteArray>{" a ", "\"b", "c\""}));
    EXPECT_TRUE(splitAtSeparator("no separator", ';').isEmpty());
}

// ---- word-processor merge data ----

TEST(WordImport, HeaderDeclaresOneFieldPerSeparator)
{
    ImportReaderOptions options;
    options.separator = '|';
    const ImportData data =
        readImport(ImportFormat::Word, QByteArray("Kundennummer|Name|Ort|Rest\r\n\r\n12|Meier|Fulda|x\r\n"
                                                  "13|Schulz\r\n  \r\n"),
                   options);
    EXPECT_EQ(names(data.fields), (QList<QByteArray>{"Kundennumme", "Name", "Ort"}));
    EXPECT_EQ(data.fields[0].separator, '|');
    ASSERT_EQ(data.records.size(), 2u);
    EXPECT_EQ(data.records[0], (ImportValues{"12", "Meier", "Fulda"}));
    EXPECT_EQ(data.records[1], (ImportValues{"13", "", ""})) << "missing fields stay empty";
    EXPECT_FALSE(data.failed);
}

TEST(WordImport, LongRecordLineContinuesAsNextRecord)
{
    const QByteArray longValue(270, 'L');
    const ImportData data = readImport(ImportFormat::Word, "A;B;\r\n" + longValue + ";x;\r\n");
    ASSERT_EQ(data.records.size(), 2u);
    EXPECT_EQ(data.records[0], (ImportValues{"", ""})) << "the first 261 characters hold no separator";
    EXPECT_EQ(data.records[1], (ImportValues{QByteArray(9, 'L'), "x"}));
}

TEST(WordImport, EmptyFileAndHeaderWithoutSeparatorDeclareNothing)
{
    EXPECT_TRUE(readImport(ImportFormat::Word, QByteArray()).fields.empty());
    EXPECT_TRUE(readImport(ImportFormat::Word, QByteArray("\r\n \r\n")).fields.empty());
    EXPECT_TRUE(readImport(ImportFormat::Word, QByteArray("Name,Ort\r\nA,B\r\n")).fields.empty());
}

// ---- Ami Pro ----

TEST(AmiProImport, SeparatorFromLineFourNamesFromLineFive)
{
    const ImportData data = readImport(ImportFormat::AmiPro,
                                       " [ver] \r\n\t4\r\n[DESC]\r\n\t,~\r\nName,Ort,Plz,\r\nMeier,Fulda,36037,\r\n\r\n"
                                       "Weiß,Köln,\r\n");
    EXPECT_EQ(names(data.fields), (QList<QByteArray>{"Name", "Ort", "Plz"}));
    ASSERT_EQ(data.records.size(), 2u);
    EXPECT_EQ(data.records[0], (ImportValues{"Meier", "Fulda", "36037"}));
    EXPECT_EQ(data.records[1], (ImportValues{"Weiß", "Köln", ""}));
}

TEST(AmiProImport, WithoutVersionLineOrTooShortNothingIsDeclared)
{
    EXPECT_TRUE(readImport(ImportFormat::AmiPro, QByteArray("[VERS]\r\n4\r\n[DESC]\r\n;\r\nA;B;\r\n")).fields.empty());
    EXPECT_TRUE(readImport(ImportFormat::AmiPro, QByteArray("[VER]\r\n4\r\n[DESC]\r\n")).fields.empty());
}

// ---- Profi-Data ----

TEST(ProfiDataImport, RecordsOfFieldCountLinesThenNames)
{
    const QByteArray file = "3,2,0,0\r\nMeier\r\n\r\nFulda\r\nWeiß\r\nAnna\r\nKöln\r\nName\r\nVorname\r\nOrt\r\n";
    const ImportData data = readImport(ImportFormat::ProfiData, file);
    EXPECT_EQ(names(data.fields), (QList<QByteArray>{"Name", "Vorname", "Ort"}));
    ASSERT_EQ(data.records.size(), 2u);
    EXPECT_EQ(data.records[0], (ImportValues{"Meier", "", "Fulda"})) << "an empty line is an empty value";
    EXPECT_EQ(data.records[1], (ImportValues{"Weiß", "Anna", "Köln"}));
    EXPECT_FALSE(data.failed);
}

TEST(ProfiDataImport, ThreeNumbersPerFieldFollowWhenAIsOne)
{
    const QByteArray file = "2\r\n1\r\n1\r\n0\r\n10,0,1\r\n20,0,2\r\nMeier\r\nFulda\r\nName\r\nOrt\r\n";
    const ImportData data = readImport(ImportFormat::ProfiData, file);
    EXPECT_EQ(names(data.fields), (QList<QByteArray>{"Name", "Ort"}));
    ASSERT_EQ(data.records.size(), 1u);
    EXPECT_EQ(data.records[0], (ImportValues{"Meier", "Fulda"}));
}

TEST(ProfiDataImport, GarbageOrMissingHeaderDeclaresNothing)
{
    for (const QByteArray& file : {QByteArray("drei,2,0,0\r\nA\r\n"), QByteArray("2,1,0\r\n"), QByteArray("0,1,0,0\r\n"),
                                  QByteArray("-2,1,0,0\r\nA\r\nB\r\nN\r\nM\r\n"),
                                  QByteArray("2,1,0,0\r\nA\r\nB\r\nName\r\n"), QByteArray("2,1,1,0\r\n1,2\r\n")}) {
        EXPECT_TRUE(readImport(ImportFormat::ProfiData, file).fields.empty()) << file.constData();
    }
}

TEST(ProfiDataImport, HugeCountsEndAtTheFileEnd)
{
    EXPECT_TRUE(readImport(ImportFormat::ProfiData, QByteArray("1e9,1e9,1,0\r\n1,2\r\n")).fields.empty());
}

// ---- dBase ----

struct DBaseFixtureCase {
    const char* file;
    bool oem;
    int fieldCount;
    QList<QByteArray> firstRecord; // in Windows-1252
    QList<QByteArray> lastRecord;
};

class DBaseFixtures : public ::testing::TestWithParam<DBaseFixtureCase> {};

TEST_P(DBaseFixtures, DeletedSkippedDatesRewrittenValuesTrimmed)
{
    const DBaseFixtureCase& c = GetParam();
    const QByteArray bytes = fixture(c.file);
    ASSERT_FALSE(bytes.isEmpty()) << c.file;
    ImportData data = readImport(ImportFormat::DBase, bytes, today());
    ASSERT_EQ(int(data.fields.size()), c.fieldCount);
    ASSERT_EQ(data.records.size(), 2u) << "the deleted record is left out";
    EXPECT_FALSE(data.failed);
    for (ImportValues* record : {&data.records.front(), &data.records.back()}) {
        for (QByteArray& value : *record)
            value = c.oem ? oemToAnsiText(value) : value;
    }
    EXPECT_EQ(data.records.front(), c.firstRecord);
    EXPECT_EQ(data.records.back(), c.lastRecord);
}

INSTANTIATE_TEST_SUITE_P(
    RealWriters, DBaseFixtures,
    ::testing::Values(
        DBaseFixtureCase{"python_db3_cp850.dbf", true, 5,
                         {toAnsi(QStringLiteral("Müller")), toAnsi(QStringLiteral("Jörg")), "Fulda", "05.03.2024",
                          QByteArray(199, 'A') + "Z"},
                         {toAnsi(QStringLiteral("Weiß")), toAnsi(QStringLiteral("Ärger")), toAnsi(QStringLiteral("Köln")),
                          "05.03.2024", "kurz"}},
        DBaseFixtureCase{"python_db3_cp1252.dbf", false, 5,
                         {toAnsi(QStringLiteral("Müller")), toAnsi(QStringLiteral("Jörg")), "Fulda", "05.03.2024",
                          QByteArray(199, 'A') + "Z"},
                         {toAnsi(QStringLiteral("Weiß")), toAnsi(QStringLiteral("Ärger")), toAnsi(QStringLiteral("Köln")),
                          "05.03.2024", "kurz"}},
        DBaseFixtureCase{"xbase_db4_cp1252.dbf", false, 6,
                         {toAnsi(QStringLiteral("Bäckerei Groß")), toAnsi(QStringLiteral("Hauptstraße 1")), "36037",
                          "Fulda", "24.12.2023", "Sparkasse"},
                         {toAnsi(QStringLiteral("Öko GmbH")), toAnsi(QStringLiteral("Am Ölberg 7")), "50667",
                          toAnsi(QStringLiteral("Köln")), "05.03.2024", ""}},
        DBaseFixtureCase{"xbase_db3_cp850.dbf", true, 6,
                         {toAnsi(QStringLiteral("Bäckerei Groß")), toAnsi(QStringLiteral("Hauptstraße 1")), "36037",
                          "Fulda", "24.12.2023", "Sparkasse"},
                         {toAnsi(QStringLiteral("Öko GmbH")), toAnsi(QStringLiteral("Am Ölberg 7")), "50667",
                          toAnsi(QStringLiteral("Köln")), "05.03.2024", ""}}),
    [](const auto& info) { return std::string(QByteArray(info.param.file).replace('.', '_').constData()); });

TEST(DBaseImport, FieldDescriptorsGiveNamesTypesAndLengths)
{
    const ImportData data = readImport(ImportFormat::DBase, fixture("python_db3_cp850.dbf"), today());
    ASSERT_EQ(data.fields.size(), 5u);
    EXPECT_EQ(names(data.fields), (QList<QByteArray>{"NAME", "VORNAME", "ORT", "GEBURT", "NOTIZ"}));
    EXPECT_EQ(data.fields[3].type, 'D');
    EXPECT_EQ(data.fields[4].length, 200);
}

TEST(DBaseImport, DateTextRewrittenByPosition)
{
    EXPECT_EQ(DBaseReader::dateValue("20240305", "x"), "05.03.2024");
    EXPECT_EQ(DBaseReader::dateValue("        ", "01.02.2003"), "01.02.2003");
    EXPECT_EQ(DBaseReader::dateValue("", "01.02.2003"), "01.02.2003");
    EXPECT_EQ(DBaseReader::dateValue("0       ", "01.02.2003"), "01.02.2003") << "Perl's XBase writes this";
}

TEST(DBaseImport, DamagedHeadersDeclareNothing)
{
    const QByteArray good = fixture("xbase_db4_cp1252.dbf");
    ASSERT_GT(good.size(), 100);
    QByteArray descriptorsBeyondFile = good.left(200);
    descriptorsBeyondFile[8] = char(0xFF); // header size 0xFFE1: far more descriptors than the file holds
    QByteArray zeroRecordSize = good;
    zeroRecordSize[10] = 0;
    zeroRecordSize[11] = 0;
    QByteArray tinyHeaderSize = good;
    tinyHeaderSize[8] = 20;
    tinyHeaderSize[9] = 0;
    for (const QByteArray& file : {good.left(31), good.left(100), descriptorsBeyondFile, zeroRecordSize, tinyHeaderSize})
        EXPECT_TRUE(readImport(ImportFormat::DBase, file, today()).fields.empty());
}

TEST(DBaseImport, RecordsBeyondTheFileEndAreAnError)
{
    QByteArray file = fixture("xbase_db4_cp1252.dbf");
    file[4] = 10; // ten records promised, three present
    ImportData data = readImport(ImportFormat::DBase, file, today());
    EXPECT_EQ(data.records.size(), 2u) << "the records before the damage are read";
    EXPECT_TRUE(data.failed);

    file = fixture("xbase_db4_cp1252.dbf");
    file.chop(100); // the last record cut off
    data = readImport(ImportFormat::DBase, file, today());
    EXPECT_EQ(data.records.size(), 1u);
    EXPECT_TRUE(data.failed);
}
