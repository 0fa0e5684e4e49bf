#pragma once

#include "gridform/GridFormController.h"
#include "settings/AppContext.h"
#include "settings/SettingsFormLayout.h"

#include <QByteArray>

namespace kardeno {

// What a settings window asks of the desktop beyond the settings themselves.
class SettingsFormActions {
public:
    virtual ~SettingsFormActions() = default;
    virtual void beep() = 0;
    // The special window's "serielle Schnittstelle &einrichten": the serial port dialog, which may save or reload
    // the settings.
    virtual void setUpSerialPort() = 0;
    // The special window's "Übergabeprogramm &wählen": true when the hand-over program of the settings changed.
    virtual bool chooseHandOverProgram() = 0;
};

// The rules of the sender, general and special settings windows: which field takes the keys, where the typed
// values go in the settings, and what the buttons do. The window draws what this class holds and forwards the
// user's acts. " Ü&bernehmen " saves the whole configuration, " &Abbruch " and Esc read it again; a failure to
// write the file is thrown (FileError) to the caller.
class SettingsFormController : public GridFormController {
public:
    SettingsFormController(SettingsWindowKind kind, AppContext& context, SettingsFormActions& actions);

    // What the window shows.
    const SettingsForm& form() const { return m_form; }
    QString caption() const override { return QString::fromUtf8(m_form.title); }
    std::vector<GridText> labels() const override;
    QByteArray slotText(int slot) const override;
    FieldRegistry registry(const GridMetrics& grid) const override { return m_form.registry(grid); }
    int slotForRegistryNumber(int number) const override { return m_form.slotForRegistryNumber(number); }
    std::vector<QRect> inputFrames(const GridMetrics& grid) const override { return m_form.inputFrames(grid); }

    // The general window's check box "Adressenvergleich": set from the option bits on opening, taken over on accept.
    bool addressCheck() const { return m_addressCheck; }
    void setAddressCheck(bool checked) { m_addressCheck = checked; }

protected:
    void fieldEnded(const FormEvent& event) override;
    std::optional<int> mnemonicControl(char letter) const override
    {
        return controlForMnemonic(letter, m_form.buttons);
    }
    void beep() override { m_actions.beep(); }

private:
    QByteArray storedText(int slot) const;
    void store(int slot, const QByteArray& text);
    void enterSlot(int slot);
    void dispatch(int id);
    void accept();
    void cancel();
    void clean();

    const SettingsForm& m_form;
    AppContext& m_context;
    SettingsFormActions& m_actions;
    AppSettings m_openedWith; // put back on cancel when there is no configuration file to read again
    QByteArray m_offered;     // the text the current field started with
    bool m_addressCheck = false;
};

// Reads a number as the settings windows take it: the decimal number at the start of the text, 0 without one.
double settingsNumber(const QByteArray& text);
// A printer margin keeps the low 8 bits of the whole number (-1 gives 255).
std::uint8_t marginByte(double value);

} // namespace kardeno
