// The four import readers on files made by hand and by real dBase writers (tests/fixtures/exchange).
#include "DBaseTable.h"
#include "exchange/DBaseReader.h"
#include "exchange/MergeReader.h"
#include "exchange/ProfiDataReader.h"
#include "platform/CodePage.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

using namespace kardeno;
using namespace kardeno::test;

namespace {

// Reduces the declared fields to their names in file order, so a test can compare the columns of a
// header with one list. Separator, type and length are left out; tests that care about them look
// at the field itself.
QList<QByteArray> names(const ImportFields& fields)
{
    QList<QByteArray> out;
    for (const ImportField& field : fields)
        out << field.name;
    return out;
}

// Returns the bytes of a file in the exchange fixture folder. A file that cannot be opened gives
// an empty array and no failure here, so callers check the size or the result before they index
// into the bytes.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(KARDENO_FIXTURES "/exchange/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Options with a fixed date, so that a blank dBase date, which the reader fills with today, has
// the same expected value on whatever day the tests run.
ImportReaderOptions today()
{
    ImportReaderOptions options;
    options.today = "05.03.2024";
    return options;
}

} // namespace

// ---- merge data lines ----

struct LineCase {
    // The name becomes the last part of the test's name, where GoogleTest accepts letters, digits
    // and underscores but no blanks or dots.
    const char* name;
    QByteArray text;
    char separator; // 0: lines as such, without quoting
    QList<QByteArray> lines;
};

class MergeLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(MergeLines, ReadsAsSpecified)
{
    // QBuffer works on the byte array it is given by pointer and the parameter is const, so the
    // text is copied into a local. It is declared first because it has to outlive the buffer and
    // the reader.
    QByteArray text = GetParam().text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    MergeLineReader reader(buffer);
    QList<QByteArray> lines;
    QByteArray line;
    // nextLine returns false at the end of the data and also when it gives up. The two checks
    // after the comparison tell these apart: a case passes only if the reading stopped at a normal
    // end.
    while (reader.nextLine(line, GetParam().separator))
        lines << line;
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_FALSE(reader.failed());
    EXPECT_FALSE(reader.tooLong());
}

// A line of exactly the permitted length, without its line end. It must still be read whole, with
// CR LF after it or at the end of the file; one character more is the overlong case further down.
const QByteArray FullLine(MergeLineReader::MaxLineLength, 'y');

