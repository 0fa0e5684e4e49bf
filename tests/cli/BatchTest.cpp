/*
 * Runs batch commands in the test process through runBatchCommand and compares their output to the
 * byte. The listing tests share a small database built from raw records, with one deleted record
 * and values that need cleaning or quoting, and read it in each format. Others cover wrong calls
 * and files, a database path taken from the configuration, the help text and the cleaning of
 * single values. Commands get the database with --db or find it through --program-dir.
 */
#include "cli/AddressRows.h"
#include "cli/BatchMain.h"
#include "settings/ConfigFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "../CaseName.h"

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

// A record from the byte layout: the given fields at their offsets, the rest blanks.
QByteArray record(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray r(542, ' ');
    for (const auto& [offset, text] : fields) {
        r.replace(offset, text.size(), text);
        // Ends the field with a NUL; the blanks behind it remain. {0, "1"} sets byte 0 to '1' and
        // byte 1 to NUL. Text and NUL together have to stay within the 542 bytes.
        r[offset + text.size()] = '\0';
    }
    return r;
}

// Stands in the place of the customer number. Its 12 bytes and the NUL fill bytes 0 to 12, right
// up to the next field at 13.
const QByteArray Deleted("**gel\xF6scht**");

struct BatchRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// Output and messages go to separate buffers, so a test can check that one of them stayed empty.
BatchRun run(const QStringList& arguments)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int status = runBatchCommand(arguments, out, err);
    return {status, out.data(), err.data()};
}

// A database of three records in a directory of its own: one with nearly every difficulty, one
// deleted, one with only number and name. The file is closed at the end of the constructor and so
// complete before a command reads it.
struct ListFixture {
    QTemporaryDir dir;
    QString db;

    ListFixture()
    {
        db = dir.filePath(QStringLiteral("Kunden.ADR"));
        QFile f(db);
        f.open(QIODevice::WriteOnly);
        // Blanks around the company, a tab and a line end in the remarks, and a comma with quotes:
        // each would break a row or column if it were written as it is.
        f.write(record({{0, "1"}, {13, "Herrn"}, {39, "  M\xFCller GmbH  "}, {100, "M\xFCller"}, {161, "Hans"},
                        {187, "Weg 1"}, {248, "50667"}, {258, "K\xF6ln"}, {341, "Tab\there"}, {392, "Zeile\r\nzwei"},
                        {443, "05.03.2024"}, {459, "0"}, {492, "a,\"b\""}, {508, "0221"}}));
        f.write(record({{0, Deleted}, {443, "01.01.2024"}, {459, "0"}}));
        f.write(record({{0, "3"}, {100, "Zweiter"}}));
    }
    QStringList list(const QStringList& extra) const
    {
        return QStringList{QStringLiteral("list"), QStringLiteral("--db"), db,
                           QStringLiteral("--program-dir"), dir.path()} + extra;
    }
};

TEST(ListCommand, TsvHasAHeaderAndOneCleanRowPerAddressInUse)
{
    ListFixture f;
    const BatchRun r = run(f.list({}));
    EXPECT_EQ(r.status, 0) << r.err.constData();
    // The deleted record is left out but keeps its place in the count, so the index goes from 0 to
    // 2. TSV needs no quoting for a,"b".
    const QByteArray expected =
        "index\tKundennummer\tAnrede\tKennung\tFirma\tName\tVorname\tStrasse\tPlz\tOrt\tTelefon\tTelefax\t"
        "Bemerkung1\tBemerkung2\tKontakt\tUmsatz\tZusatz5\tModem\n"
        "0\t1\tHerrn\t\tMüller GmbH\tMüller\tHans\tWeg 1\t50667\tKöln\t\t\tTab here\tZeile zwei\t05.03.2024\t0\t"
        "a,\"b\"\t0221\n"
        "2\t3\t\t\t\tZweiter\t\t\t\t\t\t\t\t\t\t\t\t\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(ListCommand, AllShowsDeletedRecords)
{
    ListFixture f;
    const BatchRun r = run(f.list({QStringLiteral("--all")}));
    EXPECT_EQ(r.status, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 5); // header, three records, empty rest after the last line end
    // The marker appears as the customer number, in UTF-8, and what else the record still holds is
    // shown too.
    EXPECT_EQ(lines[2], QByteArray("1\t**gelöscht**\t\t\t\t\t\t\t\t\t\t\t\t\t01.01.2024\t0\t\t"));
    EXPECT_TRUE(lines[3].startsWith("2\t3\t"));
}

TEST(ListCommand, CsvFollowsRfc4180)
{
    ListFixture f;
    const BatchRun r = run(f.list({QStringLiteral("--format"), QStringLiteral("csv")}));
    EXPECT_EQ(r.status, 0);
    // CRLF is split at the LF, so every line keeps its \r, and the fourth piece is the empty rest.
    // Line ends within values have already become blanks and cannot add lines.
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "index,Kundennummer,Anrede,Kennung,Firma,Name,Vorname,Strasse,Plz,Ort,Telefon,Telefax,"
                        "Bemerkung1,Bemerkung2,Kontakt,Umsatz,Zusatz5,Modem\r");
    // Only the value with comma and quotes is quoted: a,"b" becomes "a,""b""".
    EXPECT_EQ(lines[1], "0,1,Herrn,,Müller GmbH,Müller,Hans,Weg 1,50667,Köln,,,Tab here,Zeile zwei,05.03.2024,0,"
                        "\"a,\"\"b\"\"\",0221\r");
    EXPECT_EQ(lines[2], "2,3,,,,Zweiter,,,,,,,,,,,,\r");
}

