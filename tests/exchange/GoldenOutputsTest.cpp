// Import and export write exactly the bytes kept in tests/fixtures/exchange/golden: the database files after an
// import in each of the four formats, and the files of the four delivered export definitions, each with and without
// the OEM conversion. The README there says how those files were made. With KARDENO_WRITE_GOLDEN=1 the tests write
// the files instead of comparing.
#include "../CaseName.h"
#include "DBaseTable.h"
#include "ExchangeTestSupport.h"

#include "exchange/ExportList.h"

#include <gtest/gtest.h>

using namespace kardeno;
using namespace kardeno::test;

namespace {

QString goldenPath(const QString& name)
{
    return QStringLiteral(KARDENO_FIXTURES "/exchange/golden/") + name;
}

bool writingGolden()
{
    return qEnvironmentVariable("KARDENO_WRITE_GOLDEN") == QLatin1String("1");
}

// Compares bytes with a golden file, or writes the file when asked to.
void expectGolden(const QByteArray& bytes, const QString& name)
{
    QFile file(goldenPath(name));
    if (writingGolden()) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        file.write(bytes);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file " << name.toStdString();
    const QByteArray expected = file.readAll();
    qsizetype differs = 0;
    while (differs < bytes.size() && differs < expected.size() && bytes[differs] == expected[differs])
        ++differs;
    EXPECT_TRUE(bytes == expected) << name.toStdString() << ": " << bytes.size() << " bytes instead of "
                                   << expected.size() << ", first difference at byte " << differs;
}

// Windows-1252 bytes of a text written here in UTF-8.
QByteArray ansiBytes(const QByteArray& utf8)
{
    return toAnsi(QString::fromUtf8(utf8));
}

enum Target {
    Kundennummer = 1,
    Anrede,
    Kennung,
    Firma,
    Name,
    Vorname,
    Strasse,
    Plz,
    Ort,
    Telefon,
    Telefax,
    Bemerkung1,
    Bemerkung2,
    Kontakt,
    Umsatz,
    Vk,
    Rabatt,
    Zusatznummer,
    Zusatz1,
    Zusatz2,
    Egid,
    Bank,
    Bankleitzahl,
    Kontonummer
};

// ---- imports ----

struct ImportCase {
    const char* name;
    ImportFormat format;
    bool oem;
    QByteArray file; // in code page 850 for the OEM cases
    char separator = ';';
    QList<QPair<QByteArray, int>> maps;
    QList<QPair<int, QByteArray>> defaults;
};

// The merge data records of the word-processor and Ami Pro cases: a number now and then, umlauts, values cut to
// their room, a quoted value with the separator, a line with too few values, an almost empty address, special data.
const QByteArray MergeNames =
    "Nr;Anrede;Firma;Name;Vorname;Strasse;Plz;Ort;Telefon;Bem;Kontakt;Umsatz;Bank;BLZ;VK;Rabatt;";
const QByteArray MergeRecords =
    ";Herrn;;Meier;Jörg;Hauptstraße 1;36037;Fulda;0661 1;;;;;;;;\r\n"
    "17;Frau;Bäckerei Groß GmbH & Co. KG mit einem Namen, der länger ist als sechzig Zeichen;Weiß;Änne;"
    "Am Ölberg 7;50667;Köln;0221 77;erste Bemerkung;24.12.2023;1234,50;Sparkasse;37050198;2.9;12;\r\n"
    ";;;\"Schulz; Sohn\";Bernd;;;Bonn;\r\n"
    ";;;;;;;Nirgendwo;;;;;Volksbank;;;;\r\n"
    "  ;Firma;Öko AG;;;Weg 3;;;;\"sagt \"\"hallo\"\"\";;7;;;-3;150;\r\n";

QList<QPair<QByteArray, int>> mergeMaps()
{
    return {{"Nr", Kundennummer}, {"Anrede", Anrede},    {"Firma", Firma},     {"Name", Name},
            {"Vorname", Vorname}, {"Strasse", Strasse},  {"Plz", Plz},         {"Ort", Ort},
            {"Telefon", Telefon}, {"Bem", Bemerkung1},   {"Kontakt", Kontakt}, {"Umsatz", Umsatz},
            {"Bank", Bank},       {"BLZ", Bankleitzahl}, {"VK", Vk},           {"Rabatt", Rabatt}};
}

QByteArray profiData()
{
    const QList<QList<QByteArray>> records = {
        {"Meier", "Jörg", "Fulda", "Sparkasse"},
        {"Weiß", "", "Köln", ""},
        {"", "", "Bonn", "Volksbank"},
        {"Groß-Überlänge-Name-der-über-sechzig-Zeichen-hinausgeht-und-gekappt-wird", "Ölaf", "", "Postbank"}};
    QByteArray file = "4,4,1,0\r\n1,2,3\r\n4,5,6\r\n7,8,9\r\n10,11,12\r\n";
    for (const auto& record : records) {
        for (const QByteArray& value : record)
            file += ansiBytes(value) + "\r\n";
    }
    file += "Name\r\nVorname\r\nOrt\r\nBank\r\n";
    return file;
}

// Values are converted one by one for the OEM case: the header holds zero bytes.
QByteArray dbaseFile(bool oem)
{
    QList<DBaseRecord> records = {
        {false, {"", "Müller", "Jörg", "Fulda", "19641224", "kurz", ""}},
        {true, {"", "Gelöscht", "", "Bonn", "", "", ""}},
        {false, {"  42  ", "  Weiß  ", "Ärger", "Köln", "        ", QByteArray(119, 'A') + "Z", "Bank"}},
        {false, {"", "", "", "Leer", "20000101", "", ""}},
        {false, {"", "Groß", "", "", "00000000", "", ""}}};
    for (DBaseRecord& record : records) {
        for (QByteArray& value : record.second)
            value = oem ? ansiToOemText(ansiBytes(value)) : ansiBytes(value);
    }
    return dbaseTable({{"NR", 'C', 6},
                       {"NAME", 'C', 30},
                       {"VORNAME", 'C', 25},
                       {"ORT", 'C', 40},
                       {"GEBURT", 'D', 8},
                       {"NOTIZ", 'C', 120},
                       {"BANK", 'C', 30}},
                      records);
}

QList<QPair<QByteArray, int>> dbaseMaps()
{
    return {{"NR", Kundennummer}, {"NAME", Name},        {"VORNAME", Vorname}, {"ORT", Ort},
            {"GEBURT", Kontakt},  {"NOTIZ", Bemerkung2}, {"BANK", Bank}};
}

const QByteArray AmiProHeader = "[VER]\r\n\t4\r\n[DESC]\r\n\t;~\r\n";

std::vector<ImportCase> importCases()
{
    std::vector<ImportCase> cases;
    for (const bool oem : {false, true}) {
        const auto text = [oem](const QByteArray& ansiText) { return oem ? ansiToOemText(ansiText) : ansiText; };
        cases.push_back({oem ? "WordOem" : "Word",
                         ImportFormat::Word,
                         oem,
                         text(MergeNames + "\r\n" + ansiBytes(MergeRecords)),
                         ';',
                         mergeMaps(),
                         {{Kennung, "Import"}}});
        cases.push_back({oem ? "AmiProOem" : "AmiPro",
                         ImportFormat::AmiPro,
                         oem,
                         text(AmiProHeader + MergeNames + "\r\n" + ansiBytes(MergeRecords)),
                         ';',
                         mergeMaps(),
                         {}});
        cases.push_back({oem ? "ProfiDataOem" : "ProfiData",
                         ImportFormat::ProfiData,
                         oem,
                         text(profiData()),
                         ';',
                         {{"Name", Name}, {"Vorname", Vorname}, {"Ort", Ort}, {"Bank", Bank}},
                         {{Umsatz, "0"}, {Zusatz1, "PD"}}});
        cases.push_back({oem ? "DBaseOem" : "DBase", ImportFormat::DBase, oem, dbaseFile(oem), ';', dbaseMaps(), {}});
    }
    return cases;
}

class GoldenImport : public ExchangeFixture, public ::testing::TestWithParam<ImportCase> {};

TEST_P(GoldenImport, DatabaseFilesAsBefore)
{
    const ImportCase& c = GetParam();
    // A database with a deleted address in the middle and a free special-data slot, so that the import fills
    // both before it appends.
    {
        AddressDatabase db(context);
        for (int i = 0; i < 4; ++i) {
            db.address.bytes = rawAddress(QByteArray::number(i + 1), "Alt " + QByteArray::number(i), i == 0 ? 0 : -1);
            db.newSlot = true;
            db.writeAddress(i);
        }
        db.special.bytes = rawOptional(SpecialRecord::Size, 0, "Alte Bank", 97);
        db.writeSpecial(0);
        db.special.bytes = rawOptional(SpecialRecord::Size, -1, "frei", 97);
        db.writeSpecial(1);
        db.deleteAddress(2);
    }
    context.state.currentRecord = 0;

    ScriptedImportDialogs dialogs;
    dialogs.file = path(QStringLiteral("input.dat"));
    writeFile(dialogs.file, c.file);
    dialogs.separator = c.separator;
    dialogs.assign = [&c](FieldAssignment& assignment) {
        for (const auto& [field, target] : c.maps)
            map(assignment, field, target);
        for (const auto& [target, value] : c.defaults)
            assignment.setDefault(target, value);
    };
    const ImportResult result = import(c.format, dialogs, c.oem);
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Imported);
    EXPECT_FALSE(alerts.anyShown());
    expectGolden(mainBytes(), QStringLiteral("import-%1.ADR").arg(QLatin1String(c.name)));
    expectGolden(fileBytes(context.state.specialPath), QStringLiteral("import-%1.ARS").arg(QLatin1String(c.name)));
}

