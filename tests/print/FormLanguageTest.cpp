/*
 * Tests the form language from single commands up to whole print runs. FieldTest fills the field
 * values and calls substituteField directly, the FormText tests check the text helpers, and
 * ExpandTest runs FormExpander on a form file and a list file in a temporary directory. There
 * expand() writes the form, runs the expander and returns what PassRecorder has collected. Job,
 * recorder and alerts live as long as one test, so a test that expands repeatedly has to clear the
 * recorder itself, and the list file has to be written before expand().
 */
#include "TestSupport.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/form/FormExpander.h"
#include "print/form/FormFields.h"
#include "print/form/FormText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kardeno;
using kardeno::test::MemoryAddressSource;

namespace {

// The literals here are UTF-8 while records hold Windows-1252 bytes, so a text with umlauts has to
// be converted before it is stored or compared. Otherwise "ö" would take two bytes and shift every
// width.
QByteArray ansi(const char* utf8)
{
    return toAnsi(QString::fromUtf8(utf8));
}

struct FieldCase {
    const char* command;
    QByteArray expected;
    // The state the flag must have after the call: true when trailing blanks of the value are to
    // stay in the text.
    bool keepBlanks;
};

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        values.address.setField(AddressRecord::Name, "Meier");
        // A value of blanks alone: the table below expects it to come out empty even with .FIX,
        // whereas the trailing blanks of Ort survive .FIX.
        values.address.setField(AddressRecord::Vorname, "   ");
        values.address.setField(AddressRecord::Ort, "Bonn   ");
        values.address.setField(AddressRecord::Plz, "53111  ");
        values.address.setField(AddressRecord::Kundennummer, "17");
        values.address.setSpecialLink(4);
        sender.setField(SenderRecord::Name1, "Muster GmbH");
        sender.setField(SenderRecord::Bank1, "Sparkasse");
        // Exactly 30 characters in Windows-1252, the width to which the table expects the bank
        // fields to be filled, so this value must come through neither cut nor padded.
        sender.setField(SenderRecord::Bank2, ansi("Volksbank Köln-Bonn eG Zweigst"));
        values.sender = &sender;
        values.dateText = "05.03.2024";
        values.pageNumber = 3;
        // Takes the place of the lookup of the special record. It counts its calls so that a test
        // can tell a fetch from a reuse, and it checks that the link of the current address is the
        // one asked for.
        values.fetchSpecial = [this](const AddressRecord& a, SpecialRecord& s) {
            ++specialFetches;
            EXPECT_EQ(a.specialLink(), 4);
            s.setVk(-5);
            s.setRabatt(12);
            s.setField(SpecialRecord::Zusatz1, "Z-eins");
            s.setField(SpecialRecord::Bank, "Postbank");
        };
    }

    FieldValues values;
    SenderRecord sender;
    int specialFetches = 0;
};

