/*
 * Assembles a settings window from its controller's form and runs it modally. The controller
 * reaches the desktop through DesktopSettingsActions, which passes the special window's two
 * buttons on to the functions installed with setModemSettingsActions(). Those functions are held
 * once for the whole program and are looked up at each call.
 */
#include "settings/ui/SettingsWindow.h"

#include "gridform/ui/FormPainting.h"
#include "platform/Beep.h"
#include "platform/ui/SystemFont.h"

#include <QApplication>
#include <QCheckBox>

namespace kardeno {

namespace {

// A function-local static exists from its first use on, so installing the functions does not
// depend on the order of static initialisation.
ModemSettingsActions& modemActions()
{
    static ModemSettingsActions actions;
    return actions;
}

// The desktop behind the special window's two buttons.
class DesktopSettingsActions : public SettingsFormActions {
public:
    DesktopSettingsActions(AppContext& context) : m_context(context) {}
    void setWindow(QWidget* window) { m_window = window; }

    void beep() override { defaultBeep(); }
    void setUpSerialPort() override
    {
        // Calling an empty std::function would throw, so a missing function ends here quietly.
        if (!modemActions().setUpSerialPort)
            return;
        modemActions().setUpSerialPort(m_context, m_window);
        if (m_window) {
            m_window->raise();
            m_window->activateWindow();
        }
    }
    bool chooseHandOverProgram() override
    {
        // Without an installed function the answer is false, the same as when that function
        // returns false.
        return modemActions().chooseHandOverProgram && modemActions().chooseHandOverProgram(m_context, m_window);
    }

private:
    AppContext& m_context;
    // Null until setWindow(): the controller needs the actions and the window needs the
    // controller, so the window can only be made known last.
    QWidget* m_window = nullptr;
};

} // namespace

void setModemSettingsActions(ModemSettingsActions actions)
{
    modemActions() = std::move(actions);
}

SettingsWindow::SettingsWindow(SettingsFormController& controller, QWidget* parent)
    : GridFormWindow(controller, systemFixedFont(), parent)
{
    setObjectName(QStringLiteral("settingsWindow"));
    form()->setObjectName(QStringLiteral("settingsForm"));
    const QRect place = settingsWindowRect(grid());
    form()->setFixedSize(place.size());
    setFixedSize(place.size());
    form()->setBackdrop([this](QPainter& painter) { paintButtonPanel(painter, buttonPanel(grid())); });

    // Has to come before the loop, which looks up each button by its id and dereferences it.
    addButtons(controller.form().buttons);
    for (const GridButton& control : controller.form().buttons)
        button(control.id)->setFont(QApplication::font()); // the buttons speak in the proportional system font
    if (auto* box = qobject_cast<QCheckBox*>(button(SettingsControl::AddressCheck))) {
        // Set before toggled is connected, so showing the stored value does not call
        // setAddressCheck().
        box->setChecked(controller.addressCheck());
        // It stands inside a white frame, like the input fields.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(palette);
        // Without this the box would not paint the white Window colour behind itself.
        box->setAutoFillBackground(true);
        connect(box, &QCheckBox::toggled, this,
                [this, &controller](bool checked) { act([&] { controller.setAddressCheck(checked); }); });
    }
    move(place.topLeft());
}

void runSettingsWindow(SettingsWindowKind kind, AppContext& context, QWidget* parent)
{
    // Each object refers to the one before it, so the order of these locals matters: they are
    // destroyed in reverse, the window first and the actions last.
    DesktopSettingsActions actions(context);
    SettingsFormController controller(kind, context, actions);
    SettingsWindow window(controller, parent);
    actions.setWindow(&window);
    window.exec();
    window.rethrowFailure();
}

} // namespace kardeno
