/*
 * Edits the form names directly in the shared settings, so a choice takes effect in memory at
 * once. accept then writes the settings out, while cancel relies on reload to undo the choices.
 */
#include "print/job/FormsSettings.h"

#include "platform/CodePage.h"

namespace kardeno {

FormsController::FormsController(AppSettings& settings, FormFileChooser& chooser, AlertPresenter* alerts,
                                 std::function<void()> save, std::function<void()> reload)
    : m_settings(settings),
      m_chooser(chooser),
      m_alerts(alerts),
      m_save(std::move(save)),
      m_reload(std::move(reload))
{
}

void FormsController::chooseForm(FormSetting setting)
{
    const QString chosen = m_chooser.chooseFormFile(form(setting));
    if (chosen.trimmed().isEmpty())
        return;
    // Each setting is one line of the configuration file, in Windows-1252.
    const QByteArray stored = toAnsi(chosen);
    // The round trip through Windows-1252 shows a lost character, but a line break survives it and
    // needs its own test. Without an alert presenter the name is refused silently.
    if (chosen.contains(QLatin1Char('\n')) || chosen.contains(QLatin1Char('\r')) || fromAnsi(stored) != chosen) {
        if (m_alerts)
            showMessage(*m_alerts, ButtonSet::Cancel, Message::NameNotStorable, {0, chosen, false});
        return;
    }
    m_settings.settingTexts[static_cast<std::size_t>(setting)] = stored;
}

void FormsController::accept()
{
    if (m_save)
        m_save();
}

void FormsController::cancel()
{
    // Without a reload function the changed names stay in the settings.
    if (m_reload)
        m_reload();
}

} // namespace kardeno