TEST_F(FieldTest, KeywordsSuffixesAndCaseFolding)
{
    // A number as suffix sets the width: "Meier" with .20 gets 15 blanks, with .3 becomes "Mei",
    // and .200 stops at 150 characters (5 + 145). The sign of .-4 is ignored, but .-4.9 is not a
    // whole number, so the command stays in the text unchanged. The bank fields of the sender are
    // filled to 30 in any case: .5 first cuts to "Spark" and then adds 25 blanks.
    const FieldCase cases[] = {
        {"{KUNDEN.NAME}", "Meier", false},
        {"{kunden.name}", "Meier", false},
        {"{Kunden.Name}", "Meier", false},
        {"[KUNDEN.NAME]", "Meier", false},
        {"{KUNDEN.NAME.20}", "Meier               ", true},
        {"{KUNDEN.NAME.3}", "Mei", true},
        {"{KUNDEN.NAME.0}", "", true},
        {"{KUNDEN.NAME.-4}", "Meie", true},
        {"{KUNDEN.NAME.-4.9}", "{KUNDEN.NAME.-4.9}", false},
        {"{KUNDEN.NAME.200}", QByteArray("Meier") + QByteArray(145, ' '), true},
        {"{KUNDEN.ORT.FIX}", "Bonn   ", true},
        {"{KUNDEN.ORT}", "Bonn", false},
        {"{KUNDEN.ORT.KOM}", "Bonn      ", true},
        {"{kunden.ort.fix}", "Bonn   ", true},
        {"{KUNDEN.PLZ}", "53111", false},
        {"{KUNDEN.VORNAME}", "", false},
        {"{KUNDEN.VORNAME.FIX}", "", true},
        {"{KUNDEN.NUMMER}", "17", false},
        {"{KUNDEN.VK}", "-5", false},
        {"{KUNDEN.RABATT}", "12", false},
        {"{KUNDEN.ZUSATZ1}", "Z-eins", false},
        {"{KUNDEN.BANK}", "Postbank", false},
        {"{FIRMA.NAME1}", "Muster GmbH", false},
        {"{FIRMA.BANK1}", QByteArray("Sparkasse") + QByteArray(21, ' '), true},
        {"{FIRMA.BANK1.FIX}", QByteArray("Sparkasse") + QByteArray(21, ' '), true},
        {"{FIRMA.BANK1.5}", QByteArray("Spark") + QByteArray(25, ' '), true},
        {"{FIRMA.BANK2}", ansi("Volksbank Köln-Bonn eG Zweigst"), true},
        {"{DATUM}", "05.03.2024", false},
        {"{SEITE}", "3", false},
        {"{SEITE.4}", "3   ", true},
        {"{XYZ}", "{XYZ}", false},
        {"{KUNDEN.NAMEN}", "{KUNDEN.NAMEN}", false},
        {"{LINIE:10.5,20,30,40}", "{LINIE:10.5,20,30,40}", false},
        {"{SCHRIFT.HEIGHT:4.5}", "{SCHRIFT.HEIGHT:4.5}", false},
    };
    for (const FieldCase& c : cases) {
        // Starts as the opposite of the expected result, so a call that forgets to set the flag
        // fails in either direction.
        bool keep = !c.keepBlanks;
        EXPECT_EQ(substituteField(c.command, values, keep), c.expected) << c.command;
        EXPECT_EQ(keep, c.keepBlanks) << c.command;
    }
}

TEST_F(FieldTest, SpecialDataIsFetchedOnlyWhenAsked)
{
    bool keep = false;
    // Neither a plain address field nor a sender field may cause the lookup.
    substituteField("{KUNDEN.NAME}", values, keep);
    substituteField("{FIRMA.ORT}", values, keep);
    EXPECT_EQ(specialFetches, 0);
    substituteField("{KUNDEN.VK}", values, keep);
    // The second special field has to be served from the record that the first one fetched, so the
    // count stays at 1.
    substituteField("{KUNDEN.ZUSATZ1}", values, keep);
    EXPECT_EQ(specialFetches, 1);
    // Setting an address drops the fetched special record, even when it is the same address again.
    // Without that, the next address of a list would show the special data of the previous one.
    values.setAddress(values.address);
    substituteField("{KUNDEN.RABATT}", values, keep);
    EXPECT_EQ(specialFetches, 2);
}

TEST(FormText, FoldsAsciiAndAnsiLetters)
{
    EXPECT_EQ(foldFormText("kunden.name"), "KUNDEN.NAME");
    // 224..254 lose 32 (a-grave to thorn, including the division sign 247); 223 (sharp s) and 255 stay.
    EXPECT_EQ(foldFormText("\xe0\xe4\xf6\xf7\xfc\xfe"), "\xc0\xc4\xd6\xd7\xdc\xde");
    EXPECT_EQ(foldFormText("\xdf\xff{}[]"), "\xdf\xff{}[]");
}

TEST(FormText, ReadsPageCommandNumbers)
{
    EXPECT_EQ(readFormNumbers("10.5,20,30,40", 0), (std::vector<double>{10.5, 20, 30, 40}));
    // Comma and semicolon both separate, blanks and a plus sign before a number are skipped, and
    // ".5" needs no leading zero. Reading ends at the first part that is no number, so the 7 after
    // "x" is not returned.
    EXPECT_EQ(readFormNumbers(" -3, +4.25;.5,x,7", 0), (std::vector<double>{-3, 4.25, 0.5}));
    // Thirteen numbers are given and eleven come back: the rest is dropped without an error.
    EXPECT_EQ(readFormNumbers("1,2,3,4,5,6,7,8,9,10,11,12,13", 0).size(), 11u);
    EXPECT_TRUE(readFormNumbers("LOGO.BMP", 0).empty());
}

