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

AddressRecord stored(std::initializer_list<std::pair<AddressRecord::Field, const char*>> fields)
{
    AddressRecord record;
    for (const auto& [field, utf8] : fields)
        record.setField(field, toAnsi(QString::fromUtf8(utf8)));
    return record;
}

struct SearchCommandFixture {
    QTemporaryDir dir;
    QString db = dir.filePath(QStringLiteral("Kunden.ADR"));

    SearchCommandFixture()
    {
        AddressRecord deleted = stored({{AddressRecord::Name, "Müller"}});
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
        const QStringList arguments =
            QStringList{command, QStringLiteral("--db"), db, QStringLiteral("--program-dir"), dir.path()} + extra;
        const int status = runBatchCommand(arguments, out, err);
        return {status, out.data(), err.data()};
    }
    // The lines of "kardeno list" for the given record indexes, with its header.
    QByteArray listed(const std::vector<int>& indexes, const QString& format = QStringLiteral("tsv")) const
    {
        const QList<QByteArray> lines =
            run(QStringLiteral("list"), {QStringLiteral("--format"), format}).out.split('\n');
        QByteArray text = lines.first() + '\n';
        for (const int index : indexes)
            for (const QByteArray& line : lines)
                if (line.startsWith(QByteArray::number(index) + (format == QLatin1String("csv") ? "," : "\t")))
                    text += line + '\n';
        return text;
    }
};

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

    const BatchRun json =
        f.run(QStringLiteral("search"), {QStringLiteral("--format=json"), QStringLiteral("Name=mül")});
    ASSERT_EQ(json.status, 0) << json.err.constData();
    const QJsonArray rows = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("Name")).toString(), QStringLiteral("MÜLLERS"));
}

TEST(SearchCommand, WrongUsageExitsWithTwoAndAGermanMessage)
{
    SearchCommandFixture f;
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
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
}

} // namespace
} // namespace kardeno
