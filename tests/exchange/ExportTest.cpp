// The export: the address window's selection, the run with its work files, and the four delivered definitions read
// back by the import, by Python's csv module and by column.
#include "ExchangeTestSupport.h"

#include "app/MenuTables.h"
#include "exchange/ExportList.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace kardeno;
using namespace kardeno::test;

namespace {

// KARDENO_SOURCE_DIR is a string literal set by the build and joined with the next one, so the
// tests read the definitions in the forms directory of the source tree and not copies.
QString definition(const char* name)
{
    return QStringLiteral(KARDENO_SOURCE_DIR "/forms/") + QLatin1String(name);
}

// Texts as written in this source, in UTF-8; store() turns name and town into Windows-1252. A null
// name marks a slot to be left free.
struct Person {
    const char* number;
    const char* name;
    const char* ort;
};

struct ExportFixture : ExchangeFixture, ::testing::Test {
    // The list files are derived from context.state, so with tempDir set to the test directory
    // they land there and vanish with it.
    ExportFixture() { context.state.tempDir = dir.path(); }

    // Stores the addresses at 0, 1, ...; a null name leaves a free slot.
    void store(const QList<Person>& people)
    {
        AddressDatabase db(context);
        // The position in people is the record index. That is why a free slot is still written,
        // with the deleted mark as its number: leaving it out would move the addresses after it.
        for (int i = 0; i < people.size(); ++i) {
            db.clearAddress();
            if (people[i].name) {
                db.address.setField(AddressRecord::Kundennummer, people[i].number);
                db.address.setField(AddressRecord::Name, ansi(people[i].name));
                db.address.setField(AddressRecord::Ort, ansi(people[i].ort));
            } else {
                db.address.setField(AddressRecord::Kundennummer, AddressRecord::deletedMarkAnsi());
            }
            db.newSlot = true;
            db.writeAddress(i);
        }
    }