INSTANTIATE_TEST_SUITE_P(FourFormats, GoldenImport, ::testing::ValuesIn(importCases()), CaseName());

// ---- exports ----

struct GoldenExport : ExchangeFixture, ::testing::Test {
    GoldenExport() { context.state.tempDir = dir.path(); }

    // Ten addresses: full ones with special data, separators, quotes, leading blanks, line breaks and umlauts,
    // values that fill their slots, a deleted one, one linking to a special record past the end of the file.
    void store()
    {
        AddressDatabase db(context);
        const auto set = [&db](AddressRecord::Field f, const char* text) { db.address.setField(f, ansi(text)); };
        const QByteArray sixty = ansi("Überlang, \"zitiert\"; mit Trennern und Umlauten äöüß ÄÖÜ é à 0123456789");
        std::int32_t specialSlot = 0;
        for (int i = 0; i < 10; ++i) {
            db.clearAddress();
            db.clearSpecial(i);
            db.address.setField(AddressRecord::Kundennummer, QByteArray::number(1000 + i));
            switch (i) {
            case 0:
                set(AddressRecord::Anrede, "Herrn");
                set(AddressRecord::Name, "Müller");
                set(AddressRecord::Vorname, "Jörg");
                set(AddressRecord::Strasse, "Hauptstraße 1");
                set(AddressRecord::Plz, "36037");
                set(AddressRecord::Ort, "Fulda");
                break;
            case 1:
                set(AddressRecord::Firma, "Groß & Söhne, \"Die Bäcker\"");
                set(AddressRecord::Name, "Weiß; Schwarz");
                set(AddressRecord::Vorname, "   ");
                set(AddressRecord::Bemerkung1, "  führende Blanks");
                set(AddressRecord::Bemerkung2, "Zeile eins\r\nZeile zwei");
                set(AddressRecord::Kontakt, "01.02.2024");
                set(AddressRecord::Umsatz, "1234,50");
                db.special.setVk(-7);
                db.special.setRabatt(99);
                db.special.setField(SpecialRecord::Zusatz1, "Z1");
                db.special.setField(SpecialRecord::Zusatz4, "EG-4711");
                db.special.setField(SpecialRecord::Bank, ansi("Sparkasse Fulda"));
                db.special.setField(SpecialRecord::Bankleitzahl, "53050180");
                db.special.setField(SpecialRecord::Kontonummer, "99887766");
                db.special.setOwner(i);
                db.writeSpecial(specialSlot);
                db.address.setSpecialLink(specialSlot++);
                break;
            case 2:
                for (int f = AddressRecord::Anrede; f <= AddressRecord::Umsatz; ++f)
                    db.address.setField(AddressRecord::Field(f), sixty.mid(f));
                db.address.setField(AddressRecord::Zusatz5, ansi("Fünf"));
                db.address.setField(AddressRecord::Modem, "0661 999");
                for (int f = 0; f < SpecialRecord::FieldCount; ++f)
                    db.special.setField(SpecialRecord::Field(f), sixty.mid(f + 3));
                db.special.setVk(3);
                db.special.setOwner(i);
                db.writeSpecial(specialSlot);
                db.address.setSpecialLink(specialSlot++);
                break;
            case 3:
                db.address.setField(AddressRecord::Kundennummer, AddressRecord::deletedMarkAnsi());
                break;
            case 4:
                set(AddressRecord::Name, "Verweis");
                db.address.setSpecialLink(40); // past the end of the special-data file
                break;
            default:
                set(AddressRecord::Name, "Kurz");
                set(AddressRecord::Ort, i % 2 ? "Köln" : "Bonn");
                db.address.setField(AddressRecord::Telefon, QByteArray::number(4711 * i));
                break;
            }
            db.newSlot = true;
            db.writeAddress(i);
        }
    }

