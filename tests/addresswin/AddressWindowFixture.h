/*
 * Gives the address window tests a scratch database, a controller on top of it and recorded
 * surroundings. A test writes raw records with writeMain(), calls open(), drives the window
 * through key(), type() and replaceField(), and compares slot texts with bytes read back from
 * disk. The window pointer is empty until open(), so the key helpers need that call first.
 * Services that would open windows or play sound only note their arguments.
 */
#pragma once

#include "addresswin/AddressWindowController.h"
#include "addresswin/AddressWindowServices.h"
#include "../db/DbTestSupport.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace kardeno::test {

// The window's surroundings, recorded: beeps, help, list requests (answered from a script), sound, pictures.
struct RecordingServices : AddressWindowServices {
    int beeps = 0;
    QStringList helpKeywords;
    int helpOnHelp = 0;
    QStringList listFilesShown;
    std::optional<std::int32_t> listPick; // what the list window returns; nullopt: closed without a pick
    QStringList soundsPlayed;
    QStringList picturesShown;
    bool pictureLoads = true;
    QList<std::int32_t> specialOpened;
    QList<std::int32_t> multimediaOpened;

    bool chooseFromList(AddressDatabase&, const QString& listPath, std::int32_t& index) override
    {
        listFilesShown << listPath;
        if (!listPick)
            return false;
        index = *listPick;
        return true;
    }
    void beep() override { ++beeps; }
    void showHelp(const QString& keyword) override { helpKeywords << keyword; }
    void showHelpOnHelp() override { ++helpOnHelp; }
    void playSound(const QString& path) override { soundsPlayed << path; }
    bool showPicture(const QString& path) override
    {
        picturesShown << path;
        return pictureLoads;
    }
    void openSpecialWindow(AddressDatabase&, std::int32_t index) override { specialOpened << index; }
    void openMultimediaWindow(AddressDatabase&, std::int32_t index) override { multimediaOpened << index; }
};

// Record bytes written straight from the file layout, so that the tests do not read what they write through
// the code under test.
struct RawAddress {
    QByteArray bytes = QByteArray(542, ' ');

    // Overwrites in place and puts a zero byte behind the value, leaving the length at 542. The
    // value must be shorter than its slot: "36037" at 248 fills 248 to 252 and ends with the zero
    // at 253, before the next slot at 258.
    RawAddress& text(int offset, const QByteArray& value)
    {
        bytes.replace(offset, value.size(), value);
        bytes[offset + value.size()] = '\0';
        return *this;
    }
    RawAddress& int32(int offset, qint32 value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((quint32(value) >> (8 * i)) & 0xFF);
        return *this;
    }
};

inline RawAddress person(const QByteArray& number, const QByteArray& name)
{
    RawAddress r;
    r.text(0, number).text(13, "Herrn").text(100, name).text(161, "Hans").text(187, "Weg 1").text(248, "36037");
    r.text(258, "Fulda").text(443, "01.01.2020").text(459, "0").int32(477, -1);
    // The record starts out filled with blanks, so these two bytes would otherwise hold 0x20.
    r.bytes[475] = 0;
    r.bytes[476] = 0;
    return r;
}

inline QByteArray deletedRecord()
{
    return RawAddress().text(0, toAnsi(QStringLiteral("**gelöscht**"))).int32(477, -1).bytes;
}

// Reads one field of a record as it lies in the file: up to the zero byte.
inline QByteArray fileField(const QByteArray& file, int index, int offset, int size)
{
    // A slot with no zero byte, as in a blank-filled record, comes back at its full size.
    const QByteArray slot = file.mid(index * 542 + offset, size);
    const int end = slot.indexOf('\0');
    return end < 0 ? slot : slot.left(end);
}

inline qint32 fileInt32(const QByteArray& file, int recordSize, int index, int offset)
{
    qint32 value = 0;
    // The quint8 cast keeps bytes of 0x80 and above from being sign-extended over the higher ones;
    // 2C 01 00 00 reads as 44 + 256 = 300.
    for (int i = 0; i < 4; ++i)
        value |= qint32(quint8(file[index * recordSize + offset + i])) << (8 * i);
    return value;
}

struct AddressWindowFixture : DbFixture {
    RecordingServices services;
    std::unique_ptr<AddressDatabase> db;
    // The window is built on *db and services, and members are destroyed in reverse order, so it
    // must stay declared after both.
    std::unique_ptr<AddressWindowController> window;

    AddressWindowFixture()
    {
        context.state.tempDir = dir.path();
        context.state.privateTempDir = dir.path();
    }

    void writeMain(const QList<QByteArray>& records) const { writeFile(context.state.databasePath, records.join()); }
    QByteArray mainFile() const { return mainBytes(); }
    int storedCount() const { return int(mainFile().size() / 542); }
    QByteArray storedName(int index) const { return fileField(mainFile(), index, 100, 61); }

    // Ten people "Name0".."Name9" with customer numbers 1..10.
    void tenPeople()
    {
        QList<QByteArray> records;
        for (int i = 0; i < 10; ++i)
            records << person(QByteArray::number(i + 1), "Name" + QByteArray::number(i)).bytes;
        writeMain(records);
    }

    AddressWindowController& open(AddressWindowMode mode = AddressWindowMode::Edit, std::int32_t callerArg = -1,
                                  const QString& formFile = {}, AddressPrintHooks* hooks = nullptr)
    {
        db = std::make_unique<AddressDatabase>(context);
        AddressWindowController::Options options;
        options.mode = mode;
        options.title = QStringLiteral("Kundenbearbeitung");
        options.formFile = formFile;
        options.callerArg = callerArg;
        window = std::make_unique<AddressWindowController>(*db, services, options, hooks);
        return *window;
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Carries no text, so it can only act as a command key; type() is the counterpart, with
        // text and key 0.
        window->keyPressed(KeyPress{key, modifiers, {}, false});
    }
    void type(const QString& text)
    {
        for (QChar c : text)
            window->keyPressed(KeyPress{0, Qt::NoModifier, QString(c), false});
    }
    // Moves the field loop to a slot by Page Up and Enter, the way a user would.
    void goToSlot(int slot)
    {
        // Page Up goes to slot 0 and Enter steps on from there. The limit of 16 ends the loop if
        // the slot is one that Enter passes over, so callers have to pick a reachable slot.
        key(Qt::Key_PageUp);
        for (int step = 0; step < 16 && window->currentSlot() != slot; ++step)
            key(Qt::Key_Return);
    }
    void replaceField(int slot, const QString& text)
    {
        goToSlot(slot);
        // From the end, Backspace until the caret is at 0 empties the field, whatever its old
        // length. Text typed next therefore has its first letter turned into a capital, and an
        // empty text just clears the field.
        key(Qt::Key_End);
        while (window->caret() > 0)
            key(Qt::Key_Backspace);
        type(text);
    }
    QByteArray shown(int slot) const { return window->slotText(slot); }
};

} // namespace kardeno::test
