/*
 * Drives the special-data and multimedia windows through keys, clicks and button presses, then
 * compares slots, preview, alerts and the raw bytes of the files. Each open call reads the address
 * into a new database and builds a new controller, so the files are prepared first and a reference
 * from an earlier open is dead after the next one. An address takes 542 bytes, a special record
 * 156 and a multimedia record 596. The address links to them by record number, as an integer at
 * offset 477 and as text at 481, while each record starts with the index of its owner.
 */
#include "../FileSizeLimit.h"
#include "SubWindowFixture.h"

#include "settings/SettingIndex.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

// A person with a Modem number.
QByteArray personWithModem(const QByteArray& number, const QByteArray& name, const QByteArray& modem,
                           qint32 specialLink = -1)
{
    RawAddress r = person(number, name);
    // A link of -1 stands for an address that has no special record yet.
    r.text(508, modem).int32(477, specialLink);
    return r.bytes;
}

class SpecialDataWindowRules : public ::testing::Test, public SubWindowFixture {};

TEST_F(SpecialDataWindowRules, AnAddressWithoutSpecialDataGetsTheFirstFreeSlotWhenTakenOver)
{
    // Addresses 0 and 1 are linked to the special records 0 and 2. Records 1 and 3 have the owner
    // -1 and are free, so address 2 must get 1, the lower of the two.
    writeMain({personWithModem("1", "Erster", "", 0), personWithModem("2", "Zweiter", "", 2),
               personWithModem("3", "Dritter", "")});
    writeFile(context.state.specialPath, rawSpecial(0, {"a"}) + rawSpecial(-1) + rawSpecial(1, {"c"}) + rawSpecial(-1));
    const QByteArray specialBefore = specialFile();
    const QByteArray mainBefore = mainFile();

    auto& w = openSpecial(2);
    // The free slot is already found and named on opening, but Cancel must leave both files byte
    // for byte as they were.
    EXPECT_EQ(w.caption(), QStringLiteral("Kundendatenergänzung [1. Datensatz]"));
    EXPECT_EQ(w.slotText(2), "");
    subKey(Qt::Key_A, Qt::AltModifier); // " &Abbruch "
    EXPECT_TRUE(w.closeRequested());
    EXPECT_EQ(specialFile(), specialBefore);
    EXPECT_EQ(mainFile(), mainBefore);

    // This destroys the first controller, so w must not be used from here on.
    auto& again = openSpecial(2);
    subKey(Qt::Key_Down); // to slot 2, over slot 1
    ASSERT_EQ(again.currentSlot(), 2);
    // The text has 15 characters, so the last three, "990", are refused with a beep each. The
    // first letter is stored as a capital.
    subType(QStringLiteral("kunde seit 1990")); // 12 characters fit
    EXPECT_EQ(sub.beeps, 3);
    // Page Down jumps to the last field, slot 8, so the digits land in the Kontonummer.
    subKey(Qt::Key_PageDown);
    subType(QStringLiteral("1234567"));
    again.controlPressed(SubWindowControl::TakeOver);
    EXPECT_TRUE(again.closeRequested());

    const QByteArray special = specialFile();
    // Still four records: the free slot was reused and nothing appended.
    ASSERT_EQ(special.size(), 4 * 156);
    EXPECT_EQ(fileInt32(special, 156, 1, 0), 2);                 // owner
    EXPECT_EQ(slotText(special, 156, 1, 6, 13), "Kunde seit 1"); // 1. Zusatz
    EXPECT_EQ(slotText(special, 156, 1, 141, 13), "1234567");    // Kontonummer
    EXPECT_EQ(special.at(156 + 4), 1);                           // VK of a new record
    EXPECT_EQ(special.mid(0, 156), specialBefore.mid(0, 156));   // the others untouched
    EXPECT_EQ(fileInt32(mainFile(), 542, 2, 477), 1);            // the link
    EXPECT_EQ(mainFile().left(2 * 542), mainBefore.left(2 * 542));
}