    // Three more addresses for the definitions of our own: values holding brackets and braces (one of them the very
    // field that shows it), values that fill their slots, and bytes left after the zero byte of a slot.
    void storeMore()
    {
        AddressDatabase db(context);
        const auto set = [&db](AddressRecord::Field f, const char* text) { db.address.setField(f, ansi(text)); };
        for (int i = 10; i < 13; ++i) {
            db.clearAddress();
            db.address.setField(AddressRecord::Kundennummer, QByteArray::number(1000 + i));
            switch (i) {
            case 10:
                set(AddressRecord::Firma, "[KUNDEN.FIRMA.21[POS]");
                set(AddressRecord::Name, "[KUNDEN.NAME]");
                set(AddressRecord::Ort, "{KUNDEN.ORT}");
                set(AddressRecord::Bemerkung1, "[KUNDEN.NAME]{KUNDEN.NAME}[POS3]");
                set(AddressRecord::Bemerkung2, "{LISTE.2 [KUNDEN.NAME]}");
                break;
            case 11:
                set(AddressRecord::Name, "Sechzig Zeichen lang: Müller-Lüdenscheidt-Wiesbaden am Rhein");
                set(AddressRecord::Bemerkung1, "Fünfzig Zeichen: öäü ÖÄÜ ß é 0123456789 abcdefghij");
                set(AddressRecord::Umsatz, "12,5; \"netto\"");
                break;
            case 12:
                set(AddressRecord::Name, "Rest");
                set(AddressRecord::Ort, "Ab");
                db.address.bytes.replace(AddressRecord::Slots[AddressRecord::Ort].offset + 3, 6, "XYZXYZ");
                break;
            }
            db.newSlot = true;
            db.writeAddress(i);
        }
    }

