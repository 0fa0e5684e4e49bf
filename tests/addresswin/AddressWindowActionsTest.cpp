/*
 * The tests drive an address window through its buttons, menu entries and keys, then compare what
 * the form shows, what the data files hold and which calls reached the scripted services. A test
 * fills the record files, opens a window, queues the answers to the questions it expects, triggers
 * the action and checks. Answers are queued first because a question is asked and answered inside
 * the controlPressed, menuChosen or key call. Helpers such as shown and replaceField take no
 * window and act on the one opened last, so a test finishes with one window before opening the
 * next. Addresses go by zero-based record index; the index after the last record is the blank form
 * for a new address.
 */
#include "AddressWindowFixture.h"
#include "../FileSizeLimit.h"

#include "addresswin/AddressPrintHooks.h"

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

// Slots number the fields of the form and are unrelated to byte offsets in the file: the name is
// slot 5 on the form but starts at byte 100 of its record. Slot 0 is the customer number.
constexpr int NameSlot = 5;
constexpr int OrtSlot = 9;
constexpr int TelefonSlot = 10;

// GoogleTest builds a new fixture object for each test, so records, queued answers and counters
// such as services.beeps do not carry over from one test to the next.
class AddressWindowActions : public ::testing::Test, public AddressWindowFixture {};

// Deleting overwrites the record in place and keeps its position, so the count stays 10 and Name4
// is still at index 4. The form then offers the freed position as a new address under its own
// number, index 3 plus 1, which is "4".
TEST_F(AddressWindowActions, DeleteAtIndexThreeOfTenWithCurrentRecordEight)
{
    tenPeople();
    // Deliberately different from the window's index: a delete that went by the shared current
    // record would hit index 8 instead of the address on display. Afterwards the shared value must
    // have followed the window to 3.
    context.state.currentRecord = 8;
    auto& w = open(AddressWindowMode::Edit, 3);
    alerts.pushAnswer(AnswerYes);
    w.controlPressed(ControlId::Delete);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown()[0].text.contains(QStringLiteral("den angezeigten Kunden")));
    EXPECT_EQ(context.state.currentRecord, 3);
    EXPECT_EQ(w.currentIndex(), 3);
    EXPECT_EQ(shown(0), "4");
    EXPECT_EQ(shown(NameSlot), "");
    EXPECT_EQ(storedCount(), 10);
    // The deletion mark takes the place of the customer number, the 13 bytes at the start of the
    // record.
    EXPECT_EQ(fileField(mainFile(), 3, 0, 13), toAnsi(QStringLiteral("**gelöscht**")));
    EXPECT_EQ(storedName(4), "Name4");
}

TEST_F(AddressWindowActions, DeleteAnsweredNoOrOnTheBlankRecordWritesNothing)
{
    tenPeople();
    const QByteArray before = mainFile();
    auto& w = open(AddressWindowMode::Edit, 3);
    alerts.pushAnswer(AnswerNo);
    w.menuChosen(MenuItem::Delete);
    EXPECT_EQ(mainFile(), before);
    EXPECT_EQ(w.currentIndex(), 3);

    // Ten forward from index 3 would be 13, which is past the end, so the window stops at the
    // blank record, index 10.
    w.controlPressed(ControlId::TenForward);
    ASSERT_EQ(w.currentIndex(), 10);
    // A new snapshot, because leaving a record can store the form; the comparison below then
    // covers the delete alone.
    const QByteArray left = mainFile();
    alerts.pushAnswer(AnswerYes);
    w.controlPressed(ControlId::Delete);
    EXPECT_EQ(mainFile(), left);
    EXPECT_EQ(w.currentIndex(), 10);
}