TEST(ListCommand, JsonCarriesTheSameValues)
{
    ListFixture f;
    // The format may also be joined to its option with an equals sign.
    const BatchRun r = run(f.list({QStringLiteral("--format=json"), QStringLiteral("--all")}));
    EXPECT_EQ(r.status, 0);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.constData();
    const QJsonArray rows = doc.array();
    ASSERT_EQ(rows.size(), 3);
    const QJsonObject first = rows[0].toObject();
    // The index and the 17 address fields.
    EXPECT_EQ(first.keys().size(), 18);
    // With -1 as default a missing index cannot pass for the expected 0.
    EXPECT_EQ(first.value(QStringLiteral("index")).toInt(-1), 0);
    EXPECT_EQ(first.value(QStringLiteral("Firma")).toString(), QStringLiteral("Müller GmbH"));
    EXPECT_EQ(first.value(QStringLiteral("Ort")).toString(), QStringLiteral("Köln"));
    EXPECT_EQ(first.value(QStringLiteral("Zusatz5")).toString(), QStringLiteral("a,\"b\""));
    EXPECT_EQ(first.value(QStringLiteral("Bemerkung2")).toString(), QStringLiteral("Zeile zwei"));
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("Kundennummer")).toString(), QStringLiteral("**gelöscht**"));
    EXPECT_EQ(rows[2].toObject().value(QStringLiteral("index")).toInt(), 2);
}

TEST(ListCommand, EmptyDatabase)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Leer.ADR"));
    // The temporary QFile creates an empty file and closes it at the end of the statement. A
    // length of 0 holds no records and is not an error.
    QFile(db).open(QIODevice::WriteOnly);
    BatchRun r = run({QStringLiteral("list"), QStringLiteral("--db"), db, QStringLiteral("--format"),
                      QStringLiteral("json")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "[]\n");
    r = run({QStringLiteral("list"), QStringLiteral("--db"), db});
    // TSV still prints its header line.
    EXPECT_EQ(r.out.count('\n'), 1);
}

TEST(ListCommand, DatabaseFromTheConfiguration)
{
    ListFixture f;
    AppSettings settings = AppSettings::defaults(f.dir.path(), QStringLiteral("05.03.2024"));
    AppState state;
    // The configuration file is the only place that names the database, since the call below has
    // no --db.
    state.databasePath = f.db;
    QFile config(QDir(f.dir.path()).filePath(QStringLiteral("ZEKKarde.CFG")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(writeConfig(settings, state));
    config.close();
    const BatchRun r = run({QStringLiteral("list"), QStringLiteral("--program-dir"), f.dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.constData();
    // The header and the two addresses in use, as with --db.
    EXPECT_EQ(r.out.count('\n'), 3);
}

// One wrong call or file, with the status and a part of the message expected for it. createFile
// tells a missing database from an empty one, as fileBytes is empty in both.
struct ErrorCase {
    const char* name;
    QStringList arguments; // after "list --db <file>" unless the file is named here
    QByteArray fileBytes;
    bool createFile;
    int status;
    const char* errPart;
};

class ListErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ListErrorTest, ReportsInGerman)
{
    const ErrorCase& c = GetParam();
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("X.ADR"));
    if (c.createFile) {
        QFile f(db);
        f.open(QIODevice::WriteOnly);
        f.write(c.fileBytes);
    }
    // The case's own arguments come last, so "--format" without a value really is the end of the
    // line.
    const BatchRun r = run(QStringList{QStringLiteral("list"), QStringLiteral("--db"), db} + c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.errPart))) << r.err.constData();
    // Nothing was created or changed.
    EXPECT_EQ(QFile::exists(db), c.createFile);
    if (c.createFile) {
        QFile f(db);
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), c.fileBytes);
    }
    // No X.ARS may appear beside the database after a failed listing either.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("X.ARS"))));
}