    QByteArray exportWith(const QString& definition, const QByteArray& listFile, qint64 count, FormOutputMode mode)
    {
        const QString list = printListPath(context.state);
        writeFile(list, listFile);
        AddressDatabase db(context);
        const QString out = path(QStringLiteral("export.out"));
        writeExportFile(db, definition, list, count, out, mode, progress);
        return fileBytes(out);
    }

    QByteArray exportWith(const char* definition, FormOutputMode mode)
    {
        const std::vector<std::int32_t> indexes = {0, 1, 2, 3, 4, 5, 6, 99, 9, 8, 7};
        const QString list = printListPath(context.state);
        writePrintList(list, indexes);
        return exportWith(QStringLiteral(KARDENO_SOURCE_DIR "/forms/") + QLatin1String(definition), fileBytes(list),
                          qint64(indexes.size()), mode);
    }
};

TEST_F(GoldenExport, FourDefinitionsWithAndWithoutOemAsBefore)
{
    store();
    for (const char* definition : {"Ku_WORD.EXP", "Ku_AMI.EXP", "Ku_ASCF.EXP", "Ku_ASCK.EXP"}) {
        for (const bool oem : {false, true}) {
            SCOPED_TRACE(definition);
            const QByteArray bytes = exportWith(definition, oem ? FormOutputMode::OemFile : FormOutputMode::AnsiFile);
            expectGolden(bytes, QStringLiteral("export-%1%2.txt").arg(QLatin1String(definition), oem ? "-oem" : ""));
        }
    }
    EXPECT_FALSE(alerts.anyShown());
}

