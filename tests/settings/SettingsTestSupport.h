#pragma once

// A program directory of its own for the settings windows and their controllers, and the desktop they ask for the
// serial port and the hand-over program.
#include "platform/ScriptedAlerts.h"
#include "settings/ConfigFile.h"
#include "settings/SettingsFormController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kardeno::test {

class RecordingActions : public SettingsFormActions {
public:
    void beep() override { ++beeps; }
    void setUpSerialPort() override { ++serialPortRuns; }
    // An empty chosenProgram plays a cancelled choice: the settings stay as they are and the
    // result is false. The context pointer must be set before a program is chosen.
    bool chooseHandOverProgram() override
    {
        ++handOverRuns;
        if (!chosenProgram.isEmpty())
            context->settings.settingTexts[13] = chosenProgram;
        return !chosenProgram.isEmpty();
    }
    AppContext* context = nullptr;
    QByteArray chosenProgram;
    int beeps = 0;
    int serialPortRuns = 0;
    int handOverRuns = 0;
};

inline KeyPress key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return KeyPress{code, modifiers, {}, false};
}

// A program directory of its own (the configuration lives there) and a data directory that holds nothing.
class SettingsWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("program"));
        QDir(dir.path()).mkdir(QStringLiteral("data"));
        // No configuration file exists yet, so a test that needs one has to save first.
        context.state.programDir = dir.filePath(QStringLiteral("program"));
        context.state.windowsDir = dir.filePath(QStringLiteral("data"));
        context.settings = AppSettings::defaults(context.state.programDir, QStringLiteral("05.03.2024"));
        context.alerts = &alerts;
        actions.context = &context;
    }

    QString configPath() const { return QDir(context.state.programDir).filePath(configFileName()); }
    QByteArray configOnDisk() const
    {
        QFile file(configPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    AppSettings settingsOnDisk() const
    {
        // Reads into separate objects, so looking at the file never changes the context under
        // test.
        AppSettings read = AppSettings::defaults(context.state.programDir, QStringLiteral("05.03.2024"));
        AppState state;
        readConfig(configOnDisk(), read, state);
        return read;
    }
    void typeInto(SettingsFormController& controller, const QString& text)
    {
        for (QChar c : text)
            controller.keyPressed(KeyPress{0, Qt::NoModifier, QString(c), false});
    }
    void clearField(SettingsFormController& controller)
    {
        // Backspace deletes to the left, so the cursor has to go to the end first.
        controller.keyPressed(key(Qt::Key_End));
        for (int i = 0; i < 80; ++i)
            controller.keyPressed(key(Qt::Key_Backspace));
    }

    QTemporaryDir dir;
    AppContext context;
    ScriptedAlerts alerts;
    RecordingActions actions;
};

} // namespace kardeno::test