// Quoting decides where a line ends. In 1;"erste the quote opens a value because it stands
// directly after the separator, so both line ends that follow belong to the value and the line
// ends after x;. In 12" Zoll the quote stands inside a value and is plain text. In "a"";b the
// doubled quote is one character of the value, which therefore stays open across the line end
// until c". With separator 0 no quote counts, and "a and b" become two lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeLines,
    ::testing::Values(
        LineCase{"CrLfAndLf", "a;b;\r\nc;d;\nlast", 0, {"a;b;", "c;d;", "last"}},
        LineCase{"BlankLinesSkipped", "\r\n   \r\na;\r\n\t\r\n\r\nb;\r\n", ';', {"a;", "b;"}},
        LineCase{"LongLineReadWhole", QByteArray(300, 'x') + "\r\nnext", ';', {QByteArray(300, 'x'), "next"}},
        LineCase{"LineAtTheBound", FullLine + "\r\nz\n" + FullLine, ';', {FullLine, "z", FullLine}},
        LineCase{"LoneCarriageReturnStays", "a\rb\n", 0, {"a\rb"}},
        LineCase{"QuotedLineEndBelongsToTheValue",
                 "1;\"erste\r\n\r\nzweite\";x;\r\n2;\"\";\r\n",
                 ';',
                 {"1;\"erste\r\n\r\nzweite\";x;", "2;\"\";"}},
        LineCase{"DoubledQuotesDoNotCloseTheValue", "\"a\"\";b\r\nc\";\r\nd;\r\n", ';', {"\"a\"\";b\r\nc\";", "d;"}},
        LineCase{"QuoteInsideAnUnquotedValueIsText", "12\" Zoll;\r\nx;\r\n", ';', {"12\" Zoll;", "x;"}},
        LineCase{"QuotesMeanNothingWithoutSeparator", "\"a\r\nb\"\r\n", 0, {"\"a", "b\""}},
        LineCase{"FileEndingInsideAQuotedValue", "a;\"offen\r\nbis zum Ende", ';', {"a;\"offen\r\nbis zum Ende"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text with one line above the bound, and what the reader must have delivered and must report
// when it meets that line.
struct OverlongCase {
    const char* name;
    QByteArray text;
    int linesBefore;   // lines read before the overlong one
    qint64 lineNumber; // the file line where it starts
};

class MergeOverlongLines : public ::testing::TestWithParam<OverlongCase> {};

TEST_P(MergeOverlongLines, StopTheReadingAndSayWhere)
{
    // As in the cases above, the local copy gives the buffer something it can point to for the
    // reader's whole life.
    QByteArray text = GetParam().text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    MergeLineReader reader(buffer);
    QByteArray line;
    int read = 0;
    // Counts the lines delivered before the reader refuses. The overlong line must not be counted,
    // not even as a shortened piece, since a cut line would pass for a record with missing fields.
    while (reader.nextLine(line, ';'))
        ++read;
    EXPECT_EQ(read, GetParam().linesBefore);
    EXPECT_TRUE(reader.tooLong());
    EXPECT_EQ(reader.lineNumber(), GetParam().lineNumber);
    EXPECT_FALSE(reader.nextLine(line, ';')) << "nothing is read after it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeOverlongLines,
    ::testing::Values(OverlongCase{"OneCharacterOver", "a;\r\n\r\n" + FullLine + "y\r\nb;\r\n", 1, 3},
                      OverlongCase{"OverWithLineFeedOnly", FullLine + "y\nb;\n", 0, 1},
                      OverlongCase{"LastLineWithoutLineEnd", "a;\n" + FullLine + "yy", 1, 2},
                      OverlongCase{"QuotedValueOverManyLines",
                                   "a;\n\"" + QByteArray(40000, 'q') + "\n" + QByteArray(40000, 'q') + "\";\n", 1, 2},
                      OverlongCase{"UnclosedQuoteSwallowsTheRest",
                                   "a;\n\"offen;\n" + QByteArray(70000, 'r').replace('r', "r;\n"), 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// One line, its separator and the values expected from it, with the enclosing quotes removed and
// doubled quotes made single.
struct SplitCase {
    const char* name;
    QByteArray line;
    char separator;
    QList<QByteArray> pieces;
};

class MergeSplit : public ::testing::TestWithParam<SplitCase> {};

// Tests the split alone, on lines already cut out of the file. It has to follow the same quoting
// rules as the line reader, otherwise a separator inside a quoted value would shift the values
// after it.
TEST_P(MergeSplit, PiecesEndAtEachSeparator)
{
    EXPECT_EQ(splitAtSeparator(GetParam().line, GetParam().separator), GetParam().pieces);
}

// The separator ends a value, it does not stand between two. Name;Ort;Plz therefore gives two
// values, and Plz is dropped because nothing ends it. An unclosed quote is dropped for the same
// reason: in a;"b;c the later separator is part of the open value. After a closing quote the text
// up to the next separator is appended, so "a;b"c"d; becomes a;bc"d. Four quotes in a row are an
// opening one, a doubled one and a closing one, which leaves a single quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeSplit,
    ::testing::Values(SplitCase{"EveryFieldEndsWithTheSeparator", "Name;Ort;Plz;", ';', {"Name", "Ort", "Plz"}},
                      SplitCase{"TextAfterTheLastSeparatorIsNoField", "Name;Ort;Plz", ';', {"Name", "Ort"}},
                      SplitCase{"NothingTrimmed", " a ;;b ;", ';', {" a ", "", "b "}},
                      SplitCase{"NoSeparatorNoField", "no separator", ';', {}},
                      SplitCase{"QuotedValueHoldsTheSeparator",
                                "1;\"kontaktieren; Zahlung bar\";x;",
                                ';',
                                {"1", "kontaktieren; Zahlung bar", "x"}},
                      SplitCase{"DoubledQuotesStandForOne",
                                "\"Gasthof \"\"Zum Anker\"\"\";\"\"\"\";",
                                ';',
                                {"Gasthof \"Zum Anker\"", "\""}},
                      SplitCase{"EmptyQuotedValue", "\"\";a;", ';', {"", "a"}},
                      SplitCase{"LineEndsInsideAQuotedValue", "\"Zeile 1\r\nZeile 2\";", ';', {"Zeile 1\r\nZeile 2"}},
                      SplitCase{"TextAfterTheClosingQuoteIsKept", "\"a;b\"c\"d;e;", ';', {"a;bc\"d", "e"}},
                      SplitCase{"QuoteInsideAValueIsText", "12\" Zoll;a \"b\";", ';', {"12\" Zoll", "a \"b\""}},
                      SplitCase{"UnclosedQuoteIsNoField", "a;\"b;c", ';', {"a"}},
                      SplitCase{"QuoteAsSeparatorMeansNoQuoting", "a\"b\"\"", '"', {"a", "b", ""}},
                      SplitCase{
                          "CommaSeparated", "\"Groß & Söhne, Bäcker\",36037,", ',', {"Groß & Söhne, Bäcker", "36037"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- word-processor merge data ----

TEST(WordImport, HeaderDeclaresOneFieldPerSeparator)
{
    ImportReaderOptions options;
    options.separator = '|';
    // Rest has no separator after it, so the header declares three fields and the x in the first
    // record belongs to none of them. The blank line after the header and the line of blanks at
    // the end give no records.
    const ImportData data =
        readImport(ImportFormat::Word, QByteArray("Kundennummer|Name|Ort|Rest\r\n\r\n12|Meier|Fulda|x\r\n"
                                                  "13|Schulz\r\n  \r\n"),
                   options);
    // Names are cut to 11 characters: Kundennummer has 12 and loses its last letter.
    EXPECT_EQ(names(data.fields), (QList<QByteArray>{"Kundennumme", "Name", "Ort"}));
    EXPECT_EQ(data.fields[0].separator, '|');
    ASSERT_EQ(data.records.size(), 2u);
    EXPECT_EQ(data.records[0], (ImportValues{"12", "Meier", "Fulda"}));
    // Schulz is missing too, not just the third value: no separator follows it, so the line holds
    // a single complete value, 13, and the record is filled up to three.
    EXPECT_EQ(data.records[1], (ImportValues{"13", "", ""})) << "missing fields stay empty";
    EXPECT_FALSE(data.failed);
}

TEST(WordImport, LongAndQuotedRecordLinesAreOneRecordEach)
{
    const QByteArray longValue(300, 'L');
    // No options are passed, so this relies on the semicolon as the default separator. The line
    // end inside the quoted second value must not start a new record, and """q""" must arrive as q
    // with one quote on either side.
    const ImportData data = readImport(ImportFormat::Word, "\"A;1\";B;\r\n" + longValue +
                                                               ";\"x;\r\ny\";\r\n"
                                                               "\"\"\"q\"\"\";z;\r\n");
    EXPECT_EQ(names(data.fields), (QList<QByteArray>{"A;1", "B"}));
    ASSERT_EQ(data.records.size(), 2u);
    EXPECT_EQ(data.records[0], (ImportValues{longValue, "x;\r\ny"}));
    EXPECT_EQ(data.records[1], (ImportValues{"\"q\"", "z"}));
    EXPECT_FALSE(data.failed);
}

TEST(WordImport, OverlongLineEndsTheRecordsWithANote)
{
    // One character above the bound before the separator is even added, so this value alone makes
    // its line too long.
    const QByteArray overlong(MergeLineReader::MaxLineLength + 1, 'L');
    ImportData data = readImport(ImportFormat::Word, "A;B;\r\n1;2;\r\n" + overlong + ";x;\r\n3;4;\r\n");
    ASSERT_EQ(data.records.size(), 1u);
    EXPECT_EQ(data.records[0], (ImportValues{"1", "2"}));
    EXPECT_TRUE(data.failed);
    EXPECT_EQ(data.damageNote, QStringLiteral("Die Zeile 3 der Importdatei ist länger als 65536 Zeichen."));

    // With the header itself overlong there are no fields, just as with an empty file. The failed
    // flag is what lets a caller tell damage from a file that declares nothing.
    data = readImport(ImportFormat::Word, overlong + ";\r\n1;\r\n");
    EXPECT_TRUE(data.fields.empty());
    EXPECT_TRUE(data.failed) << "a header that cannot be read whole is reported, not passed over";
    EXPECT_TRUE(data.damageNote.contains(QStringLiteral("Zeile 1"))) << data.damageNote.toStdString();
}

TEST(WordImport, EmptyFileAndHeaderWithoutSeparatorDeclareNothing)
{
    // None of these three declares a field: no bytes, blank lines only, and a header whose commas
    // are not the separator in force, so no value in it is ever ended.
    EXPECT_TRUE(readImport(ImportFormat::Word, QByteArray()).fields.empty());
    EXPECT_TRUE(readImport(ImportFormat::Word, QByteArray("\r\n \r\n")).fields.empty());
    EXPECT_TRUE(readImport(ImportFormat::Word, QByteArray("Name,Ort\r\nA,B\r\n")).fields.empty());
}

// ---- Ami Pro ----

TEST(AmiProImport, SeparatorFromLineFourNamesFromLineFive)
{
    // The version mark is accepted in lower case and with blanks around it. Line four begins with
    // a tab, which is skipped; the comma after it becomes the separator and the rest of that line
    // is ignored. From line five on the rules are those of merge data: blank lines give no record,
    // and a short record is filled with empty values.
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
    // The first text has five lines but a different mark in line one. The second has a valid start
    // but ends after three lines, before a separator or names could be read.
    EXPECT_TRUE(readImport(ImportFormat::AmiPro, QByteArray("[VERS]\r\n4\r\n[DESC]\r\n;\r\nA;B;\r\n")).fields.empty());
    EXPECT_TRUE(readImport(ImportFormat::AmiPro, QByteArray("[VER]\r\n4\r\n[DESC]\r\n")).fields.empty());
}

// ---- Profi-Data ----

TEST(ProfiDataImport, RecordsOfFieldCountLinesThenNames)
{
    // The first number is the count of fields, the second the count of records. With 3 and 2, six
    // value lines follow and then three names. An empty line has to count as a value here, unlike
    // in merge data, because skipping it would move every later value and name up by one place.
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
    // The four header numbers may stand on lines of their own as well as side by side with commas.
    // The third being 1 announces three more numbers for each field, here two lines for two
    // fields, which must be passed over before the first value, Meier.
    const QByteArray file = "2\r\n1\r\n1\r\n0\r\n10,0,1\r\n20,0,2\r\nMeier\r\nFulda\r\nName\r\nOrt\r\n";
    const ImportData data = readImport(ImportFormat::ProfiData, file);
    EXPECT_EQ(names(data.fields), (QList<QByteArray>{"Name", "Ort"}));
    ASSERT_EQ(data.records.size(), 1u);
    EXPECT_EQ(data.records[0], (ImportValues{"Meier", "Fulda"}));
}

TEST(ProfiDataImport, GarbageOrMissingHeaderDeclaresNothing)
{
    // In order: a word where the field count belongs, three header numbers in place of four, no
    // fields, a negative field count, one name for two fields, and a file that ends inside the
    // three numbers per field.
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

// Counts that announce more lines than the rest of the file has bytes are refused at once, without reading on.
TEST(ProfiDataImport, CountsTheFileCannotHoldAreRefusedBeforeReadingOn)
{
    // 20,000 lines of three bytes give 60,000 bytes behind each header, the most lines a rest of
    // that size could hold if all of them were as short as possible.
    QByteArray lines;
    for (int i = 0; i < 20000; ++i)
        lines += "N\r\n";
    // The names count as well as the values. With 40000,1 the values alone would be 40,000 lines
    // and pass, but 40,000 names come on top, and 80,000 lines do not fit into 60,000 bytes. The
    // first header needs nothing but names, the second mostly values.
    for (const QByteArray& header :
         {QByteArray("1000000000,0,0,0\r\n"), QByteArray("2,1000000,0,0\r\n"), QByteArray("40000,1,0,0\r\n")}) {
        QByteArray file = header + lines;
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        ProfiDataReader reader(buffer);
        EXPECT_TRUE(reader.readFields().empty()) << header.constData();
        // The position shows that the refusal came from the counts alone: the buffer still stands
        // directly behind the header line.
        EXPECT_EQ(buffer.pos(), header.size()) << header.constData();
    }
}

// Names and values are kept at their own length, not in the reader's line buffer (which would make 600,000 names
// take 2.4 GB).
TEST(ProfiDataImport, NamesAndValuesKeepOnlyTheirOwnLength)
{
    // One value is 5,000 characters long and is expected back cut to the reader's maximum, so the
    // test covers the upper limit and the storage of short values in one file.
    QByteArray file = "2,1,0,0\r\nMeier\r\n" + QByteArray(5000, 'F') + "\r\nName\r\nOrt\r\n";
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    ProfiDataReader reader(buffer);
    const ImportFields fields = reader.readFields();
    ASSERT_EQ(names(fields), (QList<QByteArray>{"Name", "Ort"}));
    // Equal contents would not reveal a name that still holds on to a large buffer, so the
    // capacity is checked. The limit of 64 leaves room for the rounding of Qt's allocation.
    for (const ImportField& field : fields)
        EXPECT_LT(field.name.capacity(), 64) << field.name.constData();
    ImportValues values;
    // The names stand behind the records, yet after readFields the first call of next must deliver
    // the first record, not what follows the names.
    ASSERT_EQ(reader.next(values), ImportReader::Next::Record);
    EXPECT_EQ(values, (ImportValues{"Meier", QByteArray(ProfiDataReader::MaxValueLength, 'F')}));
    EXPECT_LT(values[0].capacity(), 64);
}

// ---- dBase ----

struct DBaseFixtureCase {
    // A fixture file and what its first and last kept record must contain. The flag tells whether
    // its text is in the OEM code page and needs converting before the comparison.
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
    // Stops with the file name if the fixture is missing; otherwise an empty file would look like
    // a reader that finds no fields.
    ASSERT_FALSE(bytes.isEmpty()) << c.file;
    ImportData data = readImport(ImportFormat::DBase, bytes, today());
    ASSERT_EQ(int(data.fields.size()), c.fieldCount);
    ASSERT_EQ(data.records.size(), 2u) << "the deleted record is left out";
    EXPECT_FALSE(data.failed);
    // The reader hands the text on in the code page of the file. Values of OEM files are converted
    // in place here, so that both code pages are compared with the same expected bytes. The size
    // check above must come first, because front and back need records to refer to.
    for (ImportValues* record : {&data.records.front(), &data.records.back()}) {
        for (QByteArray& value : *record)
            value = c.oem ? oemToAnsiText(value) : value;
    }
    EXPECT_EQ(data.records.front(), c.firstRecord);
    EXPECT_EQ(data.records.back(), c.lastRecord);
}

// Files that differ only in code page share their expected values. The 199 letters A with a final
// Z fill a field to its last place and show that nothing is lost at its end. The blank date in the
// last record of xbase_db4_cp1252.dbf comes out as the fixed today. Dots in the file names become
// underscores because GoogleTest does not take dots in test names.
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
    // A length above 127 shows that the length byte is read as unsigned; as a signed value, 200
    // would turn into -56.
    EXPECT_EQ(data.fields[4].length, 200);
}

TEST(DBaseImport, DateTextRewrittenByPosition)
{
    // The result is built from three pieces: the last two characters, the two from the fifth place
    // on, and the first four. For a full date these are day, month and year. For 20240 they are
    // 40, 0 and 2024, so the pieces overlap and the text is passed on without a check whether it
    // is a date. Blank fields and a lone zero take the second argument.
    EXPECT_EQ(DBaseReader::dateValue("20240305", "x"), "05.03.2024");
    EXPECT_EQ(DBaseReader::dateValue("        ", "01.02.2003"), "01.02.2003");
    EXPECT_EQ(DBaseReader::dateValue("", "01.02.2003"), "01.02.2003");
    EXPECT_EQ(DBaseReader::dateValue("0       ", "01.02.2003"), "01.02.2003") << "Perl's XBase writes this";
    EXPECT_EQ(DBaseReader::dateValue("20240", "x"), "40.0.2024") << "a short field gives what its places hold";
    EXPECT_EQ(DBaseReader::dateValue("2024", "x"), "24..2024");
    EXPECT_EQ(DBaseReader::dateValue("2", "x"), "2..2");
}

// Records are read a block at a time: a table many blocks long reads every record once, deleted ones left out, and a
// file cut inside a later block gives the records before the cut, then the error.
TEST(DBaseImport, RecordsOfManyBlocksAndACutInALaterOne)
{
    QList<DBaseRecord> records;
    // Each record carries its own number, so a record read twice, skipped or shifted at a block
    // border shows up at its index. Every seventh is marked deleted, starting with number 3.
    for (int i = 0; i < 4000; ++i)
        records.append({i % 7 == 3, {QByteArray::number(i), "  Wert " + QByteArray::number(i) + "  ", "19990102"}});
    const QByteArray table = dbaseTable({{"NR", 'C', 10}, {"TEXT", 'C', 240}, {"DATUM", 'D', 8}}, records);
    // One byte for the deletion mark, then the three fields: 259 bytes. 4,000 records make
    // 1,036,000 bytes, and the check below keeps the test meaningful if the block size is ever
    // raised.
    const int recordSize = 1 + 10 + 240 + 8;
    ASSERT_GT(table.size(), 3 * DBaseReader::BlockBytes);
    // A dBase header has 32 bytes, 32 more for each field and one end mark, here 129. The cut
    // below is calculated from this.
    const int headerSize = 32 + 3 * 32 + 1;

    // 4000 stands for the whole table. With 3100 the file ends 100 bytes into record 3100, so the
    // records 0 to 3099 are complete and the next one has 100 of its 259 bytes.
    for (const int cutRecord : {4000, 3100}) {
        SCOPED_TRACE(cutRecord);
        const QByteArray file = cutRecord == 4000 ? table : table.left(headerSize + cutRecord * recordSize + 100);
        const ImportData data = readImport(ImportFormat::DBase, file, today());
        EXPECT_EQ(data.failed, cutRecord != 4000);
        // Built with the same rule for deleted records as the table, with the blanks around the
        // text removed and 19990102 rewritten as 02.01.1999.
        QList<ImportValues> expected;
        for (int i = 0; i < cutRecord; ++i) {
            if (i % 7 != 3)
                expected.append({QByteArray::number(i), "Wert " + QByteArray::number(i), "02.01.1999"});
        }
        // An assertion, because the loop below indexes both lists with the same number.
        ASSERT_EQ(int(data.records.size()), int(expected.size()));
        for (int i = 0; i < expected.size(); ++i)
            ASSERT_EQ(data.records[std::size_t(i)], expected[i]) << i;
    }
}

TEST(DBaseImport, DamagedHeadersDeclareNothing)
{
    const QByteArray good = fixture("xbase_db4_cp1252.dbf");
    // The changes below write to fixed places in the header, so a missing fixture has to stop the
    // test here.
    ASSERT_GT(good.size(), 100);
    QByteArray descriptorsBeyondFile = good.left(200);
    descriptorsBeyondFile[8] = char(0xFF); // header size 0xFFE1: far more descriptors than the file holds
    QByteArray zeroRecordSize = good;
    // Bytes 10 and 11 hold the record size. Zero would give records without a length, so the
    // reader would never move forward through the file.
    zeroRecordSize[10] = 0;
    zeroRecordSize[11] = 0;
    QByteArray tinyHeaderSize = good;
    // Bytes 8 and 9 hold the header size, low byte first. 20 is less than the 32 bytes of the
    // fixed part, so the records would start inside the header.
    tinyHeaderSize[8] = 20;
    tinyHeaderSize[9] = 0;
    for (const QByteArray& file : {good.left(31), good.left(100), descriptorsBeyondFile, zeroRecordSize, tinyHeaderSize})
        EXPECT_TRUE(readImport(ImportFormat::DBase, file, today()).fields.empty());
}

TEST(DBaseImport, RecordsBeyondTheFileEndAreAnError)
{
    QByteArray file = fixture("xbase_db4_cp1252.dbf");
    // Byte 4 is the low byte of the record count. One of the three records present is deleted,
    // which is why two are expected.
    file[4] = 10; // ten records promised, three present
    ImportData data = readImport(ImportFormat::DBase, file, today());
    EXPECT_EQ(data.records.size(), 2u) << "the records before the damage are read";
    EXPECT_TRUE(data.failed);

    file = fixture("xbase_db4_cp1252.dbf");
    file.chop(100); // the last record cut off
    data = readImport(ImportFormat::DBase, file, today());
    // Here the count in the header is right and the data is short. The last record is incomplete
    // and dropped whole, not delivered with its remaining bytes.
    EXPECT_EQ(data.records.size(), 1u);
    EXPECT_TRUE(data.failed);
}
