#pragma once

#include "print/job/PrinterSlots.h"
#include "settings/AppSettings.h"

#include <QString>

#include <optional>

namespace kardeno {

// The settings texts that name the form of each printing purpose, and the buttons of "Formulare" that edit them.
enum class FormSetting : int {
    ParcelLabel = SettingText::ParcelLabelForm,    // "Paketauf&kleber"
    AddressLabels = SettingText::AddressLabelForm, // "Adressen&aufkleber"
    AddressList = SettingText::AddressListForm,    // "Adressen&liste"
    LetterDl = SettingText::DlLetterForm,          // "DL - &Brief"
    ParcelCard = SettingText::ParcelCardForm,      // "&Paketkarte"
    LetterA4 = SettingText::A4LetterForm,          // "A&4 - Brief"
    LetterA5 = SettingText::A5LetterForm,          // "A&5 - Brief"
    AddressExport = SettingText::OwnExport,        // "Adressene&xport"
};
QString formOf(const AppSettings& settings, FormSetting setting);

// SettingFlags index of the copy count of the print command running now.
constexpr int CurrentCopiesFlag = SettingFlag::JobCopies;

// A print command of the "&Werkzeuge" menus: the title of the address window it opens, its form and its printer.
struct PrintCommand {
    const char* windowTitle;
    std::optional<FormSetting> form; // the form assigned in "Formulare"; none: the user chooses one
    bool choosesLetterText;          // ... in "Serienbrieftext auswählen" rather than "Formular auswählen"
    int slot;
    bool setsCopyCount;              // copies the slot's copy count into CurrentCopiesFlag
};

namespace PrintCommands {
constexpr PrintCommand SerialLetters{"Serienbrief drucken", std::nullopt, true, PrinterSlot::Standard, true};
constexpr PrintCommand ParcelLabel{"Paketaufkleber drucken", FormSetting::ParcelLabel, false, PrinterSlot::Label,
                                   true};
constexpr PrintCommand ParcelCard{"Paketkarte drucken", FormSetting::ParcelCard, false, PrinterSlot::Envelope, false};
constexpr PrintCommand LetterA4{"A4 Brief drucken", FormSetting::LetterA4, false, PrinterSlot::Envelope, true};
constexpr PrintCommand LetterA5{"A5 Brief drucken", FormSetting::LetterA5, false, PrinterSlot::Envelope, true};
constexpr PrintCommand LetterDl{"DL - Brief drucken", FormSetting::LetterDl, false, PrinterSlot::DlEnvelope, true};
constexpr PrintCommand OwnForm{"Kundenformular drucken", std::nullopt, false, PrinterSlot::Standard, true};
} // namespace PrintCommands

// The common open dialogs of printing.
class FormFileChooser {
public:
    virtual ~FormFileChooser() = default;
    // "Formular auswählen", starting at startPath; an empty text when the user chose nothing.
    virtual QString chooseFormFile(const QString& startPath) = 0;
    // "Serienbrieftext auswählen"; an empty text when the user chose nothing.
    virtual QString chooseLetterText() = 0;
};

// The form a command prints: asked for where the command chooses it; an empty text when the user chose none.
QString formForCommand(const PrintCommand& command, const AppSettings& settings, FormFileChooser& chooser);

// What a main-menu print command opens: the address window in print mode with this title, form and printer.
struct PrintWindowRequest {
    QString title;
    QString formPath;
    int slot;
};

// The steps of a main-menu print command before its window opens: the form (nothing when the user chose none),
// then the copy count of the command's slot into CurrentCopiesFlag unless the command keeps it.
std::optional<PrintWindowRequest> preparePrintCommand(const PrintCommand& command, AppSettings& settings,
                                                      FormFileChooser& chooser);

} // namespace kardeno