// An address points to its optional records by index: a binary number at byte 477 for special
// data, decimal text at byte 481 for multimedia. Each optional record starts with the index of the
// address it belongs to. Deleting the address sets that owner to -1, which frees the record
// without shortening the file.
TEST_F(AddressWindowActions, DeletingFreesTheOptionalRecords)
{
    RawAddress linked = person("1", "Mit");
    linked.int32(477, 0).text(481, "0");
    writeMain({linked.bytes});
    writeFile(context.state.specialPath, RawAddress().int32(0, 0).bytes.left(156));
    // A multimedia record is 596 bytes long, so a 542-byte address buffer is padded with 54
    // spaces. A special record is 156 bytes and is cut from the same buffer.
    writeFile(context.state.multimediaPath, RawAddress().int32(0, 0).bytes + QByteArray(54, ' '));
    auto& w = open(AddressWindowMode::Edit, 0);
    alerts.pushAnswer(AnswerYes);
    w.controlPressed(ControlId::Delete);
    EXPECT_EQ(fileInt32(fileBytes(context.state.specialPath), 156, 0, 0), -1);
    EXPECT_EQ(fileInt32(fileBytes(context.state.multimediaPath), 596, 0, 0), -1);
}

// The copy goes after the last record, not next to its source: with ten addresses stored it gets
// index 10 and number 11. Both links must read -1, one as a binary number and one as text, meaning
// that nothing is attached.
TEST_F(AddressWindowActions, CopyWithoutOptionalRecords)
{
    tenPeople();
    auto& w = open(AddressWindowMode::Edit, 2);
    alerts.pushAnswer(AnswerYes);
    w.menuChosen(MenuItem::Copy);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown()[0].text.startsWith(QStringLiteral("Aktuellen Datensatz kopieren")));
    ASSERT_EQ(storedCount(), 11);
    EXPECT_EQ(w.currentIndex(), 10);
    const QByteArray file = mainFile();
    EXPECT_EQ(fileField(file, 10, 0, 13), "11");
    EXPECT_EQ(fileField(file, 10, 100, 61), "Name2");
    EXPECT_EQ(fileInt32(file, 542, 10, 477), -1);
    EXPECT_EQ(fileField(file, 10, 481, 11), "-1");
    EXPECT_EQ(shown(NameSlot), "Name2");
    EXPECT_EQ(shown(0), "11");
}

// A copy gets optional records of its own, so that later changes to one address do not reach the
// other. Address 0 links to special record 1 and multimedia record 0. Its copy becomes address 2,
// with the duplicates appended as special record 2 and multimedia record 1, and both duplicates
// name address 2 as their owner.
TEST_F(AddressWindowActions, CopyDuplicatesSpecialAndMultimediaRecords)
{
    RawAddress source = person("1", "Quelle");
    source.int32(477, 1).text(481, "0");
    writeMain({source.bytes, person("2", "Zwei").bytes});
    RawAddress otherSpecial;
    // Special record 0 names address 1 as its owner, so the source's own data sits at index 1. A
    // copy that used the address index 0 instead of the link would duplicate this record and lose
    // "Zusatz-A".
    otherSpecial.int32(0, 1);
    RawAddress ownSpecial;
    ownSpecial.int32(0, 0).text(6, "Zusatz-A");
    writeFile(context.state.specialPath, otherSpecial.bytes.left(156) + ownSpecial.bytes.left(156));
    RawAddress media;
    media.int32(0, 0).text(4, "/bilder/a.bmp").text(50, "/ton/a.wav");
    writeFile(context.state.multimediaPath, media.bytes + QByteArray(54, ' '));

    auto& w = open(AddressWindowMode::Edit, 0);
    alerts.pushAnswer(AnswerYes);
    w.controlPressed(ControlId::Copy);
    ASSERT_EQ(w.currentIndex(), 2);
    const QByteArray file = mainFile();
    const QByteArray special = fileBytes(context.state.specialPath);
    const QByteArray multimedia = fileBytes(context.state.multimediaPath);
    ASSERT_EQ(special.size(), 3 * 156);
    ASSERT_EQ(multimedia.size(), 2 * 596);
    EXPECT_EQ(fileInt32(file, 542, 2, 477), 2);
    EXPECT_EQ(fileInt32(special, 156, 2, 0), 2);
    EXPECT_EQ(special.mid(2 * 156 + 6, 8), "Zusatz-A");
    EXPECT_EQ(fileField(file, 2, 481, 11), "1");
    EXPECT_EQ(fileInt32(multimedia, 596, 1, 0), 2);
    EXPECT_EQ(multimedia.mid(596 + 4, 13), "/bilder/a.bmp");
    // The source keeps its own records.
    EXPECT_EQ(fileInt32(file, 542, 0, 477), 1);
    // Special record 1 still names address 0, so the duplicate was appended and the original was
    // not handed over.
    EXPECT_EQ(fileInt32(special, 156, 1, 0), 0);
    EXPECT_EQ(fileField(file, 2, 0, 13), "3");
}

