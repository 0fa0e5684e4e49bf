// The export's compiled expansion against the form expansion in its file modes, which it stands in for: the same
// bytes, the same messages and the same questions to the progress display, for definitions written by hand and for
// many put together at random from the pieces of the form language.
#include "../CaseName.h"
#include "ExchangeTestSupport.h"

#include "exchange/ExportExpansion.h"
#include "print/form/AddressSource.h"
#include "print/job/FormPrinter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <random>

using namespace kardeno;
using namespace kardeno::test;

namespace {

// What the progress display was asked, and "Abbruch" at a chosen question.
struct RecordingProgress : ProgressSink {
    // The entry count handed over with each question. Comparing the lists of two runs checks the
    // number of questions, their order and how far the list had come at each.
    QList<double> asked;
    int cancelAt = -1;
    void open() override {}
    void setTitle(const QString&) override {}
    void advance(double current, double) override { asked.append(current); }
    // advance has already appended the current question, so cancelAt counts from 1; -1 matches no
    // size and never cancels.
    bool cancelRequested() override { return asked.size() == cancelAt; }
    void close() override {}
};

// What one run leaves behind, in a form that both expansions can fill and expectSame can compare
// member by member.
struct Outcome {
    QByteArray bytes;
    QStringList alerts;
    QList<double> asked;
    bool completed = true;
};

struct ExpansionFixture : ExchangeFixture, ::testing::Test {
    // Handed to both sides as the final count of advance. RecordingProgress drops that argument,
    // so the number has no influence on the comparison.
    static constexpr qint64 Listed = 17;

    ExpansionFixture()
    {
        context.settings.sender.setField(SenderRecord::Name1, ansi("Absender GmbH"));
        context.settings.sender.setField(SenderRecord::Bank2, "Bank;2");
        store();
        const QString list = path(QStringLiteral("DruckLst.TMP"));
        // After the leading 0 come good, repeated and blank-padded indexes, an empty line, 99
        // beyond the nine stored addresses, -3, "x" and "2.7". Both expansions have to treat every
        // odd entry alike, whatever that treatment is.
        writeFile(
            list,
            "0\r\n3\r\n0\r\n1\r\n\r\n 2 \r\n4\r\n5\r\n99\r\n-3\r\nx\r\n6\r\n7\r\n8\r\n1\r\n6\r\n2.7\r\n0\r\n7\r\n");
    }

    // Addresses whose values hold braces and brackets, among them values that are their very command, special data
    // in and past the end of its file, a deleted address.
    void store()
    {
        AddressDatabase db(context);
        // Address 1 holds "[KUNDEN.NAME]", the text of the very command that fetches it. An
        // expansion that looks at replaced text again behaves differently here from one that goes
        // straight on, and the comparison brings that out.
        const char* names[] = {"Meier",
                               "[KUNDEN.NAME]",
                               "{KUNDEN.NAME.22{DATUM}",
                               "",
                               "Weiß, \"Ö\"",
                               "{LISTE.[x]}",
                               "Lang Lang Lang Lang Lang Lang Lang Lang Lang Lang Lang Lang",
                               "[POS3]",
                               "Ende"};
        for (int i = 0; i < 9; ++i) {
            // Both buffers are emptied first, because the fields set below do not cover the whole
            // record and the rest would keep the values of the address before.
            db.clearAddress();
            db.clearSpecial(i);
            db.address.setField(AddressRecord::Kundennummer, QByteArray::number(100 + i));
            db.address.setField(AddressRecord::Name, ansi(names[i]));
            db.address.setField(AddressRecord::Firma, i == 7 ? QByteArray("[KUNDEN.FIRMA.21[POS]") : QByteArray("F "));
            db.address.setField(AddressRecord::Ort, i % 2 ? QByteArray("{KUNDEN.ORT}") : QByteArray(" Ort  "));
            if (i == 3)
                db.address.setField(AddressRecord::Kundennummer, AddressRecord::deletedMarkAnsi());
            // Integer division gives 4 / 4 - 1 = 0 and 7 / 4 - 1 = 0, so addresses 4 and 7 link to
            // the same special record. It ends up with what address 7 wrote last: bank
            // "[KUNDEN.BANK]" and Vk -21.
            if (i == 4 || i == 7) {
                db.special.setField(SpecialRecord::Bank, i == 4 ? "Sparkasse" : "[KUNDEN.BANK]");
                db.special.setVk(std::int8_t(-3 * i));
                db.writeSpecial(i / 4 - 1);
                db.address.setSpecialLink(i / 4 - 1);
            }
            // Special record 0 is the only one written here, so link 77 points past the end of
            // that file.
            if (i == 5)
                db.address.setSpecialLink(77);
            db.newSlot = true;
            db.writeAddress(i);
        }
    }