// Trouble with the file gives status 1, a wrong call 2. 600 bytes are one record and 58 bytes
// more. The wrong calls get an existing empty database, so that nothing but the call is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListErrorTest,
    ::testing::Values(
        ErrorCase{"length not a multiple of 542", {}, QByteArray(600, ' '), true, 1, "Dies ist keine ZEK-Kardeno"},
        ErrorCase{"missing file", {}, {}, false, 1, "gibt es nicht"},
        ErrorCase{"unknown format", {QStringLiteral("--format"), QStringLiteral("xml")}, {}, true, 2,
                  "Unbekanntes Format: xml"},
        ErrorCase{"format without value", {QStringLiteral("--format")}, {}, true, 2, "fehlt der Wert"},
        ErrorCase{"unknown option", {QStringLiteral("--alle")}, {}, true, 2, "Unbekannte Angabe: --alle"}),
    kardeno::test::CaseName());

TEST(BatchMain, HelpAndUnknownCommands)
{
    BatchRun r = run({QStringLiteral("help")});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("kardeno list [--db DATEI] [--all] [--format tsv|csv|json]"));
    EXPECT_TRUE(r.out.contains("--program-dir"));

    r = run({QStringLiteral("gibtsnicht")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.startsWith("Unbekannter Befehl: gibtsnicht"));

    // The call itself is well formed, so a directory that does not exist gives 1 and not 2.
    r = run({QStringLiteral("list"), QStringLiteral("--program-dir"), QStringLiteral("/gibt/es/nicht")});
    EXPECT_EQ(r.status, 1);

    EXPECT_TRUE(isBatchCommand("list"));
    EXPECT_TRUE(isBatchCommand("--help"));
    // An option of Qt itself must not be taken for a batch command, and neither must an empty
    // argument.
    EXPECT_FALSE(isBatchCommand("-platform"));
    EXPECT_FALSE(isBatchCommand(""));
}

// The text of "kardeno help" as it stands in the fixture, to the byte; every command repeats its line of it after a
// wrong call.
TEST(BatchMain, HelpTextAndUsageLinesStayAsTheyAre)
{
    QFile expected(QStringLiteral(KARDENO_FIXTURES "/cli/help.txt"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QByteArray helpText = expected.readAll();
    for (const char* call : {"help", "--help", "-h"}) {
        SCOPED_TRACE(call);
        const BatchRun r = run({QString::fromLatin1(call)});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, helpText);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    }

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Kunden.ADR"));
    // An empty database is there for every command, so the unknown option is the only thing to
    // complain about.
    QFile(db).open(QIODevice::WriteOnly);
    int commands = 0;
    // The help text itself supplies the cases. From "  kardeno list [--db DATEI]" the indent is
    // dropped for the expected usage line, and the second word, "list", is the command to call.
    // Lines that begin otherwise are explanations and are passed over.
    for (const QByteArray& line : helpText.split('\n')) {
        if (!line.startsWith("  kardeno "))
            continue;
        const QByteArray usage = line.mid(2);
        const QString command = QString::fromUtf8(usage.split(' ').value(1));
        SCOPED_TRACE(command.toStdString());
        const BatchRun r = run({command, QStringLiteral("--db"), db, QStringLiteral("--program-dir"), dir.path(),
                                QStringLiteral("--gibtsnicht")});
        EXPECT_EQ(r.status, 2);
        // Compared in full, so a command's usage line and its line in the help cannot drift apart.
        EXPECT_EQ(r.err, "Unbekannte Angabe: --gibtsnicht\nAufruf: " + usage + "\n");
        ++commands;
    }
    // Keeps the loop from passing without having tested anything, and has to be changed along with
    // the help text when a command is added or removed.
    EXPECT_EQ(commands, 13);
}

TEST(AddressRows, CleanValues)
{
    struct Case {
        QByteArray field;
        QString value;
    };
    // A CRLF gives one blank, while a single CR or LF gives one each; blanks and tabs at the ends
    // go. Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so the last
    // case tells the two apart.
    const Case cases[] = {{"  a  ", QStringLiteral("a")},
                          {"a\tb", QStringLiteral("a b")},
                          {"a\r\nb", QStringLiteral("a b")},
                          {"a\nb\rc", QStringLiteral("a b c")},
                          {"x\t", QStringLiteral("x")},
                          {"\xE4\x80", QStringLiteral("ä€")}};
    for (const Case& c : cases)
        EXPECT_EQ(cleanRowValue(c.field), c.value) << c.field.constData();
}

} // namespace