TEST_F(AddressWindowActions, CopyAnsweredNoOrOfAnAlmostEmptyRecord)
{
    tenPeople();
    const QByteArray before = mainFile();
    auto& w = open(AddressWindowMode::Edit, 2);
    alerts.pushAnswer(AnswerNo);
    w.controlPressed(ControlId::Copy);
    EXPECT_EQ(mainFile(), before);
    EXPECT_EQ(w.currentIndex(), 2);

    w.controlPressed(ControlId::TenForward);
    replaceField(OrtSlot, QStringLiteral("Fulda"));
    // Drops the copy question already answered with No, so the count below starts at zero: the
    // copy question, the almost-empty question and the refusal make three.
    alerts.clear();
    alerts.pushAnswer(AnswerYes); // copy? yes
    alerts.pushAnswer(AnswerNo); // almost empty: store anyway? no
    w.controlPressed(ControlId::Copy);
    ASSERT_EQ(alerts.shown().size(), 3);
    EXPECT_TRUE(alerts.shown()[2].text.startsWith(QStringLiteral(" Aktueller Datensatz ist noch nicht")));
    EXPECT_EQ(alerts.shown()[2].buttons, QStringLiteral(" &Abbruch "));
    EXPECT_EQ(storedCount(), 10);
}

// Cleaning empties only the form. The number stays "5", index 4 plus 1, and the file still holds
// Name4 because nothing has been stored yet.
TEST_F(AddressWindowActions, CleanAsksAndKeepsTheSlotsNumberUntilStored)
{
    tenPeople();
    auto& w = open(AddressWindowMode::Edit, 4);
    alerts.pushAnswer(AnswerNo);
    w.controlPressed(ControlId::Clean);
    EXPECT_EQ(shown(NameSlot), "Name4");
    alerts.pushAnswer(AnswerYes);
    w.menuChosen(MenuItem::Clean);
    EXPECT_TRUE(alerts.shown()[1].text.startsWith(QStringLiteral("Aktuellen Datensatz säubern")));
    EXPECT_EQ(shown(NameSlot), "");
    EXPECT_EQ(shown(0), "5");
    EXPECT_EQ(storedName(4), "Name4");
}

// The number of hits decides the outcome: none beeps and stays on the form, one is shown directly,
// several are written to a list file from which one can be picked. Search terms are never stored
// as an address, so the count is still 10 at the end.
TEST_F(AddressWindowActions, SearchWithoutHitBeepsOneHitShowsItMoreOpenTheList)
{
    tenPeople();
    auto& w = open();
    // The blank record shows the next customer number ("11"), which is no search term while untouched.
    auto criteria = [&](int slot, const QString& text) { replaceField(slot, text); };
    ASSERT_EQ(shown(0), "11");
    w.controlPressed(ControlId::Search);
    EXPECT_EQ(services.beeps, 1);
    criteria(NameSlot, QString());
    w.controlPressed(ControlId::Search);
    EXPECT_EQ(services.beeps, 2); // an empty form finds nothing
    EXPECT_EQ(w.currentIndex(), 10);

    // Lower case on purpose: the search ignores case and finds Name7, the only hit, so no list
    // opens.
    criteria(NameSlot, QStringLiteral("name7"));
    w.menuChosen(MenuItem::Search);
    EXPECT_EQ(w.currentIndex(), 7);
    EXPECT_EQ(shown(NameSlot), "Name7");
    EXPECT_TRUE(services.listFilesShown.isEmpty());

    w.controlPressed(ControlId::TenForward);
    criteria(OrtSlot, QStringLiteral("ful"));
    services.listPick = 4;
    w.controlPressed(ControlId::Search);
    ASSERT_EQ(services.listFilesShown.size(), 1);
    // One line for each hit: the partial term "ful" matches the town of each of the ten addresses.
    EXPECT_EQ(fileBytes(services.listFilesShown[0]).count("\r\n"), 10);
    EXPECT_EQ(w.currentIndex(), 4);
    EXPECT_EQ(shown(OrtSlot), "Fulda");

    services.listPick.reset();
    w.controlPressed(ControlId::TenForward);
    criteria(OrtSlot, QStringLiteral("Fulda"));
    w.controlPressed(ControlId::Search);
    EXPECT_EQ(w.currentIndex(), 10); // list closed without a pick
    EXPECT_EQ(shown(OrtSlot), "");   // the criteria are discarded
    EXPECT_EQ(storedCount(), 10);
    // Still the two beeps from the empty searches; neither a direct hit nor a list closed without
    // a pick adds one.
    EXPECT_EQ(services.beeps, 2);
}