    // Yields the expected outcome: FormExpander runs over the definition in a file mode and writes
    // through a FileFormSink into a buffer. compiled() follows the same steps with
    // ExportExpansion; whatever changes in one has to change in the other, or the comparison loses
    // its meaning.
    Outcome generic(const QByteArray& definition, bool oem, int cancelAt = -1)
    {
        const QString form = path(QStringLiteral("generic.EXP"));
        writeFile(form, definition);
        Outcome outcome;
        // Drops the messages of earlier runs, so that the loop below collects those of this run
        // alone.
        alerts.clear();
        RecordingProgress progress;
        progress.cancelAt = cancelAt;
        // Turns each abort question of the expander into one recorded step. The count comes from
        // the expander's own list progress, which is why the monitor needs a pointer back to it.
        struct Monitor : PrintMonitor {
            RecordingProgress* progress;
            FormExpander* expander = nullptr;
            bool abortRequested() override
            {
                // Advance first, then ask: the question has to be in the list before its size is
                // compared with cancelAt.
                progress->advance(double(expander->listProgress().entries), double(Listed));
                return progress->cancelRequested();
            }
        } monitor;
        monitor.progress = &progress;
        AddressDatabase db(context);
        DatabaseAddressSource source(db);
        PrintJobState job;
        FormExpander expander(formEnvironment(context, source, &monitor, path(QStringLiteral("DruckLst.TMP"))), job);
        // The expander takes the monitor in its constructor and the monitor needs the expander, so
        // this link can be set only now. It must be in place before expandForm, whose abort
        // questions follow the pointer.
        monitor.expander = &expander;
        QBuffer buffer(&outcome.bytes);
        buffer.open(QIODevice::WriteOnly);
        FileFormSink sink(buffer, oem);
        expander.expandForm(form, -1, oem ? FormOutputMode::OemFile : FormOutputMode::AnsiFile, sink);
        // The expander reports an abort through the job state, whereas ExportExpansion::run
        // returns its success directly; the negation brings both to one meaning.
        outcome.completed = !job.printAbort;
        for (const ScriptedAlerts::Shown& shown : alerts.shown())
            outcome.alerts.append(shown.text);
        outcome.asked = progress.asked;
        return outcome;
    }

    Outcome compiled(const QByteArray& definition, bool oem, int cancelAt = -1)
    {
        const QString form = path(QStringLiteral("compiled.EXP"));
        writeFile(form, definition);
        Outcome outcome;
        alerts.clear();
        RecordingProgress progress;
        progress.cancelAt = cancelAt;
        AddressDatabase db(context);
        // ExportExpansion works on the database object itself, without a DatabaseAddressSource in
        // between, so both files are opened here before the run.
        db.openMainFile();
        db.openSpecialFile();
        ExportExpansion::Services services;
        // Does the same two calls in the same order as the Monitor in generic(), with the entry
        // count passed in. progress is captured by reference and outlives the run.
        services.abortRequested = [&progress](qint64 entries) {
            progress.advance(double(entries), double(Listed));
            return progress.cancelRequested();
        };
        ExportExpansion expansion(db, services);
        QBuffer buffer(&outcome.bytes);
        buffer.open(QIODevice::WriteOnly);
        outcome.completed = expansion.run(form, path(QStringLiteral("DruckLst.TMP")), oem, buffer);
        for (const ScriptedAlerts::Shown& shown : alerts.shown())
            outcome.alerts.append(shown.text);
        outcome.asked = progress.asked;
        return outcome;
    }

