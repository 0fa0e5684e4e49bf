#pragma once

#include "platform/Alerts.h"
#include "print/job/FormPrintCommands.h"

#include <array>
#include <functional>

namespace kardeno {

// "Formulare": which form file serves which purpose. Each button edits the setting it is named after.
class FormsController {
public:
    struct Button {
        FormSetting setting;
        const char* caption;
    };
    // The form buttons in the dialog's order.
    static constexpr std::array<Button, 8> Buttons{{
        {FormSetting::ParcelCard, "&Paketkarte"},
        {FormSetting::ParcelLabel, "Paketauf&kleber"},
        {FormSetting::AddressLabels, "Adressen&aufkleber"},
        {FormSetting::AddressList, "Adressen&liste"},
        {FormSetting::LetterA4, "A&4 - Brief"},
        {FormSetting::LetterA5, "A&5 - Brief"},
        {FormSetting::AddressExport, "Adressene&xport"},
        {FormSetting::LetterDl, "DL - &Brief"},
    }};

    // save and reload write and read the whole configuration file.
    FormsController(AppSettings& settings, FormFileChooser& chooser, AlertPresenter* alerts,
                    std::function<void()> save, std::function<void()> reload);

    QString form(FormSetting setting) const { return formOf(m_settings, setting); }
    // "Formular auswählen" starting at the current form; a chosen file replaces it, nothing chosen keeps it. A
    // name the configuration file cannot hold (a line break, a character outside Windows-1252) is refused with a
    // message and keeps the old form too.
    void chooseForm(FormSetting setting);
    // "&OK": every setting saved.
    void accept();
    // "&Abbruch": every setting read again from the file, which drops the forms chosen meanwhile.
    void cancel();

private:
    AppSettings& m_settings;
    FormFileChooser& m_chooser;
    AlertPresenter* m_alerts;
    std::function<void()> m_save;
    std::function<void()> m_reload;
};

} // namespace kardeno