    // What "E&xportieren" chooses with the form holding number in Kundennummer and ort in Ort.
    std::vector<std::int32_t> choose(const char* number, const char* ort, std::int32_t current)
    {
        // The record buffer plays the address window's form. It is cleared first, since
        // exportSelection takes its keywords and search terms from whatever the buffer holds.
        AddressDatabase db(context);
        db.clearAddress();
        db.address.setField(AddressRecord::Kundennummer, number);
        db.address.setField(AddressRecord::Ort, ansi(ort));
        return exportSelection(db, current);
    }
};

// Index 3 is the free slot. Four towns begin with "fulda" in differing case, at 0, 2, 5 and 7,
// with "Fuldatal" at 5 among them; the numbers "1", "12" and "123" tell an exact match from a
// search by beginning.
const QList<Person> EightPeople = {{"1", "Meier", "Fulda"},   {"2", "Schulz", "Kassel"}, {"12", "Weiß", "fulda"},
                                   {nullptr, nullptr, nullptr}, {"123", "Groß", "Köln"},  {"6", "Ohm", "Fuldatal"},
                                   {"7", "Lang", "Bonn"},       {"8", "Kurz", "FULDA"}};

// current is the index of the address shown in the window, from which "AB" and "VON" start; the
// keywordless searches expect hits from the whole database.
struct SelectionCase {
    const char* name;
    const char* number;
    const char* ort;
    std::int32_t current;
    std::vector<std::int32_t> chosen;
};

class ExportSelection : public ExportFixture, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(ExportSelection, RangeKeywordsAndSearchTerms)
{
    store(EightPeople);
    const SelectionCase& c = GetParam();
    EXPECT_EQ(choose(c.number, c.ort, c.current), c.chosen);
}

// "ALLE" includes the free slot 3. "VON" with "fulda" from address 1 leaves out the hit at 0 and
// gives 2, 5 and 7. Number "1" belongs to Fulda, so together with "Kassel" it finds nothing: the
// terms must all fit the same address.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportSelection,
    ::testing::Values(SelectionCase{"AlleTakesEverySlot", "ALLE", "", 4, {0, 1, 2, 3, 4, 5, 6, 7}},
                      SelectionCase{"AlleInLowerCaseWithBlanks", " alle ", "", 0, {0, 1, 2, 3, 4, 5, 6, 7}},
                      SelectionCase{"AbFromTheShownAddress", "AB", "", 5, {5, 6, 7}},
                      SelectionCase{"AbIgnoresOtherTerms", "ab", "Köln", 5, {5, 6, 7}},
                      SelectionCase{"VonWithTownFromTheShownAddress", "VON", "fulda", 1, {2, 5, 7}},
                      SelectionCase{"VonWithoutTermsChoosesNothing", "VON", "", 0, {}},
                      SelectionCase{"EmptyFormChoosesNothing", "", "", 0, {}},
                      SelectionCase{"TownSearchOverTheWholeDatabase", "", "Fulda", 6, {0, 2, 5, 7}},
                      SelectionCase{"NumberIsExact", "12", "", 0, {2}},
                      SelectionCase{"NumberAndTown", "1", "Kassel", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers the export's windows: the address window "types" its form into the database buffer and presses
// "E&xportieren" through the hooks that the export installs, or is closed without a choice.
struct ScriptedExportDialogs : ExportDialogs {
    AppContext& context;
    const char* number = nullptr; // nullptr: the window is closed without a choice
    QString saveAs;
    QStringList answers; // what the save dialog answers first, one after the other; then saveAs
    int saveDialogs = 0;
    ExportFormatInfo seenFormat;

    explicit ScriptedExportDialogs(AppContext& c) : context(c) {}

    void chooseAddresses(const QString& listPath) override
    {
        // Returning without a word leaves the export list as runExport prepared it, which is how a
        // window closed without a choice looks to the run.
        if (!number)
            return;
        // The hooks exist as long as this object does, so it has to live until writeExportList has
        // been called through them.
        ScopedExportHooks hooks(listPath);
        AddressDatabase db(context);
        db.clearAddress();
        db.address.setField(AddressRecord::Kundennummer, number);
        // Address 0 is the shown one, so with number "AB" the choice is the whole database.
        addressPrintHooks()->writeExportList(db, 0);
    }
    QString chooseExportFile(const ExportFormatInfo& format) override
    {
        ++saveDialogs;
        seenFormat = format;
        // Refused files go into answers, the one meant to be accepted into saveAs, since saveAs is
        // returned for every further question.
        return answers.isEmpty() ? saveAs : answers.takeFirst();
    }
};

TEST_F(ExportFixture, NothingChosenEndsBeforeTheSaveDialog)
{
    store(EightPeople);
    ScriptedExportDialogs dialogs(context);
    const ExportResult result = runExport(context, 0, FormOutputMode::AnsiFile, dialogs, progress);
    EXPECT_EQ(result.outcome, ExportResult::Outcome::NothingChosen);
    EXPECT_EQ(dialogs.saveDialogs, 0);
    // With nothing chosen the export list holds its first line alone and no index after it.
    EXPECT_EQ(fileBytes(exportListPath(context.state)), "0\r\n");

    // Here the window does write a list, but "VON" without a search term finds no address. The run
    // must end in the same way as after a closed window.
    dialogs.number = "VON"; // a choice that finds nothing
    EXPECT_EQ(runExport(context, 0, FormOutputMode::AnsiFile, dialogs, progress).outcome,
              ExportResult::Outcome::NothingChosen);
    EXPECT_EQ(dialogs.saveDialogs, 0);
}

TEST_F(ExportFixture, ChosenIndexesReachThePrintListAndTheFile)
{
    store(EightPeople);
    ScriptedExportDialogs dialogs(context);
    dialogs.number = "AB";
    dialogs.saveAs = path(QStringLiteral("out.TXT"));
    // Format 3 takes the path of its definition from this setting. The definition has text before
    // the list and a position field, so that the order and numbering of the lines can be checked.
    context.settings.settingTexts[SettingText::CommaExport] = toAnsi(writeAnsi(QStringLiteral("mine.EXP"),
                                                         QStringLiteral("Kopf\r\n{LISTE.[POS2]:[KUNDEN.NAME]}")));
    progress.cancelAtStep = -1;
    const ExportResult result = runExport(context, 3, FormOutputMode::AnsiFile, dialogs, progress);
    EXPECT_EQ(result.outcome, ExportResult::Outcome::Written);
    // The free slot counts as an address too: "AB" from 0 takes in indexes 0 to 7.
    EXPECT_EQ(result.addresses, 8);
    EXPECT_EQ(dialogs.seenFormat.extension, QStringLiteral("TXT"));
    // The first line is a leading 0 and no index; the 0 after it is the first address.
    EXPECT_EQ(fileBytes(printListPath(context.state)), "0\r\n0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    // [POS2] counts from 1 and is filled up to two characters, hence "1 :". The free slot at index
    // 3 keeps its position 4 and gives a line with an empty name, so the numbers after it do not
    // move up.
    EXPECT_EQ(fileBytes(dialogs.saveAs),
              ansi("Kopf\r\n1 :Meier\r\n2 :Schulz\r\n3 :Weiß\r\n4 :\r\n5 :Groß\r\n6 :Ohm\r\n7 :Lang\r\n8 :Kurz\r\n"));
    // At least one step per address. The exact number is left open, because the run also asks
    // outside the list lines.
    EXPECT_GE(progress.steps, 8);
    // However often the progress window was opened, it has to be closed as often.
    EXPECT_EQ(progress.closed, progress.opened);
}

TEST_F(ExportFixture, FormatIndexPicksItsSettingAndOemModeConvertsUmlauts)
{
    store(EightPeople);
    ScriptedExportDialogs dialogs(context);
    dialogs.number = "12";
    dialogs.saveAs = path(QStringLiteral("out.TXT"));
    for (int format = 0; format < ExportFormatCount; ++format) {
        // Each definition writes its own format number, so the exported file itself tells which
        // setting the run picked.
        const QString text = QStringLiteral("Definition %1: {LISTE.[KUNDEN.NAME]}").arg(format);
        context.settings.settingTexts[std::size_t(50 + format)] =
            toAnsi(writeAnsi(QStringLiteral("def%1.EXP").arg(format), text));
    }
    // Format 2 leads to setting 50 + 2 = 52, whose definition writes "Definition 2: ".
    runExport(context, 2, FormOutputMode::AnsiFile, dialogs, progress);
    EXPECT_EQ(fileBytes(dialogs.saveAs), ansi("Definition 2: Weiß\r\n")) << "\"eigene Definition\" is setting 52";
    runExport(context, 3, FormOutputMode::OemFile, dialogs, progress);
    EXPECT_EQ(fileBytes(dialogs.saveAs), ansiToOemText(ansi("Definition 3: Weiß\r\n")));
    // "Definition 3: " takes up the bytes 0 to 13 and "Wei" 14 to 16, so ß stands at 17. The fixed
    // byte checks the conversion independently of ansiToOemText, which the line above uses on the
    // expected side.
    EXPECT_EQ(fileBytes(dialogs.saveAs).at(17), '\xE1') << "ß in code page 850";
}

TEST_F(ExportFixture, CancelledSaveDialogWritesNoFileButThePrintList)
{
    store(EightPeople);
    ScriptedExportDialogs dialogs(context);
    dialogs.number = "ALLE";
    EXPECT_EQ(runExport(context, 0, FormOutputMode::AnsiFile, dialogs, progress).outcome,
              ExportResult::Outcome::NoFileChosen);
    EXPECT_EQ(dialogs.saveDialogs, 1);
    // The print list is written before the save dialog is shown, so it is complete although no
    // file was chosen; the progress window opens only after the dialog.
    EXPECT_EQ(readListIndexes(printListPath(context.state)).size(), 8u);
    EXPECT_EQ(progress.opened, 0);
}

TEST_F(ExportFixture, CancelInTheProgressWindowKeepsWhatWasWritten)
{
    store(EightPeople);
    ScriptedExportDialogs dialogs(context);
    dialogs.number = "ALLE";
    dialogs.saveAs = path(QStringLiteral("out.TXT"));
    context.settings.settingTexts[SettingText::WordExport] = toAnsi(writeAnsi(QStringLiteral("d.EXP"), QStringLiteral("{LISTE.[KUNDEN.NUMMER]}")));
    progress.cancelAtStep = 4; // asked before the list command and before each address
    const ExportResult result = runExport(context, 0, FormOutputMode::AnsiFile, dialogs, progress);
    // Cancelling does not undo anything: the run reports it in its result and the file stays as
    // far as it was written.
    EXPECT_TRUE(result.cancelled);
    const QByteArray written = fileBytes(dialogs.saveAs);
    // Step 1 belongs to the list command, steps 2 and 3 to the addresses 0 and 1. Step 4 cancels
    // before address 2, so the lines "1" and "2" are there and "12" is not.
    EXPECT_EQ(written, "1\r\n2\r\n");
}

// A file the program reads is no export file: the save dialog is shown again after the refusal, and nothing of the
// file is overwritten.
TEST_F(ExportFixture, AFileTheProgramReadsIsRefusedAndTheSaveDialogAsksAgain)
{
    store(EightPeople);
    const QString definitionPath = writeAnsi(QStringLiteral("d.EXP"), QStringLiteral("{LISTE.[KUNDEN.NUMMER]}"));
    context.settings.settingTexts[SettingText::WordExport] = toAnsi(definitionPath);
    const QString database = context.state.databasePath;
    const QByteArray records = fileBytes(database);
    // A second name for the database file. A check that compared path texts alone would let it
    // through, and the export would then write over the addresses.
    ASSERT_TRUE(QFile::link(database, path(QStringLiteral("Verweis.TXT"))));
    ScriptedExportDialogs dialogs(context);
    dialogs.number = "ALLE";
    // Three refused answers in turn: the database, its link and the definition. The fourth dialog
    // falls back to saveAs, which gives the four calls expected below.
    dialogs.answers = {database, path(QStringLiteral("Verweis.TXT")), definitionPath};
    dialogs.saveAs = path(QStringLiteral("out.TXT"));

    const ExportResult result = runExport(context, 0, FormOutputMode::AnsiFile, dialogs, progress);
    EXPECT_EQ(result.outcome, ExportResult::Outcome::Written);
    EXPECT_EQ(dialogs.saveDialogs, 4);
    const QStringList refused{QStringLiteral("Adressendatei: ") + database,
                              QStringLiteral("Adressendatei: ") + path(QStringLiteral("Verweis.TXT")),
                              QStringLiteral("Exportdefinition: ") + definitionPath};
    ASSERT_EQ(alerts.shown().size(), refused.size());
    for (int i = 0; i < refused.size(); ++i) {
        // The message names the path as it was chosen: for the link it shows Verweis.TXT and not
        // the file behind it.
        EXPECT_EQ(alerts.shown()[i].text, messageText(Message::OutputIsInput, {0, refused[i], false}));
        EXPECT_EQ(alerts.shown()[i].buttons, buttonSetCaptions(ButtonSet::Ok));
    }
    // The bytes read before the run are compared with those after it, so a file emptied or changed
    // before its refusal would show up.
    EXPECT_EQ(fileBytes(database), records);
    EXPECT_EQ(fileBytes(definitionPath), "{LISTE.[KUNDEN.NUMMER]}");
    EXPECT_TRUE(fileBytes(dialogs.saveAs).startsWith("1\r\n2\r\n12\r\n")) << fileBytes(dialogs.saveAs).constData();
}

TEST_F(ExportFixture, ListOfTwentyPerPassWritesTheTextBeforeOnce)
{
    QList<Person> people;
    // The addresses are all alike, as the lines are told apart by their position only.
    for (int i = 0; i < 45; ++i)
        people.append({"1", "Name", "Ort"});
    store(people);
    std::vector<std::int32_t> all(45);
    for (int i = 0; i < 45; ++i)
        all[std::size_t(i)] = i;
    // Writes the print list directly and calls writeExportFile below, without the windows and the
    // file check of runExport.
    writePrintList(printListPath(context.state), all);
    const QString def = writeAnsi(QStringLiteral("l.EXP"), QStringLiteral("Anfang\r\n{LISTE.20[POS2]}"));
    AddressDatabase db(context);
    writeExportFile(db, def, printListPath(context.state), 45, path(QStringLiteral("o.TXT")), FormOutputMode::AnsiFile,
                    progress);
    const QList<QByteArray> lines = fileBytes(path(QStringLiteral("o.TXT"))).split('\n');
    // 45 addresses at 20 per pass take three passes of 20, 20 and 5, yet the text before the list
    // may appear once only. Splitting at \n leaves the \r on each line, so the expected texts
    // carry it too.
    EXPECT_EQ(lines.count("Anfang\r"), 1);
    // Positions run on across the passes and do not begin again at 1. count compares whole lines,
    // so "1 \r" is not found within "11\r".
    for (int i = 1; i <= 45; ++i)
        EXPECT_EQ(lines.count(QByteArray::number(i).leftJustified(2, ' ') + '\r'), 1) << i;
}

// ---- the delivered definitions ----

struct DefinitionFixture : ExportFixture {
    // Two full addresses with special data, one of them with separators and quotes inside its values.
    void storeFull()
    {
        AddressDatabase db(context);
        for (int i = 0; i < 2; ++i) {
            db.clearAddress();
            // Converts to Windows-1252 on the way in, so the values below can be written as they
            // read.
            const auto set = [&](AddressRecord::Field f, const char* text) { db.address.setField(f, ansi(text)); };
            set(AddressRecord::Kundennummer, i == 0 ? "1001" : "1002");
            set(AddressRecord::Anrede, i == 0 ? "Herrn" : "Firma");
            set(AddressRecord::Kennung, "K");
            set(AddressRecord::Firma, i == 0 ? "" : "Groß & Söhne, \"Die Bäcker\"");
            set(AddressRecord::Name, i == 0 ? "Müller" : "Weiß; Schwarz");
            set(AddressRecord::Vorname, "Jörg");
            set(AddressRecord::Strasse, "Hauptstraße 1");
            set(AddressRecord::Plz, "36037");
            set(AddressRecord::Ort, "Fulda");
            set(AddressRecord::Telefon, "0661 12345");
            set(AddressRecord::Telefax, "0661 12346");
            set(AddressRecord::Bemerkung1, "erste Bemerkung");
            set(AddressRecord::Bemerkung2, "zweite");
            set(AddressRecord::Kontakt, "01.02.2024");
            set(AddressRecord::Umsatz, "1234,50");
            // The special record gets the same index as its address. It is written first, and its
            // link is set before writeAddress, because the link is part of the address record and
            // would otherwise not be stored.
            db.clearSpecial(i);
            db.special.setVk(2);
            db.special.setRabatt(15);
            db.special.setField(SpecialRecord::Zusatz1, "Z1");
            db.special.setField(SpecialRecord::Zusatz2, ansi("Zusatz zwei"));
            db.special.setField(SpecialRecord::Zusatz3, "Z3");
            db.special.setField(SpecialRecord::Zusatz4, "EG-4711");
            db.special.setField(SpecialRecord::Bank, ansi("Sparkasse Fulda"));
            db.special.setField(SpecialRecord::Bankleitzahl, "53050180");
            db.special.setField(SpecialRecord::Kontonummer, "99887766");
            db.writeSpecial(i);
            db.address.setSpecialLink(i);
            db.newSlot = true;
            db.writeAddress(i);
        }
    }

    // Two more: every field filled to its room with separators, quotes and umlauts (a line far beyond 261
    // characters in merge data), and remarks holding line breaks.
    void storeHardCases()
    {
        // Writes to the indexes 2 and 3, so storeFull() has to come first and fill 0 and 1.
        AddressDatabase db(context);
        const QByteArray pattern = ansi("Müller; \"Bau\", Söhne & Co. KG; ");
        // Repeats the pattern until room bytes remain after the first shift bytes, then cuts out
        // exactly room bytes. The target number serves as shift: target 1 begins with "üller;",
        // target 2 with "ller;". The 31-byte pattern is longer than the highest shift of 24, so
        // each field starts at another place and exchanged fields would be noticed.
        const auto filled = [&](int room, int shift) {
            QByteArray text;
            while (text.size() < room + shift)
                text += pattern;
            return text.mid(shift, room);
        };
        for (int i = 2; i < 4; ++i) {
            db.clearAddress();
            db.clearSpecial(i);
            if (i == 2) {
                // Starts at 1, since target 0 is "nicht importieren". Going through the targets
                // reaches every text field the import can fill; Vk and Rabatt are numbers, match
                // neither branch and are set after the loop.
                for (int target = 1; target < ImportTarget::Count; ++target) {
                    const TargetDestination d = targetDestination(target);
                    if (d.kind == TargetDestination::Kind::Main)
                        db.address.setField(AddressRecord::Field(d.field),
                                            filled(AddressRecord::Slots[std::size_t(d.field)].size - 1, target));
                    else if (d.kind == TargetDestination::Kind::Special)
                        db.special.setField(SpecialRecord::Field(d.field),
                                            filled(SpecialRecord::Slots[std::size_t(d.field)].size - 1, target));
                }
                db.special.setVk(3);
                db.special.setRabatt(99);
            } else {
                db.address.setField(AddressRecord::Kundennummer, "1004");
                db.address.setField(AddressRecord::Name, ansi("Umbruch"));
                db.address.setField(AddressRecord::Bemerkung1, ansi("erste Zeile\r\nzweite; Zeile"));
                // Nothing but quotes and line breaks, with an empty line between. A reader that
                // ends a record at any line end, or a writer that does not mark quotes inside a
                // value, loses this one.
                db.address.setField(AddressRecord::Bemerkung2, ansi("\"\r\n\r\n\""));
                // A lone \n, unlike the \r\n in the remarks, so both kinds of line break have to
                // survive the way out and back.
                db.special.setField(SpecialRecord::Bank, ansi("Bank\nmit Zeilenvorschub"));
            }
            db.writeSpecial(i);
            db.address.setSpecialLink(i);
            db.newSlot = true;
            db.writeAddress(i);
        }
    }

    QByteArray exportWith(const char* name, FormOutputMode mode = FormOutputMode::AnsiFile,
                          const std::vector<std::int32_t>& indexes = {0, 1})
    {
        // writeExportFile takes its addresses from this list, so it is written anew for each call.
        // The output always goes to export.out, which callers may read again by that name until
        // the next call replaces it.
        writePrintList(printListPath(context.state), indexes);
        AddressDatabase db(context);
        const QString out = path(QStringLiteral("export.out"));
        writeExportFile(db, definition(name), printListPath(context.state), qint64(indexes.size()), out, mode,
                        progress);
        return fileBytes(out);
    }

    // The 24 values an import target list receives, read from an address of the database.
    QList<QByteArray> targetValues(std::int32_t index)
    {
        AddressDatabase db(context);
        // The address must be read first, because its link says which special record belongs to
        // it.
        db.readAddress(index);
        db.readSpecial(db.address.specialLink());
        QList<QByteArray> values;
        // Values are added in the order of the targets, so target n stands at position n - 1. The
        // tests rely on this when they compare with the header's names and with a second address.
        for (int target = 1; target < ImportTarget::Count; ++target) {
            const TargetDestination d = targetDestination(target);
            switch (d.kind) {
            case TargetDestination::Kind::Main:
                values << db.address.trimmed(AddressRecord::Field(d.field));
                break;
            case TargetDestination::Kind::Special:
                values << db.special.field(SpecialRecord::Field(d.field)).trimmed();
                break;
            case TargetDestination::Kind::Vk:
                // Numbers become decimal text, the form in which they stand in an exported file.
                values << QByteArray::number(db.special.vk());
                break;
            case TargetDestination::Kind::Rabatt:
                values << QByteArray::number(db.special.rabatt());
                break;
            case TargetDestination::Kind::None:
                break;
            }
        }
        return values;
    }
};

// The separator and the mode have to fit the definition: Ku_ASCK.EXP is read with ',' while the
// others use ';'. fields also limits the comparison, so 23 leaves the last column out.
struct RoundTripCase {
    const char* name;
    const char* definition;
    ImportFormat format;
    char separator; // of the word-processor import
    FormOutputMode mode;
    int fields; // the fields the header declares to the import
};

void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefinitionRoundTrip : public DefinitionFixture, public ::testing::WithParamInterface<RoundTripCase> {};

// Exported and imported again, every address comes back with the values it had: values holding the separator,
// quotes or line breaks, and lines of any length up to the import's bound.
TEST_P(DefinitionRoundTrip, OwnImportReadsTheExportBack)
{
    const RoundTripCase& c = GetParam();
    storeFull();
    // Has to follow storeFull(), whose two addresses take the indexes before these.
    storeHardCases();
    const QByteArray exported = exportWith(c.definition, c.mode, {0, 1, 2, 3});
    ScriptedImportDialogs dialogs;
    dialogs.file = path(QStringLiteral("export.out"));
    dialogs.separator = c.separator;
    dialogs.assign = [&](FieldAssignment& assignment) {
        // An ASSERT in a lambda leaves the lambda only. With a wrong field count the import still
        // goes on, without any targets from here, and the test fails at the checks after it.
        ASSERT_EQ(int(assignment.fields().size()), c.fields);
        for (int i = 0; i < c.fields; ++i)
            assignment.setTarget(i, i + 1); // the header names the fields in the order of the address-field list
    };
    // The import has to be told the character set of the export, or the umlauts of the OEM case
    // would come back changed.
    const ImportResult result = import(c.format, dialogs, c.mode == FormOutputMode::OemFile);
    EXPECT_FALSE(alerts.anyShown());
    // Stops the test here on a wrong count, because the loop at the end reads addresses 4 to 7 and
    // needs them to be there.
    ASSERT_EQ(result.stored, 4) << exported.constData();
    // Four addresses existed and four were added. A line broken up by its length or by a line
    // break inside a value would have made more.
    EXPECT_EQ(recordCount(), 8) << "no junk records from long lines";
    // The first name is expected back with eleven characters, without the last letter of
    // "Kundennummer".
    EXPECT_EQ(dialogs.seenNames.first(), "Kundennumme");
    // Position 6 becomes target 7, the row of "Straße" in the assignment window's list.
    EXPECT_EQ(dialogs.seenNames[6], ansi("Straße"));
    // The imported copies follow the originals, so address i is compared with 4 + i.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(targetValues(4 + i).mid(0, c.fields), targetValues(i).mid(0, c.fields)) << "address " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, DefinitionRoundTrip,
    ::testing::Values(RoundTripCase{"Word", "Ku_WORD.EXP", ImportFormat::Word, ';', FormOutputMode::AnsiFile, 24},
                      RoundTripCase{"WordOem", "Ku_WORD.EXP", ImportFormat::Word, ';', FormOutputMode::OemFile, 24},
                      RoundTripCase{"AmiPro", "Ku_AMI.EXP", ImportFormat::AmiPro, ';', FormOutputMode::AnsiFile, 24},
                      // Comma-separated text ends its lines without a separator, so the merge import, whose fields
                      // each end with one, reads all but the last column.
                      RoundTripCase{"CommaSeparatedAsMergeData", "Ku_ASCK.EXP", ImportFormat::Word, ',',
                                    FormOutputMode::AnsiFile, 23}),
    [](const auto& info) { return std::string(info.param.name); });

// The long lines of the round trip: a filled address of the word-processor export is far beyond 261 characters.
TEST_F(DefinitionFixture, FilledAddressMakesALongMergeLine)
{
    storeFull();
    storeHardCases();
    const QList<QByteArray> lines = exportWith("Ku_WORD.EXP", FormOutputMode::AnsiFile, {2}).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_GT(lines[1].size(), 2 * 261);
    // An even number of quotes means that every quoted value is closed within its line; quotes
    // inside values count in pairs as well.
    EXPECT_EQ(lines[1].count('"') % 2, 0);
}

TEST_F(DefinitionFixture, CommaSeparatedValuesReadByPythonsCsvModule)
{
    storeFull();
    const QByteArray exported = exportWith("Ku_ASCK.EXP");
    const QString file = path(QStringLiteral("export.out"));
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes Python write UTF-8 whatever the locale of the test machine is; the output is read as
    // UTF-8 below.
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(environment);
    // The file is opened as cp1252, matching AnsiFile, and with newline='' so that the csv module
    // sees the line ends as written. json.dumps then gives all rows as one line that can be
    // compared.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], encoding='cp1252', newline='')))\n"
                                 "print(json.dumps(rows, ensure_ascii=False))"),
                  file});
    // Also false when the program could not be started at all, so a missing Python fails here and
    // not in the comparison.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    const QString json = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    // The header with the field names, then one row for each of the two addresses.
    QStringList expected[3];
    expected[0] = fieldNameList();
    for (int row = 0; row < 2; ++row) {
        for (const QByteArray& value : targetValues(row))
            expected[row + 1] << fromAnsi(value);
    }
    // Rebuilds the text of json.dumps by hand, with its ", " between values and between rows. One
    // comparison then covers the number of rows and columns as well as the values.
    QString expectedJson = QStringLiteral("[");
    for (int row = 0; row < 3; ++row) {
        QStringList quoted;
        // Taken by value, as replace changes the string itself. Quotes are the only characters
        // escaped, which is enough for storeFull(); a value with a backslash or a line break would
        // need more.
        for (QString value : expected[row])
            quoted << QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"');
        expectedJson += (row ? QStringLiteral(", [") : QStringLiteral("[")) + quoted.join(QStringLiteral(", ")) +
                        QLatin1Char(']');
    }
    expectedJson += QLatin1Char(']');
    EXPECT_EQ(json.toUtf8().toStdString(), expectedJson.toUtf8().toStdString()) << exported.constData();
}

TEST_F(DefinitionFixture, FixedColumnsHoldEveryFieldAtItsPlace)
{
    storeFull();
    const QList<QByteArray> lines = exportWith("Ku_ASCF.EXP").split('\n');
    // The file ends with a line end, so split returns one empty piece after the two addresses;
    // anything written after the last line would be found there or raise the count.
    ASSERT_EQ(lines.size(), 4); // header, two addresses, nothing after the last line end
    // Removes the \r that splitting at \n leaves behind, which would otherwise count as part of
    // the last column.
    const QByteArray header = lines[0].chopped(1);
    EXPECT_EQ(lines[1].size(), lines[0].size());
    // Each column starts where its name starts in the header.
    QList<int> starts;
    // Takes the first place where the name occurs, so no name may appear inside an earlier one;
    // the start would then be too far left.
    for (const QString& name : fieldNameList())
        starts << int(header.indexOf(toAnsi(name)));
    // The end of the header closes the last column, so the loop can use starts[i + 1] for column
    // 23 too.
    starts << int(header.size());
    for (int row = 0; row < 2; ++row) {
        const QByteArray line = lines[row + 1].chopped(1);
        const QList<QByteArray> expected = targetValues(row);
        // Trimming takes off the blanks that fill a column. A value reaching into the next column
        // would show as a difference in both.
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(line.mid(starts[i], starts[i + 1] - starts[i]).trimmed(), expected[i]) << row << " " << i;
    }
}

} // namespace
