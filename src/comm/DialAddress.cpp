/*
 * Dials the number of an address through a modem port and starts the external program that can
 * take over the call. dialAddress checks the number and the hand-over program first, then opens
 * the port, writes the commands, gives control to the prompt and closes the port. It uses the
 * prompt it is handed and does not look at the installed one, which is a single pointer for the
 * whole process.
 */
#include "comm/DialAddress.h"

#include "platform/CodePage.h"
#include "settings/SettingIndex.h"

#include <QFileInfo>
#include <QProcess>

namespace kardeno {

namespace {
// Returned by reference so that the setter and the getter share one static pointer. It is null
// until a prompt is set, and nothing here deletes the prompt, so it must outlive its use.
DialPrompt*& installedPrompt()
{
    static DialPrompt* prompt = nullptr;
    return prompt;
}
} // namespace

void setDialPrompt(DialPrompt* prompt)
{
    installedPrompt() = prompt;
}

DialPrompt* dialPrompt()
{
    return installedPrompt();
}

QByteArray dialableNumber(const QByteArray& modemField)
{
    QByteArray number;
    for (const char c : modemField) {
        if (c != ' ' && c != '.' && c != '(' && c != ')' && c != '/')
            number += c;
    }
    return number;
}

QList<QByteArray> dialCommands(const AppSettings& settings, const QByteArray& number)
{
    const auto& texts = settings.settingTexts;
    // With the prefix "ATDP" and the number "(030) 12/34" the last entry is "ATDP0301234" and a
    // carriage return.
    return {texts[SettingText::ModemInit1] + '\r', texts[SettingText::ModemInit2] + '\r',
            texts[SettingText::DialPrefix] + dialableNumber(number) + '\r'};
}

QByteArray hangUpCommand()
{
    return ";\r";
}

DialResult dialAddress(AppContext& context, const QByteArray& modemField, ModemPort& port, DialPrompt& prompt)
{
    DialResult result;
    AlertPresenter& alerts = *context.alerts;
    const QByteArray number = modemField.trimmed();
    if (number.isEmpty()) {
        showMessage(alerts, ButtonSet::Cancel, Message::NoModemNumber);
        return result;
    }
    if (handOverProgramMissing(context.settings)) {
        showMessage(alerts, ButtonSet::Cancel, Message::HandOverMissing);
        return result;
    }

    bool failed = !port.open();
    if (!failed) {
        // The first failed write ends the sending, but the prompt below still runs and its answer
        // still goes into the result.
        for (const QByteArray& command : dialCommands(context.settings, number)) {
            if (port.write(command) < 0) {
                failed = true;
                break;
            }
        }
        result.carryOn = prompt.run(context);
        // The hang-up is sent even after a failed write, but it does not make that failure a success.
        if (!result.carryOn && port.write(hangUpCommand()) < 0)
            failed = true;
    }
    // Closed before the message, so the port is not held while the message is shown. A failed open
    // comes through here as well, after open() has shown its own message.
    port.close();
    if (failed)
        showMessage(alerts, ButtonSet::Cancel, Message::DialError);
    result.ok = !failed;
    return result;
}

QString handOverProgram(const AppSettings& settings)
{
    return fromAnsi(settings.settingTexts[SettingText::HandOverProgram]).trimmed();
}

bool handOverProgramMissing(const AppSettings& settings)
{
    const QString program = handOverProgram(settings);
    return !program.isEmpty() && !QFileInfo(program).isFile();
}

bool startHandOverProgram(const AppSettings& settings)
{
    const QString program = handOverProgram(settings);
    if (program.isEmpty())
        return false;
    // The path is the program itself, never split into words or handed to a shell.
    return QProcess::startDetached(program, {});
}

} // namespace kardeno
