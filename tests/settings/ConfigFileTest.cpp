/*
 * Checks how settings and program state are turned into the bytes of the configuration file and
 * back, and how that file is found, loaded and saved on disk. The first tests work on byte arrays
 * alone, with writeConfig and readConfig: a full round trip, the exact layout, and a table of odd
 * or damaged inputs. The later ones use ConfigFixture, which gives loadSettings and saveSettings
 * real temporary directories and records the alerts shown. Reading fills settings and state that
 * already hold values, so many checks look at what stayed untouched as much as at what was read.
 */
#include "settings/ConfigFile.h"

#include "platform/FileError.h"
#include "platform/ScriptedAlerts.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "../CaseName.h"
#include "../FifosAndDevices.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <ostream>
#include <sys/resource.h>

using namespace kardeno;

namespace {

// A fixed date, so that default settings built at different moments compare equal.
const QString Today = QStringLiteral("05.03.2024");

AppSettings defaults() { return AppSettings::defaults(QStringLiteral("/opt/kardeno"), Today); }

// Every field away from its default, with the bytes that are easy to lose: umlauts, commas, quotes, zero bytes,
// line ends inside the raw blocks.
AppSettings unusualSettings()
{
    AppSettings s = defaults();
    for (int i = 0; i < AppSettings::TextCount; ++i)
        s.settingTexts[i] = "Text " + QByteArray::number(i) + " \xE4\xF6\xFC\xDF, \"zitiert\"";
    s.settingTexts[70] = "";
    // With 21 flags the largest value here is 20 * 12 + 7 = 247, which still fits a byte; the last
    // flag is then raised to 255, the highest a byte can hold.
    for (int i = 0; i < AppSettings::FlagCount; ++i)
        s.settingFlags[i] = static_cast<std::uint8_t>(i * 12 + 7);
    s.settingFlags[20] = 255;
    for (int i = 0; i < AppSettings::LabelCount; ++i)
        s.labelSettings[i] = "L" + QByteArray::number(i);
    s.labelSettings[2] = "2,5"; // a German decimal comma
    s.labelSettings[8] = "J";
    s.labelSettings[9] = "";
    s.firstCustomerNumber = 1000.5;
    // A negative, a small and a large number. 0.000125 has no exact binary form, so it must be
    // written with enough digits to come back as the same double.
    s.reservedNumbers = {-3, 0.000125, 1.5e13};
    s.optionBits = -32764;
    // An unquoted field ends at a comma when read, so the first text survives only if the writer
    // quotes it; the second checks that the outer spaces are kept.
    s.reservedTexts = {QByteArray("frei, mit Komma"), QByteArray(" Leerzeichen ")};
    s.reservedNumber = 42;
    s.sender.setField(SenderRecord::Name1, "Firma M\xFCller");
    s.sender.setField(SenderRecord::Konto2, "123456789012345");
    // The last byte of the 442-byte sender block, which would be lost if the block were written or
    // read one byte short.
    s.sender.bytes[441] = 'x';
    // All 256 byte values once, among them zero, CR and LF, so a raw block can't be handled as
    // text.
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    // The second block looks like the end of the file. It survives only when the reader goes by
    // the byte count and doesn't search for the next key.
    s.printerSlots[0] = {everyByte, QByteArray("\r\n\r\nEOF\r\n0\r\n")};
    // Slots 2 and 3 have only one of their two blocks filled, so an empty block must not take over
    // the contents of its neighbour.
    s.printerSlots[2] = {QByteArray("lp:PDF"), QByteArray()};
    s.printerSlots[3] = {QByteArray(), QByteArray(3000, '\x01')};
    return s;
}

AppState stateWithDatabase()
{
    AppState state;
    state.databasePath = QStringLiteral("/daten/Kunden Alt.ADR");
    state.specialPath = QStringLiteral("/daten/Kunden Alt.ARS");
    state.multimediaPath = QStringLiteral("/daten/Kunden Alt.ARM");
    state.currentRecord = 4711;
    return state;
}

TEST(ConfigFile, EveryFieldSurvivesWriteAndRead)
{
    const AppSettings written = unusualSettings();
    const AppState writtenState = stateWithDatabase();
    const QByteArray file = writeConfig(written, writtenState);

    // Reading starts from the defaults and an empty state, so a value the file doesn't deliver
    // shows up as a difference below.
    AppSettings read = defaults();
    AppState state;
    ASSERT_EQ(readConfig(file, read, state), ConfigReadOutcome::Read);
    // Compared one by one so that a failure names the index; the comparison of the whole settings
    // further down backs this up.
    for (int i = 0; i < AppSettings::TextCount; ++i)
        EXPECT_EQ(read.settingTexts[i], written.settingTexts[i]) << i;
    EXPECT_EQ(read.settingFlags, written.settingFlags);
    for (int i = 0; i < AppSettings::LabelCount; ++i)
        EXPECT_EQ(read.labelSettings[i], written.labelSettings[i]) << i;
    EXPECT_EQ(read.firstCustomerNumber, written.firstCustomerNumber);
    EXPECT_EQ(read.reservedNumbers, written.reservedNumbers);
    EXPECT_EQ(read.optionBits, written.optionBits);
    EXPECT_EQ(read.reservedTexts, written.reservedTexts);
    EXPECT_EQ(read.reservedNumber, written.reservedNumber);
    EXPECT_EQ(read.sender.bytes, written.sender.bytes);
    for (int slot = 0; slot < AppSettings::SlotCount; ++slot) {
        EXPECT_EQ(read.printerSlots[slot].deviceNames, written.printerSlots[slot].deviceNames) << slot;
        EXPECT_EQ(read.printerSlots[slot].deviceMode, written.printerSlots[slot].deviceMode) << slot;
    }
    EXPECT_TRUE(read == written);
    EXPECT_EQ(state.databasePath, writtenState.databasePath);
    EXPECT_EQ(state.specialPath, writtenState.specialPath);
    EXPECT_EQ(state.multimediaPath, writtenState.multimediaPath);
    EXPECT_EQ(state.currentRecord, 4711);
    // Writing what was read gives the same bytes again.
    EXPECT_EQ(writeConfig(read, state), file);
}

TEST(ConfigFile, WritesTheSectionsInOrder)
{
    AppSettings s = defaults();
    s.firstCustomerNumber = 0.5;
    s.printerSlots[1] = {QByteArray("abc"), QByteArray("de")};
    AppState state = stateWithDatabase();
    state.currentRecord = 12;
    const QByteArray file = writeConfig(s, state);

    // The default texts are put in as they stand, one per line, so this test fixes the layout of
    // the section and not the wording of the texts.
    QByteArray texts;
    for (const QByteArray& t : s.settingTexts)
        texts += t + "\r\n";
    // A section is a key line, a count line and its data. A positive count announces lines and a
    // negative one raw bytes: "-3" is followed by the three bytes "abc" and then directly by the
    // next key, with no line end between. "Aufkleber" is the exception, with count 10 and 11
    // lines. The nine values of "Allgemein" are the customer number, three reserved numbers, the
    // option bits, two texts, the reserved number and the current record. Empty printer blocks are
    // left out.
    QByteArray expected = "ZEK-FILEFORMAT\r\nVERSION 1.0\r\n0\r\n"
                          "ZEK_Kar$\r\n71\r\n" + texts +
                          "ZEK_Kar|\r\n21\r\n0\r\n1\r\n0\r\n0\r\n2\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n2\r\n"
                          "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                          "Datenbank\r\n3\r\n/daten/Kunden Alt.ADR\r\n/daten/Kunden Alt.ARS\r\n/daten/Kunden Alt.ARM\r\n"
                          "Aufkleber\r\n10\r\n1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nN\r\n0\r\nN\r\n"
                          "Allgemein\r\n9\r\n0.5\r\n0\r\n0\r\n0\r\n0\r\n\r\n\r\n0\r\n12\r\n"
                          "Firma\r\n-442\r\n" + QByteArray(442, '\0') +
                          "DruckerNam1\r\n-3\r\nabcDruckerDev1\r\n-2\r\nde"
                          "EOF\r\n0\r\n";
    EXPECT_EQ(file, expected);
    // The literal is split because the c of "ck" is a hex digit and would otherwise be taken into
    // the \x escape.
    EXPECT_TRUE(s.settingTexts[1] == "St\xFC" "ck"); // Windows-1252 bytes in the file
}

// ---- reading edge cases ----

// A small file: header, then the given sections, then EOF.
QByteArray configWith(const QByteArray& sections, bool withEof = true)
{
    // The truncated cases leave out the EOF section; its bytes would otherwise be read as part of
    // the data that is meant to be absent.
    return "ZEK-FILEFORMAT\r\nVERSION 1.0\r\n0\r\n" + sections + (withEof ? "EOF\r\n0\r\n" : "");
}

QByteArray lines(int count, const QByteArray& prefix)
{
    // For example, lines(3, "T") gives the lines T0, T1 and T2, so a value read back tells which
    // line it came from.
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += prefix + QByteArray::number(i) + "\r\n";
    return out;
}

// Customer number 7, reserved numbers 1 to 3, option bits 4, texts A and B, reserved number 9, and
// no current record. Placed behind a tricky section, it shows by the 7 that the reader found the
// next key at the right byte.
const QByteArray General8 = "Allgemein\r\n8\r\n7\r\n1\r\n2\r\n3\r\n4\r\nA\r\nB\r\n9\r\n";

struct ReadCase {
    const char* name;
    QByteArray file;
    bool databaseSet; // a database is open (a reload during the run)
    ConfigReadOutcome outcome;
    std::function<void(const AppSettings&, const AppState&)> check;
};

// GoogleTest calls this to print the parameter; without it the raw bytes of the struct would
// appear in the test output.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadConfigTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadConfigTest, Reads)
{
    const ReadCase& c = GetParam();
    AppSettings settings = defaults();
    AppState state;
    // A marker: a check that still finds 3 knows that the file didn't set the current record.
    state.currentRecord = 3;
    if (c.databaseSet) {
        state.databasePath = QStringLiteral("/offen/A.ADR");
        state.specialPath = QStringLiteral("/offen/A.ARS");
        state.multimediaPath = QStringLiteral("/offen/A.ARM");
    }
    // Not an ASSERT, so that the check also runs after a wrong outcome. Damaged files have checks
    // too, since what was read before the damage counts.
    EXPECT_EQ(readConfig(c.file, settings, state), c.outcome);
    c.check(settings, state);
}

// Objects of one source file are initialized in the order they are defined, so this has to stay
// below Today, which defaults() uses.
const AppSettings Defaults = defaults();

// Each entry gives a name, the file, whether a database is already open, the expected outcome and
// a check of the settings and state afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadConfigTest,
    ::testing::Values(
        ReadCase{"texts count 30", configWith("ZEK_Kar$\r\n30\r\n" + lines(30, "T")), false, ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState&) {
                     EXPECT_EQ(s.settingTexts[0], "T0");
                     EXPECT_EQ(s.settingTexts[29], "T29");
                     // Only texts 0 to 29 are in the file; the slots behind them keep their
                     // defaults.
                     EXPECT_EQ(s.settingTexts[38], Defaults.settingTexts[38]);
                     EXPECT_EQ(s.settingTexts[49], "com2:9600,n,8,1");
                 }},
        ReadCase{"more texts than slots are read past", configWith("ZEK_Kar$\r\n73\r\n" + lines(73, "T") + General8),
                 false, ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState&) {
                     // The lines run from T0 to T72 but the last slot is 70. T71 and T72 must
                     // still be consumed, or they would be taken for the next section's key.
                     EXPECT_EQ(s.settingTexts[70], "T70");
                     EXPECT_EQ(s.firstCustomerNumber, 7);
                 }},
        ReadCase{"labels: count 10 means 11 lines, fields end at a comma",
                 configWith("Aufkleber\r\n10\r\n" + lines(8, "") + "\"2,5\"\r\n3,4\r\n\"J\" danach\r\n"), false,
                 ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState&) {
                     EXPECT_EQ(s.labelSettings[0], "0");
                     EXPECT_EQ(s.labelSettings[7], "7");
                     // Quotes protect the comma. The unquoted "3,4" below ends at its comma and
                     // gives "3", and the text after the closing quote of "J" is dropped.
                     EXPECT_EQ(s.labelSettings[8], "2,5");
                     EXPECT_EQ(s.labelSettings[9], "3");
                     EXPECT_EQ(s.labelSettings[10], "J");
                 }},
        ReadCase{"flags keep their low 8 bits", configWith("ZEK_Kar|\r\n3\r\n300\r\n-1\r\n7,9\r\n"), false,
                 ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState&) {
                     // 300 - 256 = 44, and -1 becomes 255. "7,9" ends at the comma, and flag 13
                     // lies beyond the three given, so it keeps its default 2.
                     EXPECT_EQ(s.settingFlags[0], 44);
                     EXPECT_EQ(s.settingFlags[1], 255);
                     EXPECT_EQ(s.settingFlags[2], 7);
                     EXPECT_EQ(s.settingFlags[13], 2);
                 }},
        ReadCase{"unknown sections are skipped by their count",
                 configWith("Fremd\r\n5\r\n" + lines(5, "x") + "Roh\r\n-20\r\n" + QByteArray(20, '\n') +
                            "Leer\r\n0\r\n" + General8),
                 false, ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState&) { EXPECT_EQ(s.firstCustomerNumber, 7); }},
        ReadCase{"second Datenbank section is skipped as three lines",
                 configWith("Datenbank\r\n3\r\n/a/Eins.ADR\r\n/a/Eins.ARS\r\n/a/Eins.ARM\r\n"
                            "Datenbank\r\n3\r\n/b/Zwei.ADR\r\n/b/Zwei.ARS\r\n/b/Zwei.ARM\r\n" + General8),
                 false, ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState& st) {
                     // The first section wins. The three paths of the second are read past, as the
                     // customer number behind them shows.
                     EXPECT_EQ(st.databasePath, QStringLiteral("/a/Eins.ADR"));
                     EXPECT_EQ(st.multimediaPath, QStringLiteral("/a/Eins.ARM"));
                     EXPECT_EQ(s.firstCustomerNumber, 7);
                 }},
        ReadCase{"Datenbank and CurrentRecord are kept while a database is open",
                 configWith("Datenbank\r\n3\r\n/a/Eins.ADR\r\n/a/Eins.ARS\r\n/a/Eins.ARM\r\n"
                            "Allgemein\r\n9\r\n7\r\n1\r\n2\r\n3\r\n4\r\nA\r\nB\r\n9\r\n250\r\n"),
                 true, ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState& st) {
                     // The paths of the open database stay and the file's record 250 is ignored
                     // with them, while the other values of the same file are still taken.
                     EXPECT_EQ(st.databasePath, QStringLiteral("/offen/A.ADR"));
                     EXPECT_EQ(st.specialPath, QStringLiteral("/offen/A.ARS"));
                     EXPECT_EQ(st.currentRecord, 3);
                     EXPECT_EQ(s.firstCustomerNumber, 7);
                 }},
        ReadCase{"at start-up CurrentRecord follows the Datenbank section",
                 configWith("Datenbank\r\n3\r\n/a/Eins.ADR\r\n/a/Eins.ARS\r\n/a/Eins.ARM\r\n"
                            "Allgemein\r\n9\r\n7\r\n1\r\n2\r\n3\r\n4\r\n\"A,1\"\r\nB,2\r\n9\r\n250\r\n"),
                 false, ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState& st) {
                     // No database was open, so the file's paths are taken and its record number
                     // applies to them.
                     EXPECT_EQ(st.currentRecord, 250);
                     EXPECT_EQ(s.reservedNumbers, (std::array<double, 3>{1, 2, 3}));
                     EXPECT_EQ(s.optionBits, 4);
                     EXPECT_EQ(s.reservedTexts[0], "A,1");
                     EXPECT_EQ(s.reservedTexts[1], "B");
                     EXPECT_EQ(s.reservedNumber, 9);
                 }},
        ReadCase{"Allgemein with 8 values leaves CurrentRecord", configWith(General8), false,
                 ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState& st) {
                     // The ninth value is the current record; with a count of 8 it is absent and
                     // the 3 set by the test remains.
                     EXPECT_EQ(st.currentRecord, 3);
                     EXPECT_EQ(s.firstCustomerNumber, 7);
                     EXPECT_EQ(s.reservedNumber, 9);
                 }},
        ReadCase{"printer count 0 keeps the block, other counts replace it",
                 configWith("DruckerNam\r\n0\r\nDruckerDev\r\n-4\r\nab\r\nDruckerNam3\r\n-2\r\nxy"), false,
                 ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState&) {
                     EXPECT_TRUE(s.printerSlots[0].deviceNames.isEmpty());
                     // The count of -4 covers "ab" and the line end after it, so CR and LF belong
                     // to the block and the next key follows at once.
                     EXPECT_EQ(s.printerSlots[0].deviceMode, QByteArray("ab\r\n"));
                     EXPECT_EQ(s.printerSlots[3].deviceNames, QByteArray("xy"));
                 }},
        ReadCase{"Firma reads 442 bytes whatever the count says",
                 configWith("Firma\r\n3\r\n" + QByteArray("Absender") + QByteArray(434, '\0') + General8), false,
                 ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState&) {
                     // "Absender" has 8 bytes, and 8 + 434 = 442. Had the count of 3 been obeyed,
                     // the "Allgemein" section behind the block would not have been found.
                     EXPECT_EQ(s.sender.field(SenderRecord::Name1), "Absender");
                     EXPECT_EQ(s.firstCustomerNumber, 7);
                 }},
        ReadCase{"no EOF at a section boundary is accepted", configWith(General8, false), false,
                 ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState&) { EXPECT_EQ(s.firstCustomerNumber, 7); }},
        ReadCase{"lines ended by LF alone", QByteArray("ZEK-FILEFORMAT\nVERSION 1.0\n0\nZEK_Kar$\n1\nNur LF\n"), false,
                 ConfigReadOutcome::Read,
                 [](const AppSettings& s, const AppState&) { EXPECT_EQ(s.settingTexts[0], "Nur LF"); }},
        ReadCase{"wrong first header line", QByteArray("ZEK-FILEFORMAT 2\r\nVERSION 1.0\r\n0\r\n") + General8, false,
                 ConfigReadOutcome::WrongHeader,
                 [](const AppSettings& s, const AppState&) { EXPECT_TRUE(s == Defaults); }},
        ReadCase{"empty file", QByteArray(), false, ConfigReadOutcome::WrongHeader,
                 [](const AppSettings& s, const AppState&) { EXPECT_TRUE(s == Defaults); }},
        ReadCase{"binary file", QByteArray("\x00\xFF\x13\x37\x00\x00\r\n\x80", 9), false,
                 ConfigReadOutcome::WrongHeader,
                 [](const AppSettings& s, const AppState&) { EXPECT_TRUE(s == Defaults); }},
        ReadCase{"garbage count; what was read before stays",
                 configWith("ZEK_Kar$\r\n1\r\nErster\r\nZEK_Kar|\r\nviele\r\n1\r\n"), false,
                 ConfigReadOutcome::Damaged,
                 [](const AppSettings& s, const AppState&) {
                     // Reading stops at the count "viele", but the text section before it had
                     // already been taken over; the flags are untouched.
                     EXPECT_EQ(s.settingTexts[0], "Erster");
                     EXPECT_EQ(s.settingFlags, Defaults.settingFlags);
                 }},
        ReadCase{"garbage number inside a section", configWith("ZEK_Kar|\r\n2\r\n5\r\nfünf\r\n"), false,
                 ConfigReadOutcome::Damaged,
                 [](const AppSettings& s, const AppState&) { EXPECT_EQ(s.settingFlags[0], 5); }},
        ReadCase{"count of 100000 lines runs into the end", configWith("ZEK_Kar$\r\n100000\r\n" + lines(80, "T"), false),
                 false, ConfigReadOutcome::Damaged,
                 [](const AppSettings& s, const AppState&) { EXPECT_EQ(s.settingTexts[70], "T70"); }},
        ReadCase{"truncated raw block", configWith("DruckerDev2\r\n-100\r\nnur wenig", false), false,
                 ConfigReadOutcome::Damaged,
                 [](const AppSettings& s, const AppState&) { EXPECT_TRUE(s.printerSlots[2].deviceMode.isEmpty()); }},
        ReadCase{"huge raw count is refused without reading", configWith("DruckerNam\r\n-2000000000\r\nxyz", false),
                 false, ConfigReadOutcome::Damaged,
                 [](const AppSettings& s, const AppState&) { EXPECT_TRUE(s.printerSlots[0].deviceNames.isEmpty()); }},
        ReadCase{"truncated Firma", configWith("Firma\r\n-442\r\nkurz", false), false, ConfigReadOutcome::Damaged,
                 [](const AppSettings& s, const AppState&) { EXPECT_TRUE(s.sender == Defaults.sender); }},
        ReadCase{"key without count line", configWith("ZEK_Kar$\r\n", false), false, ConfigReadOutcome::Damaged,
                 [](const AppSettings&, const AppState&) {}},
        ReadCase{"Allgemein cut short", configWith("Allgemein\r\n9\r\n1\r\n2\r\n", false), false,
                 ConfigReadOutcome::Damaged,
                 [](const AppSettings& s, const AppState&) { EXPECT_EQ(s.reservedNumbers[0], 2); }}),
    kardeno::test::CaseName());