// Expansion through files: a form file, a list file, a sink that keeps the passes.
class ExpandTest : public ::testing::Test {
protected:
    // Receives each finished pass in place of a renderer. The job pointer is used unchecked, so it
    // has to be set before the first pass, which SetUp does.
    struct PassRecorder : FormPassSink {
        PrintJobState* job = nullptr;
        QList<QByteArray> passes;
        void pass(const QByteArray& text, FieldValues&) override
        {
            passes << text;
            ++job->pageNumber; // the renderer advances the page number once per page
        }
    };

    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works with paths
        // in a directory that does not exist.
        ASSERT_TRUE(dir.isValid());
        env.addresses = &source;
        env.sender = &sender;
        env.clock = &clock;
        env.alerts = &alerts;
        env.beep = [this] { ++beeps; };
        env.listFilePath = dir.filePath("DruckLst.TMP");
        recorder.job = &job;
    }

    // Each call overwrites the same file, and Truncate makes sure that a shorter form leaves no
    // rest of a longer one. The file is closed when the function returns, so the expander reads
    // the complete text.
    QString writeForm(const QByteArray& text)
    {
        const QString path = dir.filePath("test.FOR");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return path;
    }

    // The first line is a header number and not an entry; after it comes one record index per
    // line, counted from 0. The ASSERT leaves only this function, not the test that called it.
    void writeList(int header, const std::vector<int>& indices)
    {
        QFile f(env.listFilePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(header) + "\r\n");
        for (int i : indices)
            f.write(QByteArray::number(i) + "\r\n");
    }

    // Returns everything recorded so far, not just the passes of this call. A second call in the
    // same test also goes on with the same job and therefore with its page number.
    QList<QByteArray> expand(const QByteArray& form, std::int32_t record = 0)
    {
        FormExpander expander(env, job);
        expander.expandForm(writeForm(form), record, FormOutputMode::Printer, recorder);
        return recorder.passes;
    }

    QTemporaryDir dir;
    MemoryAddressSource source;
    SenderRecord sender;
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 30))};
    ScriptedAlerts alerts;
    FormEnvironment env;
    PrintJobState job;
    PassRecorder recorder;
    int beeps = 0;
};

TEST_F(ExpandTest, ReplacesFieldsAndKeepsUnknownCommands)
{
    source.add("Meier", "Bonn");
    source.records[0].setField(AddressRecord::Plz, "53111 ");
    // The blank stored after the postcode is dropped, so only the one typed in the form remains.
    // The unknown command and the page command have to pass through unchanged, and without a
    // message.
    const auto passes = expand("{KUNDEN.PLZ} {KUNDEN.ORT}\r\n{XYZ}{LINIE:0,0,10,0} am {DATUM}\r\n");
    ASSERT_EQ(passes.size(), 1);
    EXPECT_EQ(passes[0], "53111 Bonn\r\n{XYZ}{LINIE:0,0,10,0} am 05.03.2024\r\n");
    EXPECT_FALSE(alerts.anyShown());
}

TEST_F(ExpandTest, FixKeepsBlanksWhileAFollowingPlainFieldLosesThem)
{
    source.add("Meier", "Bonn    ");
    source.records[0].setField(AddressRecord::Plz, "53111   ");
    // The wish to keep blanks holds for one field only: if it carried over from the first command,
    // the postcode would keep its three blanks too.
    EXPECT_EQ(expand("{KUNDEN.ORT.FIX}|{KUNDEN.PLZ}|").value(0), "Bonn    |53111|");
}

TEST_F(ExpandTest, EmptyValueDoesNotHideTheNextCommand)
{
    source.add("Meier");
    // The first name is not set, so nothing is inserted and the next command moves to the very
    // place where the first one stood. A scan that stepped on by one character there would miss
    // its opening brace.
    EXPECT_EQ(expand("{KUNDEN.VORNAME}{KUNDEN.NAME}").value(0), "Meier");
}