// Once typed over, the number counts as a search term, unlike the number the blank form offers by
// itself. "3" belongs to index 2, since numbers run one ahead of indexes.
TEST_F(AddressWindowActions, ANumberTypedIntoANewFormIsSearchedExactly)
{
    tenPeople();
    auto& w = open();
    replaceField(0, QStringLiteral("3"));
    w.controlPressed(ControlId::Search);
    EXPECT_EQ(w.currentIndex(), 2);
    EXPECT_EQ(shown(NameSlot), "Name2");

    w.controlPressed(ControlId::TenForward);
    replaceField(0, QStringLiteral("99"));
    // Terms must match together: the town alone would find ten addresses, but with number 99 there
    // is no hit.
    replaceField(OrtSlot, QStringLiteral("Fulda"));
    w.controlPressed(ControlId::Search);
    EXPECT_EQ(services.beeps, 1); // no address has the number 99
    EXPECT_EQ(w.currentIndex(), 10);
}

TEST_F(AddressWindowActions, SimilarAddressCheckCanPickAStoredAddress)
{
    tenPeople();
    context.settings.optionBits = OptionBit::SimilarAddressCheck;
    auto& w = open();
    replaceField(NameSlot, QStringLiteral("Neumann"));
    replaceField(OrtSlot, QStringLiteral("Fulda"));
    alerts.pushAnswer(AnswerYes);
    // The pick replaces the new entry: the window goes to index 6 and Neumann is not stored, which
    // the count of 10 confirms.
    services.listPick = 6;
    w.controlPressed(ControlId::MainAction);
    EXPECT_TRUE(alerts.shown()[0].text.startsWith(QStringLiteral("Einen oder mehrere ähnlich Kunden")));
    EXPECT_EQ(w.currentIndex(), 6);
    EXPECT_EQ(shown(NameSlot), "Name6");
    EXPECT_EQ(storedCount(), 10);

    // Answered "Nein": the new address is stored.
    w.controlPressed(ControlId::TenForward);
    replaceField(NameSlot, QStringLiteral("Neumann"));
    replaceField(OrtSlot, QStringLiteral("Fulda"));
    alerts.pushAnswer(AnswerNo);
    w.controlPressed(ControlId::MainAction);
    ASSERT_EQ(storedCount(), 11);
    EXPECT_EQ(storedName(10), "Neumann");
    // Storing a new address from the edit window moves on to the next blank record, from index 10
    // to 11.
    EXPECT_EQ(w.currentIndex(), 11);
}