    // Both runs use the same stored addresses and the same print list. The checks are EXPECTs, so
    // one call can report differing bytes, messages and questions together, each with the
    // definition that caused them.
    void expectSame(const QByteArray& definition, bool oem, int cancelAt = -1)
    {
        const Outcome expected = generic(definition, oem, cancelAt);
        const Outcome actual = compiled(definition, oem, cancelAt);
        EXPECT_EQ(actual.bytes.toStdString(), expected.bytes.toStdString()) << definition.toStdString();
        EXPECT_EQ(actual.alerts, expected.alerts) << definition.toStdString();
        EXPECT_EQ(actual.asked, expected.asked) << definition.toStdString();
        EXPECT_EQ(actual.completed, expected.completed) << definition.toStdString();
    }
};

struct DefinitionCase {
    const char* name;
    const char* text;
};

// Found by GoogleTest through the argument's namespace; a failing case is then printed by name and
// not as the raw bytes of the struct.
void PrintTo(const DefinitionCase& c, std::ostream* out)
{
    *out << c.name;
}

class CompiledExport : public ExpansionFixture, public ::testing::WithParamInterface<DefinitionCase> {};

TEST_P(CompiledExport, WritesWhatTheFormExpansionWrites)
{
    for (const bool oem : {false, true})
        expectSame(GetParam().text, oem);
}

// Beside ordinary definitions stand the borders: no command, an empty file, a line count of 0, two
// lists in one definition, braces left open or nested, and commands whose stored values read like
// commands themselves.
INSTANTIATE_TEST_SUITE_P(
    Definitions, CompiledExport,
    ::testing::Values(
        DefinitionCase{"NoCommand", "nur Text\r\n"}, DefinitionCase{"Empty", ""},
        DefinitionCase{"FieldsOutsideTheList",
                       "{KUNDEN.NUMMER} {kunden.kontakt.fix} {DATUM}/{SEITE} {FIRMA.BANK2.CSV}"},
        DefinitionCase{"ListOnly", "{LISTE.[KUNDEN.NAME]}"},
        DefinitionCase{"ListWithLinesPerPass",
                       "A\r\n{LISTE.4 [POS2] [KUNDEN.NAME.CSV];[KUNDEN.BANK]}\r\nZ {SEITE}\r\n"},
        DefinitionCase{"TwoListsInAPass", "{LISTE.3 a[POS]}-{LISTE.2 b[KUNDEN.VK]}|{KUNDEN.NAME}\r\n"},
        DefinitionCase{"ListLinesOfZero", "{LISTE.0 [KUNDEN.ORT.0]}"},
        DefinitionCase{"UnknownAndPageCommands",
                       "{XYZ}{SCHRIFT.FETT}{LINIE:1,2,3,4}{{KUNDEN.NAME}}{KUNDEN.NAME.5{DATUM}"},
        DefinitionCase{"Unclosed", "{LISTE.5 [KUNDEN.NAME]}\r\nRest {offen"},
        DefinitionCase{"UnclosedField", "{LISTE.2 [KUNDEN.NAME] [offen}"},
        DefinitionCase{"BracesInTheTemplate", "{LISTE.2 {x [KUNDEN.NAME] }"},
        DefinitionCase{"ValueThatIsItsCommand", "{LISTE.3 [KUNDEN.FIRMA.21[POS]|[KUNDEN.NAME]|[KUNDEN.BANK]}"},
        DefinitionCase{"OuterValueThatIsItsCommand", "{LISTE.3 [KUNDEN.NAME]}{KUNDEN.NAME.22{DATUM}}"},
        DefinitionCase{"ZeroByteBeforeTheEnd", "vor\0nach {LISTE.2 [KUNDEN.NAME]}"},
        DefinitionCase{"LongLines", "{LISTE.[KUNDEN.NAME.150][KUNDEN.NAME.150][KUNDEN.NAME.150][KUNDEN.NAME.150]"
                                    "[KUNDEN.NAME.150][KUNDEN.NAME.150][KUNDEN.NAME.150][KUNDEN.NAME.150]"
                                    "[KUNDEN.NAME.150][KUNDEN.NAME.150][KUNDEN.NAME.150][KUNDEN.NAME.150]"
                                    "[KUNDEN.NAME.150][KUNDEN.NAME.150][KUNDEN.NAME.150][KUNDEN.NAME.150]}\r\n"}),
    CaseName());

// "Abbruch" at every question the progress display is asked: the same bytes up to there, and the export ends
// the same way.
TEST_F(ExpansionFixture, CancelAtEveryQuestionEndsAsTheFormExpansionEnds)
{
    const QByteArray definition =
        "A {KUNDEN.NAME}\r\n{LISTE.3 [POS] [KUNDEN.NAME]}\r\nB {XYZ}\r\n{LISTE.2 [KUNDEN.ORT]}\r\n";
    // A run without cancelling counts the questions. The bound of 20 keeps the loop from passing
    // with next to nothing tested, should the questions become few.
    const int questions = int(generic(definition, false).asked.size());
    ASSERT_GT(questions, 20);
    // Starts at 1 because cancelAt counts from 1, and includes the last question, where the whole
    // list is nearly or fully written.
    for (int cancelAt = 1; cancelAt <= questions; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        expectSame(definition, false, cancelAt);
    }
}

// Definitions put together from the pieces of the form language at random, unbalanced braces and brackets
// included.
TEST_F(ExpansionFixture, RandomDefinitionsFromThePiecesOfTheFormLanguage)
{
    // Besides complete commands there are openings such as "{LISTE.2 " and lone braces, so a later
    // piece may close what an earlier one opened. The bytes \xe4\xf6 stand outside ASCII and
    // matter for the OEM rounds.
    const std::vector<QByteArray> outer = {"Text ",
                                           "\r\n",
                                           "{",
                                           "}",
                                           "{KUNDEN.NAME}",
                                           "{kunden.ort.fix}",
                                           "{KUNDEN.NAME.7}",
                                           "{KUNDEN.BANK.KOM}",
                                           "{KUNDEN.VK}",
                                           "{FIRMA.NAME1.CSV}",
                                           "{FIRMA.BANK2}",
                                           "{DATUM}",
                                           "{SEITE}",
                                           "{XYZ}",
                                           "{KUNDEN.NAME.22{DATUM}",
                                           "{LISTE.",
                                           "{LISTE.2 ",
                                           "{liste.3",
                                           "[",
                                           "]",
                                           "{SCHRIFT.FETT}",
                                           "\xe4\xf6",
                                           "{KUNDEN.NAME.-3.5}"};
    const std::vector<QByteArray> inner = {"[KUNDEN.NAME]",
                                           "[KUNDEN.ORT.CSV]",
                                           "[POS3]",
                                           "[pos]",
                                           "[POS.x]",
                                           "[KUNDEN.FIRMA.21[POS]",
                                           "[XYZ]",
                                           "[",
                                           "]",
                                           ";",
                                           " ",
                                           "[KUNDEN.RABATT.4]",
                                           "[KUNDEN.BANK]",
                                           "[DATUM]",
                                           "{",
                                           "[KUNDEN.NUMMER.FIX]",
                                           "\xdf"};
    // The fixed seed gives the same 300 definitions in every run, so a failure can be repeated.
    // The standard fixes the numbers of mt19937, while those of its distributions may differ
    // between libraries; the plain % avoids that.
    std::mt19937 random(4711);
    for (int round = 0; round < 300; ++round) {
        QByteArray definition;
        // 1 to 12 pieces, so a definition is never without one.
        const int pieces = int(random() % 12) + 1;
        for (int i = 0; i < pieces; ++i) {
            const QByteArray& piece = outer[random() % outer.size()];
            definition += piece;
            // Upper case first, so that "{liste.3" counts as a list opening too. Such a piece is
            // followed by 0 to 5 inner ones.
            if (piece.toUpper().startsWith("{LISTE.")) {
                const int fields = int(random() % 6);
                for (int f = 0; f < fields; ++f)
                    definition += inner[random() % inner.size()];
                // Leaves about one list in four open; it then runs on into the following pieces,
                // until some "}" among them closes it.
                if (random() % 4 != 0)
                    definition += '}';
            }
        }
        SCOPED_TRACE(definition.toStdString());
        expectSame(definition, round % 2 == 1);
        // Ends at the first definition that differs, so that the log shows that one and not
        // hundreds of follow-up failures.
        if (HasFailure())
            return;
    }
}

} // namespace