// Two definitions of our own with every construct the form language has in a file (tests/fixtures/exchange/golden):
// field commands of the address, its special data, the sender, the date and the page with every suffix, in any
// case, unknown ones, page commands, a width command holding a brace, list commands with and without lines per page,
// two lists in one pass, text between and after them, a list that reaches the size limit of a pass, a "{" without
// "}" (message 15 in every pass), and a list file with blank lines and lines that are no plain index.
TEST_F(GoldenExport, EveryConstructOfTheFormLanguageAsBefore)
{
    store();
    storeMore();
    SenderRecord& sender = context.settings.sender;
    sender.setField(SenderRecord::Name1, ansi("Absender & Söhne"));
    sender.setField(SenderRecord::Ort, "36037 Fulda");
    sender.setField(SenderRecord::Telefon, "0661 12345   ");
    sender.setField(SenderRecord::Bank1, "Bank eins");
    sender.setField(SenderRecord::Bank2, "Bank, \"zwei\"");
    const QByteArray listFile = "0\r\n10\r\n0\r\n\r\n  1  \r\n2\n3.9\r\n-4\r\nabc\r\n99999999999\r\n11\r\n12\r\n5\r\n"
                                "4\r\n\r\n10\r\n11\r\n12\r\n6\r\n7\r\n8\r\n9\r\n11\r\n12\r\n\r\n";
    const QByteArray manyLines = "0\r\n11\r\n2\r\n0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n11\r\n";
    const struct {
        const char* definition;
        QByteArray listFile;
        qint64 count;
        bool withOem;
        int alerts; // message 15, once in every pass
    } definitions[] = {{"Konstrukte.EXP", listFile, 22, true, 5}, {"Lang.EXP", manyLines, 13, false, 0}};
    for (const auto& d : definitions) {
        for (const bool oem : {false, true}) {
            if (oem && !d.withOem)
                continue;
            SCOPED_TRACE(d.definition);
            alerts.clear();
            const QByteArray bytes = exportWith(goldenPath(QLatin1String(d.definition)), d.listFile, d.count,
                                                oem ? FormOutputMode::OemFile : FormOutputMode::AnsiFile);
            expectGolden(bytes, QStringLiteral("export-%1%2.txt").arg(QLatin1String(d.definition), oem ? "-oem" : ""));
            ASSERT_EQ(alerts.shown().size(), d.alerts);
            for (const ScriptedAlerts::Shown& shown : alerts.shown())
                EXPECT_EQ(shown.text, messageText(Message::SerialLetterError));
        }
    }
}

} // namespace