// Choosing stores the form first and closes only if that succeeded, so the index handed back
// belongs to an address that is in the file with the edited contents. Until then
// selectedAddressIndex is -1.
TEST_F(AddressWindowActions, SelectModeReturnsTheStoredRecord)
{
    tenPeople();
    auto& w = open(AddressWindowMode::Select, 5);
    EXPECT_EQ(w.controlText(ControlId::MainAction), "Aus&wahl");
    replaceField(NameSlot, QStringLiteral("Gewählt"));
    // The shortcut follows the button's label, "Aus&wahl", hence Alt+W.
    key(Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(w.closeRequested());
    EXPECT_EQ(w.selectedAddressIndex(), 5);
    EXPECT_EQ(storedName(5), toAnsi(QStringLiteral("Gewählt")));

    // A new almost-empty form refused at message 28 chooses nothing.
    auto& again = open(AddressWindowMode::Select);
    replaceField(OrtSlot, QStringLiteral("Fulda"));
    alerts.pushAnswer(AnswerNo);
    again.controlPressed(ControlId::MainAction);
    EXPECT_FALSE(again.closeRequested());
    EXPECT_EQ(again.selectedAddressIndex(), -1);
}

// Stands in for the print job and notes what the window passes on. The displayed index is recorded
// before the database is read, so it is the address the user saw when printing began.
struct RecordingPrintHooks : AddressPrintHooks {
    struct Call {
        int slot;
        QString form;
        std::int32_t index;
        bool labels;
    };
    QList<Call> calls;
    QList<std::int32_t> exports;
    QString chosenForm;
    void printAddressRange(AddressRangeWindow& window, int slot, const QString& form, bool labels) override
    {
        calls.append({slot, form, window.displayedIndex(), labels});
        // Moves the database off the shown address as a print run would; without it, the later
        // check that Name9 is still displayed would prove nothing.
        window.database().readAddress(0); // printing walks the database
    }
    QString chooseFormFile() override { return chosenForm; }
    void writeExportList(AddressDatabase&, std::int32_t index) override { exports << index; }
};

TEST_F(AddressWindowActions, PrintAndExportGoThroughTheHooks)
{
    tenPeople();
    RecordingPrintHooks hooks;
    // In the print modes the second argument of open is the printer slot, not a record index as in
    // the edit and select modes. The window therefore starts on the blank record, and Previous
    // leads to index 9.
    auto& print = open(AddressWindowMode::Print, 3, QStringLiteral("brief.FOR"), &hooks);
    print.controlPressed(ControlId::Previous);
    print.controlPressed(ControlId::MainAction);
    ASSERT_EQ(hooks.calls.size(), 1);
    EXPECT_EQ(hooks.calls[0].slot, 3);
    EXPECT_EQ(hooks.calls[0].form, QStringLiteral("brief.FOR"));
    EXPECT_EQ(hooks.calls[0].index, 9);
    EXPECT_FALSE(hooks.calls[0].labels);
    EXPECT_FALSE(print.closeRequested());
    EXPECT_EQ(shown(NameSlot), "Name9"); // the shown address again, not the last one printed

    struct MenuCase {
        int item;
        int slot;
        int setting;
    };
    for (const MenuCase c : {MenuCase{MenuItem::ParcelLabel, PrinterSlot::Label, SettingText::ParcelLabelForm},
                             MenuCase{MenuItem::ParcelCard, PrinterSlot::Envelope, SettingText::ParcelCardForm},
                             MenuCase{MenuItem::LetterA4, PrinterSlot::Envelope, SettingText::A4LetterForm},
                             MenuCase{MenuItem::LetterA5, PrinterSlot::Envelope, SettingText::A5LetterForm},
                             MenuCase{MenuItem::LetterDl, PrinterSlot::DlEnvelope, SettingText::DlLetterForm}}) {
        // Cleared in each round so that the size check proves one call per menu entry.
        hooks.calls.clear();
        print.menuChosen(c.item);
        ASSERT_EQ(hooks.calls.size(), 1) << c.item;
        EXPECT_EQ(hooks.calls[0].slot, c.slot);
        EXPECT_EQ(hooks.calls[0].form, fromAnsi(context.settings.settingTexts[c.setting]));
    }
    // A purpose without a form still prints (the printout beeps for each address that finds no form).
    context.settings.settingTexts[38].clear();
    hooks.calls.clear();
    print.menuChosen(30);
    ASSERT_EQ(hooks.calls.size(), 1);
    EXPECT_TRUE(hooks.calls[0].form.isEmpty());
    hooks.calls.clear();
    // An empty answer from chooseFormFile ends the entry before the print hook, whereas an empty
    // form setting still reaches it.
    print.menuChosen(MenuItem::OwnForm); // own form, none chosen
    EXPECT_TRUE(hooks.calls.isEmpty());
    hooks.chosenForm = QStringLiteral("eigen.FOR");
    print.menuChosen(MenuItem::OwnForm);
    ASSERT_EQ(hooks.calls.size(), 1);
    EXPECT_EQ(hooks.calls[0].slot, 1);

    hooks.calls.clear();
    auto& labels = open(AddressWindowMode::LabelPrint, 2, QStringLiteral("Ku_Auf.FOR"), &hooks);
    EXPECT_EQ(labels.controlText(ControlId::MainAction), "&Drucken");
    labels.controlPressed(ControlId::MainAction);
    ASSERT_EQ(hooks.calls.size(), 1);
    EXPECT_TRUE(hooks.calls[0].labels);
    EXPECT_EQ(hooks.calls[0].slot, 2);

    // Exporting closes the window after the main action, while printing leaves it open for the
    // next address.
    auto& exporting = open(AddressWindowMode::Export, -1, {}, &hooks);
    exporting.controlPressed(ControlId::First);
    exporting.controlPressed(ControlId::MainAction);
    EXPECT_EQ(hooks.exports, QList<std::int32_t>{0});
    EXPECT_TRUE(exporting.closeRequested());
}

TEST_F(AddressWindowActions, SoundAndPictureOfTheRecord)
{
    const QString sound = dir.filePath(QStringLiteral("klang.wav"));
    const QString picture = dir.filePath(QStringLiteral("bild.bmp"));
    writeFile(sound, "RIFF");
    writeFile(picture, "BM");
    RawAddress withMedia = person("1", "Medien");
    withMedia.text(481, "0");
    writeMain({withMedia.bytes, person("2", "Ohne").bytes});
    RawAddress media;
    media.int32(0, 0).text(4, toAnsi(picture)).text(50, toAnsi(sound));
    writeFile(context.state.multimediaPath, media.bytes + QByteArray(54, ' '));

    // The picture path starts at byte 4 and the sound path at byte 50, which leaves 46 bytes. A
    // long temporary directory would let the two overlap, so the test stops here instead of
    // failing later for an unclear reason.
    ASSERT_LT(toAnsi(picture).size(), 46);
    auto& w = open(AddressWindowMode::Edit, 0);
    w.controlPressed(ControlId::Sound);
    EXPECT_EQ(services.soundsPlayed, QStringList{sound});
    w.controlPressed(ControlId::Picture);
    EXPECT_EQ(services.picturesShown, QStringList{picture});
    EXPECT_EQ(services.beeps, 0);
    services.pictureLoads = false;
    w.controlPressed(ControlId::Picture);
    EXPECT_EQ(services.beeps, 1);

    // A record without multimedia data, and a named file that is missing: nothing happens.
    w.controlPressed(ControlId::Next);
    w.controlPressed(ControlId::Sound);
    w.controlPressed(ControlId::Picture);
    QFile::remove(sound);
    w.controlPressed(ControlId::First);
    w.controlPressed(ControlId::Sound);
    EXPECT_EQ(services.soundsPlayed.size(), 1);
    // Two, because the attempt that failed to load is recorded as well; the address without
    // multimedia data adds none.
    EXPECT_EQ(services.picturesShown.size(), 2);
}

// An almost empty form that the user does not want stored: the special-data button says so with message 39, the
// multimedia button only asks message 28 and then does nothing.
TEST_F(AddressWindowActions, SpecialAndMultimediaStoreFirstAndRefuseAnAlmostEmptyForm)
{
    // Nothing has been stored, so the blank form is index 0, and the address saved further down
    // gets that index.
    auto& w = open();
    replaceField(OrtSlot, QStringLiteral("Fulda"));
    alerts.pushAnswer(AnswerNo);
    w.controlPressed(ControlId::Special);
    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::AlmostEmptyRecord));
    EXPECT_EQ(alerts.shown()[1].text, messageText(Message::StoreFirst));
    alerts.pushAnswer(AnswerNo);
    w.controlPressed(ControlId::Multimedia);
    ASSERT_EQ(alerts.shown().size(), 3);
    EXPECT_EQ(alerts.shown()[2].text, messageText(Message::AlmostEmptyRecord));
    EXPECT_TRUE(services.specialOpened.isEmpty());
    EXPECT_TRUE(services.multimediaOpened.isEmpty());
    EXPECT_EQ(storedCount(), 0);

    // With a name besides the town the form no longer counts as almost empty, so it is stored
    // without a queued answer before the special data opens.
    replaceField(NameSlot, QStringLiteral("Becker"));
    w.controlPressed(ControlId::Special);
    EXPECT_EQ(services.specialOpened, QList<std::int32_t>{0});
    EXPECT_EQ(storedName(0), "Becker");
    key(Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(services.multimediaOpened, QList<std::int32_t>{0});
}