// A stored value is inserted as text: commands in it are neither filled in nor does a value that names itself
// grow, while the form's own text around it expands as usual.
TEST_F(ExpandTest, FieldValuesAreInsertedAsText)
{
    struct Case {
        const char* name;
        QByteArray bemerkung;
        QByteArray senderName;
        QByteArray form;
        QByteArray expected;
    };
    // Each case would come out differently if inserted text were scanned again. In the fourth,
    // "Preis {" from the record and "KUNDEN.NAME}" from the form together look like a command, yet
    // only the complete command that follows is filled in.
    const std::vector<Case> cases = {
        {"value naming another field", "{KUNDEN.NAME}", "", "A {KUNDEN.BEMERKUNG1} B", "A {KUNDEN.NAME} B"},
        {"value naming itself twice", "{KUNDEN.BEMERKUNG1}{KUNDEN.BEMERKUNG1}", "", "{KUNDEN.BEMERKUNG1}|{KUNDEN.NAME}",
         "{KUNDEN.BEMERKUNG1}{KUNDEN.BEMERKUNG1}|Meier"},
        {"sender value naming a field", "", "{DATUM} GmbH", "{FIRMA.NAME1} {DATUM}", "{DATUM} GmbH 05.03.2024"},
        {"open brace of a value closed by the form", "Preis {", "", "{KUNDEN.BEMERKUNG1}KUNDEN.NAME} {KUNDEN.NAME}",
         "Preis {KUNDEN.NAME} Meier"},
        {"list line value naming a field", "[KUNDEN.NAME] {KUNDEN.NAME}", "", "{LISTE.1 [KUNDEN.BEMERKUNG1]/[POS2]}",
         " [KUNDEN.NAME] {KUNDEN.NAME}/1 "},
    };
    for (const Case& c : cases) {
        // Emptied so that index 0, used by both the form and the list, is the record of this case
        // and not that of the first one.
        source.records.clear();
        source.add("Meier").setField(AddressRecord::Bemerkung1, c.bemerkung);
        sender.setField(SenderRecord::Name1, c.senderName);
        writeList(0, {0});
        recorder.passes.clear();
        const auto passes = expand(c.form);
        ASSERT_EQ(passes.size(), 1) << c.name;
        EXPECT_EQ(passes[0], c.expected) << c.name;
        EXPECT_FALSE(alerts.anyShown()) << c.name;
    }
}

TEST_F(ExpandTest, ListPagesCountEntriesAndPages)
{
    std::vector<int> indices;
    for (int i = 0; i < 45; ++i) {
        source.add("Name" + QByteArray::number(i));
        indices.push_back(i);
    }
    writeList(7, indices);
    // 45 entries at 20 a page give passes with 20, 20 and 5 entries. The last pass is filled up
    // with 15 empty lines, so "Ende" stands on the same line of every page.
    const auto passes = expand("Seite {SEITE}\r\n{LISTE.20 [POS3] [KUNDEN.NAME]}\r\nEnde");
    ASSERT_EQ(passes.size(), 3);
    for (int page = 0; page < 3; ++page) {
        const QList<QByteArray> lines = passes[page].split('\n');
        EXPECT_EQ(lines[0], "Seite " + QByteArray::number(page + 1) + "\r");
        // the header line, 20 list lines (with empty padding), the end line
        ASSERT_EQ(lines.size(), 22) << page;
        EXPECT_EQ(lines.last(), "Ende");
        for (int i = 0; i < 20; ++i) {
            const int entry = page * 20 + i + 1;
            // the template starts right after the number, so with the blank before [POS3]
            const QByteArray expected = entry <= 45 ? " " + QByteArray::number(entry).leftJustified(3, ' ') + " Name"
                                                          + QByteArray::number(entry - 1) + "\r"
                                                    : QByteArray("\r");
            EXPECT_EQ(lines[1 + i], expected) << "page " << page << " line " << i;
        }
    }
}

TEST_F(ExpandTest, ListWithoutLimitContinuesAfter25000Characters)
{
    std::vector<int> indices;
    source.add(QByteArray(60, 'N'));
    // All 600 entries point to the same record, so only the running position tells them apart.
    for (int i = 0; i < 600; ++i)
        indices.push_back(0);
    writeList(0, indices);
    // No number follows the dot, so length alone divides the list. A line has 5 + 1 + 60
    // characters and a line end, 68 in all; 600 of them come to about 40800, which needs more than
    // one pass.
    const auto passes = expand("{LISTE.[POS5] [KUNDEN.NAME.FIX]}");
    ASSERT_GE(passes.size(), 2);
    int entries = 0;
    for (const QByteArray& p : passes) {
        // The line that crosses the limit is still completed, so a pass may be longer than 25000
        // by up to one line.
        EXPECT_LT(p.size(), 25000 + 70);
        entries += p.split('\n').size();
    }
    EXPECT_EQ(entries, 600);
    // The position must run on from pass to pass: the very last line carries number 600.
    EXPECT_TRUE(passes.last().endsWith(QByteArray("600   ") + QByteArray(60, 'N')));
}

TEST_F(ExpandTest, EmptyOrMissingListFile)
{
    writeList(0, {});
    // An empty list still takes up its three lines, whereas a missing list file makes the whole
    // command vanish and joins the text around it.
    EXPECT_EQ(expand("A{LISTE.3 [KUNDEN.NAME]}B"), QList<QByteArray>{"A\r\n\r\n\r\nB"});
    recorder.passes.clear();
    QFile::remove(env.listFilePath);
    EXPECT_EQ(expand("A{LISTE.3 [KUNDEN.NAME]}B"), QList<QByteArray>{"AB"});
}

