/*
 * Settles the form of a print command, either from the settings or by asking the user, and packs
 * it with title and slot for the address window.
 */
#include "print/job/FormPrintCommands.h"

#include "platform/CodePage.h"
#include "print/job/PrinterSlots.h"

namespace kardeno {

QString formOf(const AppSettings& settings, FormSetting setting)
{
    return fromAnsi(settings.settingTexts[static_cast<std::size_t>(setting)]);
}

QString formForCommand(const PrintCommand& command, const AppSettings& settings, FormFileChooser& chooser)
{
    // An assigned form is returned without a dialog, even when its setting is empty.
    if (command.form)
        return formOf(settings, *command.form);
    return command.choosesLetterText ? chooser.chooseLetterText().trimmed() : chooser.chooseFormFile(QString());
}

std::optional<PrintWindowRequest> preparePrintCommand(const PrintCommand& command, AppSettings& settings,
                                                      FormFileChooser& chooser)
{
    const QString form = formForCommand(command, settings, chooser);
    // Leaving here, before the copy count is touched, keeps CurrentCopiesFlag as it was when the
    // user cancels.
    if (!command.form && form.trimmed().isEmpty())
        return std::nullopt;
    if (command.setsCopyCount)
        settings.settingFlags[CurrentCopiesFlag] = settings.settingFlags[slotCopyFlag(command.slot)];
    return PrintWindowRequest{QString::fromUtf8(command.windowTitle), form, command.slot};
}

} // namespace kardeno