TEST_F(SpecialDataWindowRules, ANewRecordIsAppendedAndALinkedOneRewrittenInPlace)
{
    writeMain({personWithModem("1", "Erster", "0661 1"), personWithModem("2", "Zweiter", "", 0)});
    writeFile(context.state.specialPath, rawSpecial(1, {"alt", "", "", "", "Sparkasse"}));

    auto& linked = openSpecial(1);
    EXPECT_EQ(linked.caption(), QStringLiteral("Kundendatenergänzung [0. Datensatz]"));
    // Slot 0 is the Modem number and slot 1 is empty, so the seven texts of the record start at
    // slot 2. "Sparkasse" is the fifth text and shows up in slot 6, stored at offset 97.
    EXPECT_EQ(linked.slotText(6), "Sparkasse");
    subKey(Qt::Key_B, Qt::AltModifier); // " Ü&bernehmen "
    EXPECT_EQ(specialFile().size(), 156);
    EXPECT_EQ(slotText(specialFile(), 156, 0, 97, 31), "Sparkasse");

    // The only record belongs to address 1, so none is free and address 0 gets the number 1 at the
    // end of the file.
    auto& fresh = openSpecial(0);
    EXPECT_EQ(fresh.caption(), QStringLiteral("Kundendatenergänzung [1. Datensatz]"));
    // The Modem number comes from the address, not from the special record, and so shows even
    // though the record is new.
    EXPECT_EQ(fresh.slotText(0), "0661 1");
    subKey(Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(specialFile().size(), 2 * 156);
    EXPECT_EQ(fileInt32(specialFile(), 156, 1, 0), 0);
    EXPECT_EQ(fileInt32(mainFile(), 542, 0, 477), 1);
}

TEST_F(SpecialDataWindowRules, FieldLoopPassesOverSlotOne)
{
    writeMain({personWithModem("1", "Erster", "")});
    auto& w = openSpecial(0);
    struct Step {
        int key;
        int slotAfter;
    };
    // All steps run in one window, each starting where the one before ended, so their order
    // matters. Up stops at slot 0, but Return wraps from 8 to 0. Down and Up step between 0 and 2
    // directly, and in these empty fields Right and Left change the field too.
    const Step steps[] = {
        {Qt::Key_Up, 0},     {Qt::Key_Down, 2},  {Qt::Key_Up, 0},   {Qt::Key_PageDown, 8}, {Qt::Key_Return, 0},
        {Qt::Key_Tab, 2},    {Qt::Key_Tab, 3},   {Qt::Key_Up, 2},   {Qt::Key_PageDown, 8}, {Qt::Key_Up, 7},
        {Qt::Key_PageUp, 0}, {Qt::Key_Right, 2}, {Qt::Key_Left, 0},
    };
    for (const Step& step : steps) {
        subKey(step.key);
        EXPECT_EQ(w.currentSlot(), step.slotAfter) << "key " << std::hex << step.key;
    }
    w.fieldClicked(6);
    EXPECT_EQ(w.currentSlot(), 6);
    w.fieldClicked(1); // the empty entry: nothing happens
    EXPECT_EQ(w.currentSlot(), 6);
}

TEST_F(SpecialDataWindowRules, CleaningEmptiesTheSpecialFieldsButKeepsTheModemNumber)
{
    writeMain({personWithModem("1", "Erster", "0661 123", 0)});
    writeFile(context.state.specialPath, rawSpecial(0, {"z1", "z2", "z3", "z4", "Bank", "53050180", "4711"}));
    const QByteArray before = specialFile();
    auto& w = openSpecial(0);

    sub.beeps = 0;
    // "Nein" must leave the fields as they are; only the second round, with "Ja", empties them.
    alerts.pushAnswer(AnswerNo);
    subKey(Qt::Key_S, Qt::AltModifier); // " &Säubern "
    EXPECT_EQ(w.slotText(8), "4711");
    alerts.pushAnswer(AnswerYes);
    w.controlPressed(SubWindowControl::Clean);
    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown()[1].text, messageText(Message::ConfirmClearRecord));
    EXPECT_EQ(alerts.shown()[1].buttons, QStringLiteral(" &Ja | &Nein "));
    // Starts at 2 because slot 0, the Modem number, is kept and slot 1 holds no field.
    for (int slot = 2; slot < SpecialSlotCount; ++slot)
        EXPECT_EQ(w.slotText(slot), "") << slot;
    EXPECT_EQ(w.slotText(0), "0661 123");
    EXPECT_EQ(w.currentSlot(), 0);
    EXPECT_FALSE(w.closeRequested());

    // Nothing is written before " Ü&bernehmen ".
    w.controlPressed(SubWindowControl::Cancel);
    EXPECT_EQ(specialFile(), before);
}