TEST_F(ExpandTest, ListEntryOfADeletedOrMissingRecordIsEmpty)
{
    source.add("Meier");
    writeList(0, {0, 99, -1});
    // Entries whose record does not exist keep their line and their position. Text fields are
    // empty there, and the amount shows 0.
    EXPECT_EQ(expand("{LISTE. [POS1]:[KUNDEN.NAME]:[KUNDEN.UMSATZ]}").value(0), " 1:Meier:\r\n 2::0\r\n 3::0");
}

TEST_F(ExpandTest, MissingFormBeepsAndPrintsNothing)
{
    // Calls the expander directly, because expand() would first create the form file.
    FormExpander expander(env, job);
    expander.expandForm(dir.filePath("fehlt.FOR"), 0, FormOutputMode::Printer, recorder);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(recorder.passes.isEmpty());
}

// Message 6 says that the first 32000 bytes are loaded: it appears exactly when the form is longer than that.
TEST_F(ExpandTest, FormsLongerThanTheLimitAreCutWithMessage6)
{
    // Ties the number named in the message to the limit tested below, so that neither can be
    // changed alone.
    EXPECT_TRUE(messageText(Message::TextTooLarge).contains(QStringLiteral("die ersten 32000 Bytes")));
    const struct {
        int size;
        bool reported;
        int used;
    } cases[] = {{30001, false, 30001}, {32000, false, 32000}, {32001, true, 32000}, {33000, true, 32000}};
    for (const auto& c : cases) {
        alerts.clear();
        recorder.passes.clear();
        const auto passes = expand(QByteArray(c.size, 'x'));
        ASSERT_EQ(passes.size(), 1) << c.size;
        EXPECT_EQ(passes[0].size(), c.used) << c.size;
        EXPECT_EQ(alerts.anyShown(), c.reported) << c.size;
        if (c.reported) {
            EXPECT_EQ(alerts.shown()[0].text, messageText(Message::TextTooLarge));
        }
    }
}

TEST_F(ExpandTest, UnclosedBraceShowsMessage15AndKeepsTheRest)
{
    source.add("Meier");
    const auto passes = expand("{KUNDEN.NAME} {KUNDEN.ORT");
    // Commands before the unclosed brace are still filled in, and the text from that brace on is
    // kept literally.
    EXPECT_EQ(passes.value(0), "Meier {KUNDEN.ORT");
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::SerialLetterError));
}

TEST_F(ExpandTest, FileModesWriteTheTextBeforeTheListOnce)
{
    source.add("Meier");
    source.add(ansi("Müller"));
    source.add("Schulz");
    writeList(0, {0, 1, 2});
    const QString form = writeForm("Kopf\r\n{LISTE.2 [KUNDEN.NAME]}\r\nFuss");
    for (const bool oem : {false, true}) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        FileFormSink sink(out, oem);
        FormExpander expander(env, job);
        // The record is -1 here, so the names come from the list alone.
        expander.expandForm(form, -1, oem ? FormOutputMode::OemFile : FormOutputMode::AnsiFile, sink);
        // Three entries at two per pass make two passes. The second repeats "Fuss" but not "Kopf",
        // and its free list line stays empty. In the OEM file "ü" is the byte 0x81.
        const QByteArray expected = "Kopf\r\n Meier\r\n " + (oem ? QByteArray("M\x81ller") : ansi("Müller"))
                                    + "\r\nFuss\r\n Schulz\r\n\r\nFuss\r\n";
        EXPECT_EQ(out.data(), expected) << oem;
    }
}

TEST_F(ExpandTest, AbortStopsFurtherPasses)
{
    struct AbortAfter : PrintMonitor {
        int polls = 0;
        // The fourth question is answered with yes. 30 entries at 5 a page would make six passes,
        // but only one may reach the recorder.
        bool abortRequested() override { return ++polls > 3; }
    } monitor;
    env.monitor = &monitor;
    std::vector<int> indices(30, 0);
    source.add("Meier");
    writeList(0, indices);
    const auto passes = expand("{LISTE.5 [KUNDEN.NAME]}");
    EXPECT_EQ(passes.size(), 1);
    EXPECT_TRUE(job.printAbort);
}

} // namespace
