#pragma once

#include "../comm/ModemTestSupport.h"
#include "AddressWindowFixture.h"

#include "addresswin/MultimediaController.h"
#include "addresswin/CustomerSupplementController.h"
#include "addresswin/SubWindowServices.h"
#include "comm/DialAddress.h"
#include "platform/Help.h"

#include <QMap>
#include <deque>

namespace kardeno::test {

// The dial window, answered from a script.
struct ScriptedDialPrompt : DialPrompt {
    bool carryOn = false;
    int shown = 0;
    bool run(AppContext&) override
    {
        ++shown;
        return carryOn;
    }
};

// The surroundings of the special-data and multimedia windows, recorded: beeps, busy cursor, the serial port,
// the dial window, file choices (answered from a queue), sounds and picture previews (sizes from a table).
struct RecordingSubServices : SubWindowServices {
    int beeps = 0;
    int busyCalls = 0;
    ScriptedSerialDevice serial;
    ScriptedDialPrompt prompt;
    std::deque<QString> fileChoices; // empty: the dialog is cancelled
    QStringList fileDialogs;         // "title|filter name|pattern" of every dialog shown
    QStringList soundsPlayed;
    QMap<QString, QSize> pictures; // loadable pictures by path
    QStringList previewsLoaded;

    void beep() override { ++beeps; }
    void setBusy(bool busy) override { busyCalls += busy ? 1 : 0; }
    SerialDevice& serialDevice() override { return serial; }
    DialPrompt& dialPrompt() override { return prompt; }
    QString chooseFile(const QString& title, const QString& filterName, const QString& pattern) override
    {
        fileDialogs << title + QLatin1Char('|') + filterName + QLatin1Char('|') + pattern;
        if (fileChoices.empty())
            return {};
        const QString choice = fileChoices.front();
        fileChoices.pop_front();
        return choice;
    }
    void playSound(const QString& path) override { soundsPlayed << path; }
    std::optional<QSize> loadPreview(const QString& path) override
    {
        previewsLoaded << path;
        if (!pictures.contains(path))
            return std::nullopt;
        return pictures.value(path);
    }
};

// Records the help keywords asked for while it is installed.
struct RecordingHelp : HelpViewer {
    QStringList topics;
    RecordingHelp() { setHelpViewer(this); }
    ~RecordingHelp() override { setHelpViewer(nullptr); }
    void showContents() override {}
    void showTopic(const QString& keyword) override { topics << keyword; }
    void showHelpOnHelp() override {}
    void close() override {}
};

// A special-data record from the file layout: owner, VK, Rabatt and the seven texts.
inline QByteArray rawSpecial(qint32 owner, const QList<QByteArray>& texts = {})
{
    QByteArray r(156, ' ');
    for (int i = 0; i < 4; ++i)
        r[i] = char((quint32(owner) >> (8 * i)) & 0xFF);
    r[4] = 1;
    r[5] = 0;
    constexpr int offsets[] = {6, 19, 50, 81, 97, 128, 141};
    for (int i = 0; i < texts.size(); ++i) {
        r.replace(offsets[i], texts[i].size(), texts[i]);
        r[offsets[i] + texts[i].size()] = '\0';
    }
    return r;
}

inline QByteArray rawMultimedia(qint32 owner, const QByteArray& picture, const QByteArray& sound)
{
    QByteArray r(596, ' ');
    for (int i = 0; i < 4; ++i)
        r[i] = char((quint32(owner) >> (8 * i)) & 0xFF);
    r.replace(4, picture.size(), picture);
    r[4 + picture.size()] = '\0';
    r.replace(50, sound.size(), sound);
    r[50 + sound.size()] = '\0';
    return r;
}

inline QByteArray slotText(const QByteArray& file, int recordSize, int index, int offset, int size)
{
    const QByteArray slot = file.mid(index * recordSize + offset, size);
    const int end = slot.indexOf('\0');
    return end < 0 ? slot : slot.left(end);
}

struct SubWindowFixture : AddressWindowFixture {
    RecordingSubServices sub;
    std::unique_ptr<SubWindowController> subWindow;

    QByteArray specialFile() const { return fileBytes(context.state.specialPath); }
    QByteArray multimediaFile() const { return fileBytes(context.state.multimediaPath); }

    // The database's address buffer holds the address at index, as after the address window stored it.
    void loadAddress(std::int32_t index)
    {
        subWindow.reset();
        db = std::make_unique<AddressDatabase>(context);
        db->readAddress(index);
    }
    SpecialDataController& openSpecial(std::int32_t index)
    {
        loadAddress(index);
        subWindow = std::make_unique<SpecialDataController>(*db, sub, index);
        return static_cast<SpecialDataController&>(*subWindow);
    }
    MultimediaController& openMultimedia(std::int32_t index)
    {
        loadAddress(index);
        subWindow = std::make_unique<MultimediaController>(*db, sub, index);
        return static_cast<MultimediaController&>(*subWindow);
    }

    void subKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        subWindow->keyPressed(KeyPress{key, modifiers, {}, false});
    }
    void subType(const QString& text)
    {
        for (QChar c : text)
            subWindow->keyPressed(KeyPress{0, Qt::NoModifier, QString(c), false});
    }
    void subClear()
    {
        subKey(Qt::Key_End);
        while (subWindow->caret() > 0)
            subKey(Qt::Key_Backspace);
    }
};

} // namespace kardeno::test