TEST_F(SpecialDataWindowRules, CaptionsComeFromTheSettingsAndHelpHasItsKeyword)
{
    writeMain({personWithModem("1", "Erster", "")});
    // Entry 6 replaces the caption of the first additional field and entry 9 that of the fourth.
    // Entries 7 and 8 are not set here, which leaves "Zusatz 2" and "Zusatz 3".
    context.settings.settingTexts[6] = "Branche";
    context.settings.settingTexts[9] = "USt-IdNr.";
    // Installs itself as the help viewer for its lifetime, so it has to exist before F1 is
    // pressed.
    RecordingHelp help;
    auto& w = openSpecial(0);
    QStringList labels;
    // Text, column and row are joined into one string, so a single comparison checks wording,
    // position and order.
    for (const GridText& label : w.labels())
        labels << fromAnsi(label.text) + QStringLiteral("@%1,%2").arg(label.column).arg(label.row);
    EXPECT_EQ(labels, (QStringList{"Modem@2,3", "Branche@2,6", "Zusatz 2@2,8", "Zusatz 3@2,10", "USt-IdNr.@2,12",
                                   "Bank@2,14", "BLZ@2,16", "Kontonummer@41,16"}));

    // Moves away from slot 0 first; otherwise the return to it after the help could not be
    // noticed.
    subKey(Qt::Key_PageDown);
    subKey(Qt::Key_F1);
    w.controlPressed(SubWindowControl::Help);
    EXPECT_EQ(help.topics, QStringList(2, QStringLiteral("Adressen-Spezial Formular")));
    EXPECT_EQ(w.currentSlot(), 0); // a new turn of the window starts at the Modem number
    EXPECT_FALSE(w.closeRequested());
}

TEST_F(SpecialDataWindowRules, AModemNumberLeftWithCancelStaysInTheAddressBuffer)
{
    writeMain({personWithModem("1", "Erster", "")});
    const QByteArray before = mainFile();
    auto& w = openSpecial(0);
    subType(QStringLiteral("0661 / 4711"));
    subKey(Qt::Key_Escape);
    EXPECT_TRUE(w.closeRequested());
    // Typing changes the address buffer directly and Cancel does not undo it. Only the file on
    // disk stays unchanged.
    EXPECT_EQ(db->address.field(AddressRecord::Modem), "0661 / 4711");
    EXPECT_EQ(mainFile(), before);
    EXPECT_TRUE(specialFile().isEmpty());
}

TEST_F(SpecialDataWindowRules, DialingSendsTheTypedNumberAndWeiterClosesWithoutWriting)
{
    writeMain({personWithModem("1", "Erster", "")});
    auto& w = openSpecial(0);
    // Only the digits are dialed: brackets, blank and point drop out, which leaves 06611234 behind
    // ATDP.
    subType(QStringLiteral("(0661) 12.34"));
    subKey(Qt::Key_Down);
    subType(QStringLiteral("nicht übernommen"));

    // The dial window's result decides what follows: false keeps this window open with its input,
    // true closes it without storing the text typed into slot 2.
    sub.prompt.carryOn = false;
    subKey(Qt::Key_M, Qt::AltModifier); // "&Modem - wählen"
    EXPECT_EQ(sub.serial.written, (QList<QByteArray>{"\r", "\r", "ATDP06611234\r", ";\r"}));
    EXPECT_EQ(sub.serial.opened, QStringList{QStringLiteral("/dev/ttyS1")}); // the default "com2:9600,n,8,1"
    EXPECT_FALSE(w.closeRequested());
    EXPECT_EQ(w.currentSlot(), 2); // the input stays where it was

    sub.prompt.carryOn = true;
    w.controlPressed(SubWindowControl::Dial);
    EXPECT_EQ(sub.prompt.shown, 2);
    EXPECT_TRUE(w.closeRequested());
    EXPECT_TRUE(specialFile().isEmpty());
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(SpecialDataWindowRules, DialingAnEmptyModemFieldShowsMessage21AndStays)
{
    writeMain({personWithModem("1", "Erster", "")});
    auto& w = openSpecial(0);
    w.controlPressed(SubWindowControl::Dial);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::NoModemNumber));
    // The number is checked before the port is touched, so no device is opened.
    EXPECT_TRUE(sub.serial.opened.isEmpty());
    EXPECT_FALSE(w.closeRequested());
}