TEST_F(AddressWindowActions, HelpGoesToTheFormKeyword)
{
    auto& w = open();
    key(Qt::Key_F1);
    w.menuChosen(MenuItem::Help);
    w.menuChosen(MenuItem::HelpOnHelp);
    EXPECT_EQ(services.helpKeywords,
              (QStringList{QStringLiteral("Adressen-Formular"), QStringLiteral("Adressen-Formular")}));
    EXPECT_EQ(services.helpOnHelp, 1);
}

// Writes that fail (here: beyond a file size limit) show message 2 and keep what was typed in the form.
TEST_F(AddressWindowActions, FailedStoreKeepsTheTypedAddress)
{
    tenPeople();
    auto& w = open();
    replaceField(NameSlot, QStringLiteral("Verloren"));
    {
        // Ten records fill exactly 5420 bytes, so appending the eleventh fails. The limit ends
        // with the block, after which the same button succeeds with the text kept in the form.
        FileSizeLimit limit(10 * 542);
        w.controlPressed(ControlId::MainAction);
    }
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown()[0].text.startsWith(QStringLiteral("ACHTUNG: Sehr wichtig!")));
    EXPECT_EQ(storedCount(), 10);
    EXPECT_EQ(w.currentIndex(), 10);
    EXPECT_EQ(shown(NameSlot), "Verloren");
    w.controlPressed(ControlId::MainAction);
    EXPECT_EQ(storedName(10), "Verloren");

    auto& stored = open(AddressWindowMode::Edit, 5);
    replaceField(NameSlot, QStringLiteral("Geaendert"));
    {
        // Rewriting in place fails too: record 5 starts at byte 2710, beyond the limit of 1084.
        // The window must stay at index 5, because moving on would lose the edit.
        FileSizeLimit limit(2 * 542);
        stored.controlPressed(ControlId::Next);
    }
    EXPECT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(stored.currentIndex(), 5);
    EXPECT_EQ(shown(NameSlot), "Geaendert");
    stored.controlPressed(ControlId::Next);
    EXPECT_EQ(storedName(5), "Geaendert");

    // Select mode chooses nothing that could not be stored.
    auto& select = open(AddressWindowMode::Select);
    replaceField(NameSlot, QStringLiteral("Termin"));
    {
        // The file now holds eleven addresses, so this limit again blocks just the append, this
        // time at index 11.
        FileSizeLimit limit(11 * 542);
        select.controlPressed(ControlId::MainAction);
    }
    EXPECT_FALSE(select.closeRequested());
    EXPECT_EQ(select.selectedAddressIndex(), -1);
    select.controlPressed(ControlId::MainAction);
    EXPECT_EQ(select.selectedAddressIndex(), 11);
    EXPECT_EQ(storedName(11), "Termin");
}

} // namespace
} // namespace kardeno::test
