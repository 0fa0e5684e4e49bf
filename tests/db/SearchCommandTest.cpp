/*
 * Drives the batch commands inside the test process through runBatchCommand, with buffers taking
 * the place of the output and error streams. Each test has its own temporary directory with a
 * database of four records, of which index 2 is deleted. Rows found by search are compared with
 * the rows that list prints for the expected indexes, so these tests fix which records match and
 * leave the layout to list. The exit status tells the outcomes apart: 0 for a finished command,
 * even a search without hits, 1 when print finds no address, and 2 for wrong usage.
 */
#include "cli/BatchMain.h"
#include "db/AddressRecord.h"
#include "platform/CodePage.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace kardeno {
namespace {

struct BatchRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// The literals are UTF-8, while records hold text in the ANSI code page, so each value is
// converted before it is set. Fields not named keep what a new AddressRecord has in them.
AddressRecord stored(std::initializer_list<std::pair<AddressRecord::Field, const char*>> fields)
{
    AddressRecord record;
    for (const auto& [field, utf8] : fields)
        record.setField(field, toAnsi(QString::fromUtf8(utf8)));
    return record;
}

struct SearchCommandFixture {
    // dir must stay declared before db: members are initialised in this order, and db takes its
    // path from dir.
    QTemporaryDir dir;
    QString db = dir.filePath(QStringLiteral("Kunden.ADR"));

    SearchCommandFixture()
    {
        // The deleted record has the name "Müller" on purpose: a search for "mül" that did not
        // skip deleted records would return index 2 as well.
        AddressRecord deleted = stored({{AddressRecord::Name, "Müller"}});
        // 0xF6 is "ö" in the ANSI code page. The escape ends before the "s", which is not a
        // hexadecimal digit.
        deleted.setField(AddressRecord::Kundennummer, QByteArray("**gel\xf6scht**"));
        QFile f(db);
        if (!f.open(QIODevice::WriteOnly))
            return;
        for (const AddressRecord& r : {stored({{AddressRecord::Kundennummer, "1"},
                                               {AddressRecord::Name, "Müller"},
                                               {AddressRecord::Ort, "Köln"},
                                               {AddressRecord::Telefon, "0221 abc"}}),
                                       stored({{AddressRecord::Kundennummer, "12"},
                                               {AddressRecord::Name, "MÜLLERS"},
                                               {AddressRecord::Telefon, "0661 ABC"}}),
                                       deleted,
                                       stored({{AddressRecord::Kundennummer, "4"},
                                               {AddressRecord::Name, "Schmidt"},
                                               {AddressRecord::Strasse, "Hauptstraße 5"}})})
            f.write(r.bytes);
    }

    BatchRun run(const QString& command, const QStringList& extra) const
    {
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        // The database and the program directory are given on every run, both in the temporary
        // directory; extra comes last, so a test can add options and terms in any order.
        const QStringList arguments =
            QStringList{command, QStringLiteral("--db"), db, QStringLiteral("--program-dir"), dir.path()} + extra;
        const int status = runBatchCommand(arguments, out, err);
        return {status, out.data(), err.data()};
    }
    // The lines of "kardeno list" for the given record indexes, with its header.
    QByteArray listed(const std::vector<int>& indexes, const QString& format = QStringLiteral("tsv")) const
    {
        // The output ends with a line break, so split yields an empty last element; it matches no
        // index and is dropped below.
        const QList<QByteArray> lines =
            run(QStringLiteral("list"), {QStringLiteral("--format"), format}).out.split('\n');
        QByteArray text = lines.first() + '\n';
        // A row begins with its index and a separator. Comparing both keeps index 1 from also
        // matching a row 10. Rows come out in the order of the indexes given.
        for (const int index : indexes)
            for (const QByteArray& line : lines)
                if (line.startsWith(QByteArray::number(index) + (format == QLatin1String("csv") ? "," : "\t")))
                    text += line + '\n';
        return text;
    }
};

// hits holds record indexes counted from 0, not customer numbers: the address with number 4 is
// index 3.
struct SearchCase {
    const char* name;
    QStringList terms;
    std::vector<int> hits;
};

class SearchCommandTerms : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchCommandTerms, WritesTheMatchingRowsAsListDoes)
{
    SearchCommandFixture f;
    const BatchRun r = f.run(QStringLiteral("search"), GetParam().terms);
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(r.out.toStdString(), f.listed(GetParam().hits).toStdString());
}