class MultimediaWindowRules : public ::testing::Test, public SubWindowFixture {
protected:
    QString existing(const QString& name) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // One byte is enough for the file to exist. The picture size does not come from it but
        // from the table in sub.pictures.
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
        return path;
    }
};

TEST(PreviewWidth, FifteenColumnsPerAspectUpToForty)
{
    // Width over height times 15: 200/100 gives 30, 100/200 gives 7.5. 400/50 would give 120 and
    // is capped at 40. A height of 0 has no ratio and gets the width of the empty box.
    EXPECT_DOUBLE_EQ(previewColumns(200, 100), 30);
    EXPECT_DOUBLE_EQ(previewColumns(400, 50), 40);
    EXPECT_DOUBLE_EQ(previewColumns(100, 200), 7.5);
    EXPECT_DOUBLE_EQ(previewColumns(100, 100), 15);
    EXPECT_DOUBLE_EQ(previewColumns(100, 0), EmptyPreviewColumns);
}

TEST_F(MultimediaWindowRules, ThePreviewFollowsThePictureName)
{
    writeMain({person("1", "Erster").bytes});
    const QString wide = existing(QStringLiteral("breit.bmp"));
    const QString tall = existing(QStringLiteral("hoch.bmp"));
    const QString flat = existing(QStringLiteral("flach.bmp"));
    sub.pictures[wide] = QSize(200, 100);
    sub.pictures[tall] = QSize(100, 200);
    sub.pictures[flat] = QSize(400, 50);

    auto& w = openMultimedia(0);
    EXPECT_EQ(w.caption(), QStringLiteral("Multimediaerfassung   [0.Datensatz]"));
    EXPECT_TRUE(w.preview().picture.isEmpty());
    EXPECT_EQ(sub.beeps, 0);
    struct Case {
        QString path;
        double columns;
    };
    for (const Case& c : {Case{wide, 30}, Case{flat, 40}, Case{tall, 7.5}}) {
        subClear();
        subType(c.path);
        // Return leaves the picture field for the sound field, and by then the preview shows the
        // new name. Up at the end of the round goes back for the next path.
        subKey(Qt::Key_Return);
        EXPECT_EQ(w.preview().picture, c.path);
        EXPECT_DOUBLE_EQ(w.preview().columns, c.columns);
        EXPECT_EQ(w.currentSlot(), SoundSlot);
        subKey(Qt::Key_Up);
    }
    EXPECT_EQ(sub.beeps, 0);

    // A missing file or an empty name: the empty box without a beep.
    subClear();
    subType(dir.filePath(QStringLiteral("fehlt.bmp")));
    subKey(Qt::Key_Tab);
    EXPECT_TRUE(w.preview().picture.isEmpty());
    EXPECT_EQ(sub.beeps, 0);
}