// ---- loading and saving the file ----

struct ConfigFixture {
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    ScriptedAlerts alerts;
    FixedClock clock;
    // Holds pointers to alerts and clock. Members are destroyed in reverse order, so the context
    // goes first and its pointers stay valid as long as it exists.
    AppContext context;

    ConfigFixture()
    {
        context.alerts = &alerts;
        context.clock = &clock;
        context.state.programDir = programDir.path();
        // The data directory stands in the state as windowsDir; it is the second place searched
        // for the file.
        context.state.windowsDir = dataDir.path();
        context.settings = AppSettings::defaults(programDir.path(), Today);
    }
    QString programConfig() const { return QDir(programDir.path()).filePath(QStringLiteral("ZEKKarde.CFG")); }
    QString dataConfig() const { return QDir(dataDir.path()).filePath(QStringLiteral("ZEKKarde.CFG")); }
    // ASSERT_TRUE leaves the function with a plain return, so this must return void. The file is
    // closed and flushed when f goes out of scope, before the code under test opens it.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives an empty array when the file can't be opened, so a missing file and an empty one look
    // alike here.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST(LoadSettings, NoFileKeepsTheDefaultsAndSaysSo)
{
    ConfigFixture f;
    const AppSettings before = f.context.settings;
    loadSettings(f.context);
    EXPECT_TRUE(f.context.state.noConfigFound);
    EXPECT_TRUE(f.context.settings == before);
    EXPECT_FALSE(f.alerts.anyShown());
    // Loading without a file must not create one.
    EXPECT_FALSE(QFile::exists(f.programConfig()));
}

// However reading ends (no file, a file read, a damaged file rewritten), the menu state that depends on the
// database is refreshed last, with the database the file named.
TEST(LoadSettings, EndsByRefreshingTheDatabaseMenu)
{
    const QByteArray Kunden = "Datenbank\r\n3\r\n/daten/KUNDEN.ARD\r\n/daten/Spezial.ARD\r\n/daten/Multi.ARD\r\n";
    const struct {
        const char* name;
        QByteArray file; // empty: none
    } cases[] = {
        {"no file", {}},
        {"file read", configWith(Kunden)},
        {"damaged file", configWith(Kunden + "Allgemein\r\nneun\r\n")},
    };
    for (const auto& c : cases) {
        ConfigFixture f;
        if (!c.file.isEmpty())
            ConfigFixture::write(f.programConfig(), c.file);
        QStringList refreshedWith;
        // Records the path at the moment of the call. A refresh that came before reading would
        // record an empty path and fail the check below.
        f.context.refreshDatabaseMenu = [&] { refreshedWith << f.context.state.databasePath; };
        loadSettings(f.context);
        EXPECT_EQ(refreshedWith.size(), 1) << c.name;
        // The first entry may only be looked at when there is one; a missing refresh has already
        // been reported by the size check.
        if (!c.file.isEmpty() && !refreshedWith.isEmpty()) {
            EXPECT_EQ(refreshedWith.first(), QStringLiteral("/daten/KUNDEN.ARD")) << c.name;
        }
    }
}

TEST(LoadSettings, LooksInTheProgramDirectoryFirstThenTheDataDirectory)
{
    ConfigFixture f;
    ConfigFixture::write(f.dataConfig(), configWith("ZEK_Kar$\r\n1\r\nAus Daten\r\n"));
    loadSettings(f.context);
    EXPECT_FALSE(f.context.state.noConfigFound);
    EXPECT_EQ(f.context.settings.settingTexts[0], "Aus Daten");

    // Both files exist now, and the one in the program directory is taken.
    ConfigFixture::write(f.programConfig(), configWith("ZEK_Kar$\r\n1\r\nAus Programm\r\n"));
    loadSettings(f.context);
    EXPECT_EQ(f.context.settings.settingTexts[0], "Aus Programm");
}

TEST(LoadSettings, DamagedFileIsReportedAndRewritten)
{
    ConfigFixture f;
    ConfigFixture::write(f.programConfig(), configWith("ZEK_Kar$\r\n1\r\nGelesen\r\nAllgemein\r\nneun\r\n"));
    loadSettings(f.context);
    // Must be an ASSERT, because the next line takes the first alert from the list.
    ASSERT_EQ(f.alerts.shown().size(), 1);
    const ScriptedAlerts::Shown& box = f.alerts.shown().first();
    EXPECT_EQ(box.icon, IconStop);
    EXPECT_EQ(box.text, QStringLiteral("Die ZEK-Konfigdatei ist fehlerhaft|Überprüfen Sie alle Einstellungen"));
    EXPECT_EQ(box.buttons, QStringLiteral(" &OK "));
    // The rewritten file holds the settings as they stand after loading: what was read before the
    // damage, with the rest as it was before.
    EXPECT_EQ(ConfigFixture::read(f.programConfig()), writeConfig(f.context.settings, f.context.state));

    // A second reading shows that the rewritten file is intact and still has the text from before
    // the damaged section.
    AppSettings reread = defaults();
    AppState state;
    EXPECT_EQ(readConfig(ConfigFixture::read(f.programConfig()), reread, state), ConfigReadOutcome::Read);
    EXPECT_EQ(reread.settingTexts[0], "Gelesen");
}

TEST(LoadSettings, WrongHeaderIsSilentAndLeavesTheFile)
{
    ConfigFixture f;
    const QByteArray foreign = "[windows]\r\nload=\r\n";
    ConfigFixture::write(f.programConfig(), foreign);
    const AppSettings before = f.context.settings;
    loadSettings(f.context);
    // A file was found, even though its header was wrong, so this is not the same as having no
    // file. Contrast the damaged file, which is reported and rewritten.
    EXPECT_FALSE(f.context.state.noConfigFound);
    EXPECT_FALSE(f.alerts.anyShown());
    EXPECT_TRUE(f.context.settings == before);
    EXPECT_EQ(ConfigFixture::read(f.programConfig()), foreign);
}

TEST(SaveSettings, ReplacesTheFileAndLeavesNothingElse)
{
    ConfigFixture f;
    ConfigFixture::write(f.programConfig(), "alt");
    f.context.settings = unusualSettings();
    f.context.state.databasePath = QStringLiteral("/x/Ä.ADR");
    saveSettings(f.context);
    EXPECT_EQ(ConfigFixture::read(f.programConfig()), writeConfig(f.context.settings, f.context.state));
    // The old file must be replaced under its own name, with no second file left beside it.
    EXPECT_EQ(QDir(f.programDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ZEKKarde.CFG")});

    ConfigFixture g;
    // The directory doesn't exist, so nothing can be written and the caller must learn of it by
    // exception.
    g.context.state.programDir = g.programDir.filePath(QStringLiteral("gibt-es-nicht"));
    EXPECT_THROW(saveSettings(g.context), FileError);
}

// The configuration file is a device that takes nothing: the program writes into it rather than putting a file in
// its place, and reports that the write failed.
TEST(SaveSettings, AFailingDeviceIsWrittenIntoAndReportedWithItsName)
{
    ConfigFixture f;
    if (!test::makeFullDevice(f.programConfig()))
        GTEST_SKIP() << "device nodes cannot be made here";
    f.context.settings = unusualSettings();
    // Caught by hand instead of with EXPECT_THROW, because the error code and the text with the
    // file name are checked as well.
    try {
        saveSettings(f.context);
        ADD_FAILURE() << "the failed write was not reported";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
        EXPECT_EQ(error.description(), QStringLiteral("Die Konfigurationsdatei %1 kann nicht geschrieben werden: "
                                                      "Kein Platz mehr auf dem Datenträger")
                                           .arg(f.programConfig()));
    }
    // Replacing the path by a new file would have turned the device into an ordinary file.
    EXPECT_TRUE(test::isCharacterDevice(f.programConfig()));
    // QDir lists device files only with the System filter, and Hidden would bring out a leftover
    // file whose name starts with a dot.
    EXPECT_EQ(
        QDir(f.programDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("ZEKKarde.CFG")});
}

// The disk fills up while the file is saved: the old file stays as it was and no half-written file is left.
TEST(SaveSettings, AFullDiskKeepsTheOldFile)
{
    ConfigFixture f;
    ConfigFixture::write(f.programConfig(), "alt");
    f.context.settings = unusualSettings();
    {
        // Writing past the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it lets the write fail with an error that the program can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // The limit and the signal handling apply to the whole process, so they are put back when
        // the block ends, even if an exception leaves it; later tests need to write larger files.
        const auto restore = qScopeGuard([&saved, oldHandler] {
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        });
        rlimit limited = saved;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
        // without special rights.
        limited.rlim_cur = 100; // less than the file needs
        setrlimit(RLIMIT_FSIZE, &limited);
        EXPECT_THROW(saveSettings(f.context), FileError);
    }
    EXPECT_EQ(ConfigFixture::read(f.programConfig()), "alt");
    EXPECT_EQ(QDir(f.programDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ZEKKarde.CFG")});
}

TEST(SaveSettings, SaveThenLoadGivesTheSameSettings)
{
    ConfigFixture f;
    f.context.settings = unusualSettings();
    f.context.state.databasePath = QStringLiteral("/x/B.ADR");
    f.context.state.specialPath = QStringLiteral("/x/B.ARS");
    f.context.state.multimediaPath = QStringLiteral("/x/B.ARM");
    f.context.state.currentRecord = 17;
    saveSettings(f.context);

    ConfigFixture g;
    // Points the second fixture at the first one's directory. f must stay alive until the end,
    // because its temporary directory is removed with it.
    g.context.state.programDir = f.context.state.programDir;
    loadSettings(g.context);
    // g started from its own defaults and without a database, so the equal settings, the path and
    // the record number must have come from the file.
    EXPECT_TRUE(g.context.settings == f.context.settings);
    EXPECT_EQ(g.context.state.databasePath, QStringLiteral("/x/B.ADR"));
    EXPECT_EQ(g.context.state.currentRecord, 17);
    EXPECT_FALSE(g.alerts.anyShown());
}

} // namespace
