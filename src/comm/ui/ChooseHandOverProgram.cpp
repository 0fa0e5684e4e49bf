/*
 * Asks for an existing EXE file and puts its trimmed path, as ANSI bytes, into the settings held
 * in memory; a path that ANSI cannot hold brings a message and leaves the setting as it was.
 */
#include "comm/ui/ChooseHandOverProgram.h"

#include "platform/CodePage.h"
#include "platform/ui/FileChoice.h"
#include "settings/SettingIndex.h"

namespace kardeno {

bool chooseHandOverProgram(AppContext& context, QWidget* parent)
{
    const QString chosen = chooseExistingFile(parent, QStringLiteral("Programm zur Modemübergabe wählen"),
                                              QStringLiteral("PRG (*.EXE)"), QStringLiteral("*.EXE"))
                               .trimmed();
    // The test follows the trimming, so a name of nothing but blanks counts as cancelled too.
    if (chosen.isEmpty())
        return false;
    // The configuration file keeps Windows-1252 text: another character would name a different file.
    if (!fitsAnsi(chosen)) {
        showMessage(*context.alerts, ButtonSet::Cancel, Message::FileNameUnusable);
        return false;
    }
    context.settings.settingTexts[SettingText::HandOverProgram] = toAnsi(chosen);
    return true;
}

} // namespace kardeno