TEST_F(MultimediaWindowRules, APcxNameIsStoredButNotPreviewed)
{
    writeMain({person("1", "Erster").bytes});
    const QString pcx = existing(QStringLiteral("foto.pcx"));
    auto& w = openMultimedia(0);
    sub.fileChoices.push_back(pcx);
    subKey(Qt::Key_D, Qt::AltModifier); // "Bil&d wählen"
    EXPECT_EQ(sub.fileDialogs, QStringList{QStringLiteral("Bild wählen|Bilder|*.BMP;*.PCX;*.DIP")});
    EXPECT_EQ(w.slotText(PictureSlot), toAnsi(pcx));
    EXPECT_TRUE(w.preview().picture.isEmpty());
    // The file exists but has no entry in the picture table, so no preview can be loaded. That
    // beeps once, unlike a missing file, which stays silent.
    EXPECT_EQ(sub.beeps, 1);
    EXPECT_EQ(w.preview().columns, EmptyPreviewColumns);

    w.controlPressed(SubWindowControl::TakeOver);
    EXPECT_TRUE(w.closeRequested());
    // The picture name starts behind the four owner bytes and has 46 bytes, its end mark included.
    // The address then holds the record number 0 as text.
    EXPECT_EQ(slotText(multimediaFile(), 596, 0, 4, 46), toAnsi(pcx));
    EXPECT_EQ(fileInt32(multimediaFile(), 596, 0, 0), 0);
    EXPECT_EQ(fileField(mainFile(), 0, 481, 11), "0");
}

TEST_F(MultimediaWindowRules, TheRecordIsReadAgainAfterHelpAndCleaning)
{
    // The text "1" at offset 481 links the address to the second multimedia record; the first has
    // the owner -1.
    writeMain({person("1", "Erster").text(481, "1").bytes});
    writeFile(context.state.multimediaPath,
              rawMultimedia(-1, "", "") + rawMultimedia(0, "/alt/bild.bmp", "/alt/ton.wav"));
    RecordingHelp help;
    auto& w = openMultimedia(0);
    EXPECT_EQ(w.caption(), QStringLiteral("Multimediaerfassung   [1.Datensatz]"));
    EXPECT_EQ(w.slotText(SoundSlot), "/alt/ton.wav");

    subClear();
    // This name is only typed, not taken over, so reading the record again after the help brings
    // back the stored one.
    subType(QStringLiteral("/neu/bild.bmp"));
    w.controlPressed(SubWindowControl::Help);
    EXPECT_EQ(help.topics, QStringList{QStringLiteral("Multimedia-Formular")});
    EXPECT_EQ(w.slotText(PictureSlot), "/alt/bild.bmp");

    // Both answers end with the stored name in the field, since the record is read again either
    // way and the typed name is lost.
    for (const int answer : {AnswerYes, AnswerNo}) {
        subClear();
        subType(QStringLiteral("/neu/bild.bmp"));
        alerts.pushAnswer(answer);
        subKey(Qt::Key_S, Qt::AltModifier); // " &Säubern "
        EXPECT_EQ(w.slotText(PictureSlot), "/alt/bild.bmp");
        EXPECT_FALSE(w.closeRequested());
    }
    EXPECT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::ConfirmClearRecord));
}

TEST_F(MultimediaWindowRules, ChosenFilesBecomeTheNamesAndTheSoundPlays)
{
    writeMain({person("1", "Erster").bytes});
    const QString sound = existing(QStringLiteral("klingel.wav"));
    auto& w = openMultimedia(0);

    w.controlPressed(SubWindowControl::PlaySound); // no sound yet
    EXPECT_TRUE(sub.soundsPlayed.isEmpty());

    // An empty path stands for a cancelled dialog and must not change the sound name.
    sub.fileChoices.push_back(QString()); // cancelled
    w.controlPressed(SubWindowControl::ChooseSound);
    EXPECT_EQ(w.slotText(SoundSlot), "");
    sub.fileChoices.push_back(sound);
    subKey(Qt::Key_O, Qt::AltModifier); // "S&ound wählen"
    EXPECT_EQ(sub.fileDialogs.last(), QStringLiteral("Sounddatei wählen|Sound (*.WAV)|*.WAV"));
    EXPECT_EQ(w.slotText(SoundSlot), toAnsi(sound));
    // After the choice the window starts a new turn, with the input back on the picture name.
    EXPECT_EQ(w.currentSlot(), PictureSlot);

    subKey(Qt::Key_H, Qt::AltModifier); // "Sound &hören"
    EXPECT_EQ(sub.soundsPlayed, QStringList{sound});
    // The counter goes up only when the busy cursor is switched on, so the one sound played gives
    // 1 and the earlier press without a sound adds nothing.
    EXPECT_EQ(sub.busyCalls, 1);

    // A name longer than the record's 45 characters is refused, not cut off.
    const QString longName = dir.filePath(QString(46, QLatin1Char('x')) + QStringLiteral(".wav"));
    // The file name alone has 46 + 4 = 50 characters, so it is too long whatever the directory.
    // The refusal keeps the earlier sound.
    sub.fileChoices.push_back(longName);
    w.controlPressed(SubWindowControl::ChooseSound);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::FileNameUnusable));
    EXPECT_EQ(w.slotText(SoundSlot), toAnsi(sound));
}