// Kundennummer=1 must not find "12", since that field is compared whole, while Name=mül finds a
// part of the name in either case. Telefon=ABC finds "0661 ABC" but not "0221 abc". Name=MÜL alone
// fits indexes 0 and 1; Ort=köln then leaves only 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, SearchCommandTerms,
    ::testing::Values(SearchCase{"UmlautInUtf8", {QStringLiteral("Name=mül")}, {0, 1}},
                      SearchCase{"KundennummerExact", {QStringLiteral("Kundennummer=1")}, {0}},
                      SearchCase{"TelefonCaseSensitive", {QStringLiteral("Telefon=ABC")}, {1}},
                      SearchCase{"SeveralTermsAllHold", {QStringLiteral("Name=MÜL"), QStringLiteral("Ort=köln")}, {0}},
                      SearchCase{"SharpS", {QStringLiteral("Strasse=STRAßE")}, {3}},
                      SearchCase{"BlankTermFindsNothing", {QStringLiteral("Name=  ")}, {}},
                      SearchCase{"NoMatch", {QStringLiteral("Ort=Fulda")}, {}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(SearchCommand, CsvAndJsonFollowTheListFormats)
{
    SearchCommandFixture f;
    const BatchRun csv = f.run(QStringLiteral("search"),
                               {QStringLiteral("Name=mül"), QStringLiteral("--format"), QStringLiteral("csv")});
    EXPECT_EQ(csv.out, f.listed({0, 1}, QStringLiteral("csv")));

    // The option is given here as one word with "=" and before the term, in the CSV run as two
    // words after it; both forms and both places must work.
    const BatchRun json =
        f.run(QStringLiteral("search"), {QStringLiteral("--format=json"), QStringLiteral("Name=mül")});
    ASSERT_EQ(json.status, 0) << json.err.constData();
    const QJsonArray rows = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(rows.size(), 2);
    // JSON carries Unicode, so the name has to come back from the code page with its umlaut
    // intact.
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("Name")).toString(), QStringLiteral("MÜLLERS"));
}

TEST(SearchCommand, WrongUsageExitsWithTwoAndAGermanMessage)
{
    SearchCommandFixture f;
    // In turn: no term, a field that cannot be searched, a character the ANSI code page does not
    // have, a Plz of ten digits, and an unknown output format.
    const QList<QStringList> wrong{
        {},
        {QStringLiteral("Bemerkung1=x")},
        {QStringLiteral("Name=☃")},
        {QStringLiteral("Plz=1234567890")},
        {QStringLiteral("Name=x"), QStringLiteral("--format"), QStringLiteral("xml")},
    };
    for (const QStringList& arguments : wrong) {
        const BatchRun r = f.run(QStringLiteral("search"), arguments);
        EXPECT_EQ(r.status, 2) << arguments.join(' ').toStdString();
        // Usage is checked before the first output, so not even the header line may have been
        // written.
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
}

} // namespace
} // namespace kardeno

namespace kardeno {
namespace {

// Every command that takes a field name takes it in any case, and a wrong name is a usage error that lists the
// names there are.
TEST(FieldNames, areMatchedCaseBlindInEveryCommandAndListedWhenWrong)
{
    SearchCommandFixture f;
    const QString form = f.dir.filePath(QStringLiteral("Name.FOR"));
    QFile formFile(form);
    ASSERT_TRUE(formFile.open(QIODevice::WriteOnly));
    formFile.write("{KUNDEN.NAME}\r\n");
    formFile.close();
    const QString pdf = f.dir.filePath(QStringLiteral("aus.pdf"));
    // The list ends with --search, so the term appended by each use becomes that option's value.
    const QStringList print{QStringLiteral("--form"), form, QStringLiteral("--pdf"), pdf, QStringLiteral("--search")};
    // The message is compared word for word, so the order of the names counts as well.
    const QString allowed = QStringLiteral("Kundennummer, Kennung, Anrede, Firma, Name, Vorname, Strasse, Plz, Ort, "
                                           "Zusatz5, Telefon, Telefax");

    for (const QString& name : {QStringLiteral("Name"), QStringLiteral("name"), QStringLiteral("NAME")}) {
        SCOPED_TRACE(name.toStdString());
        const BatchRun search = f.run(QStringLiteral("search"), {name + QStringLiteral("=schmidt")});
        EXPECT_EQ(search.status, 0) << search.err.constData();
        EXPECT_EQ(search.out, f.listed({3}));
        // Taken as a field: nothing matches, so nothing is printed (no usage error).
        const BatchRun printed = f.run(QStringLiteral("print"), print + QStringList{name + QStringLiteral("=Nobody")});
        EXPECT_EQ(printed.status, 1) << printed.err.constData();
        EXPECT_TRUE(printed.err.contains("Keine passende Adresse gefunden")) << printed.err.constData();
    }
    // Comes after the loop because sorting may move Schmidt away from index 3, which the searches
    // above rely on.
    const BatchRun sorted = f.run(QStringLiteral("sort"), {QStringLiteral("--field"), QStringLiteral("nAmE")});
    EXPECT_EQ(sorted.status, 0) << sorted.err.constData();

    // The same misspelt name goes through three commands, which must give the same message. For
    // export the form file stands in as the definition and the PDF path as the output.
    const struct {
        const char* command;
        QStringList arguments;
    } wrong[] = {
        {"search", {QStringLiteral("nmae=x")}},
        {"print", print + QStringList{QStringLiteral("nmae=x")}},
        {"export",
         {QStringLiteral("--definition"), form, QStringLiteral("--out"), pdf, QStringLiteral("--search"),
          QStringLiteral("nmae=x")}},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.command);
        const BatchRun r = f.run(QString::fromLatin1(c.command), c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Unbekanntes Suchfeld in \"nmae=x\" (erlaubt: ") +
                                                      allowed + QStringLiteral(")")))
            << r.err.constData();
    }
    // A search without a term is also answered with the list of names.
    const BatchRun noTerm = f.run(QStringLiteral("search"), {});
    EXPECT_TRUE(QString::fromUtf8(noTerm.err).contains(allowed)) << noTerm.err.constData();
    // print without a hit and the commands with the wrong name were given this path; none of them
    // may have created the file.
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace kardeno