TEST_F(MultimediaWindowRules, FieldLoopAlternatesBetweenTheTwoNames)
{
    writeMain({person("1", "Erster").bytes});
    auto& w = openMultimedia(0);
    struct Step {
        int key;
        int slotAfter;
    };
    // The steps build on each other here too. Return wraps from 1 to 0, while Up stops at 0 and
    // Page Down at 1.
    const Step steps[] = {{Qt::Key_Up, 0},       {Qt::Key_Return, 1}, {Qt::Key_Return, 0}, {Qt::Key_PageDown, 1},
                          {Qt::Key_PageDown, 1}, {Qt::Key_Up, 0},     {Qt::Key_Tab, 1},    {Qt::Key_PageUp, 0}};
    for (const Step& step : steps) {
        subKey(step.key);
        EXPECT_EQ(w.currentSlot(), step.slotAfter) << "key " << std::hex << step.key;
    }
    w.fieldClicked(SoundSlot);
    EXPECT_EQ(w.currentSlot(), SoundSlot);
    subKey(Qt::Key_Escape);
    EXPECT_TRUE(w.closeRequested());
    EXPECT_TRUE(multimediaFile().isEmpty());
}

class TakeOverRules : public ::testing::Test, public SubWindowFixture {};

// The disk is full when " Ü&bernehmen " writes the record: message 2, and the address does not point at the
// slot that was not written.
TEST_F(TakeOverRules, ARecordThatCannotBeWrittenLeavesTheAddressUnlinked)
{
    writeMain({person("1", "Erster").bytes});
    // Every slot is taken, so the record goes to the end of its file, beyond the limit; the address lies within.
    writeFile(context.state.specialPath, rawSpecial(5) + rawSpecial(6) + rawSpecial(7) + rawSpecial(8));
    // The only record belongs to address 5, so this window has to append as well.
    writeFile(context.state.multimediaPath, rawMultimedia(5, "a.bmp", ""));
    struct Case {
        const char* window;
        std::function<SubWindowController&()> open;
        rlim_t limit;
    };
    // Each limit lets the present records and 20 bytes more through: 624 + 20 = 644 and 596 + 20 =
    // 616. The new record would end at 780 or 1192 and cannot fit. The main file, at 542 bytes,
    // stays below both limits, so a link could still be written and would show up in the
    // comparison.
    const Case cases[] = {
        {"special data", [this]() -> SubWindowController& { return openSpecial(0); }, 4 * 156 + 20},
        {"multimedia", [this]() -> SubWindowController& { return openMultimedia(0); }, 596 + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Both cases share one fixture; without this the second would count the first one's
        // message too.
        alerts.clear();
        const QByteArray mainBefore = mainFile();
        SubWindowController& w = c.open();
        {
            // Lives only inside this block, so opening the window before and reading the files
            // afterwards happen without the limit.
            FileSizeLimit limit(c.limit);
            w.controlPressed(SubWindowControl::TakeOver);
        }
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_TRUE(alerts.shown()[0].text.startsWith(QStringLiteral("ACHTUNG: Sehr wichtig!")));
        EXPECT_EQ(mainFile(), mainBefore);
    }
    // The limit left room for 20 bytes of the new record. The old sizes prove that no such
    // fragment remains at the end of either file.
    EXPECT_EQ(specialFile().size(), 4 * 156);
    EXPECT_EQ(multimediaFile().size(), 596);
}

} // namespace
} // namespace kardeno::test
