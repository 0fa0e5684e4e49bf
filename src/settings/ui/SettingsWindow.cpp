#include "settings/ui/SettingsWindow.h"

#include "platform/Beep.h"
#include "platform/ui/SystemFont.h"
#include "settings/ui/SettingsFormView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>

namespace kardeno {

namespace {

ModemSettingsActions& modemActions()
{
    static ModemSettingsActions actions;
    return actions;
}

GridMetrics gridOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    return GridMetrics{std::max(1, metrics.averageCharWidth()), std::max(1, metrics.lineSpacing())};
}

// The desktop behind the special window's two buttons.
class DesktopSettingsActions : public SettingsFormActions {
public:
    DesktopSettingsActions(AppContext& context) : m_context(context) {}
    void setWindow(QWidget* window) { m_window = window; }

    void beep() override { defaultBeep(); }
    void setUpSerialPort() override
    {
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
        return modemActions().chooseHandOverProgram && modemActions().chooseHandOverProgram(m_context, m_window);
    }

private:
    AppContext& m_context;
    QWidget* m_window = nullptr;
};

} // namespace

void setModemSettingsActions(ModemSettingsActions actions)
{
    modemActions() = std::move(actions);
}

SettingsWindow::SettingsWindow(SettingsFormController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setModal(true);
    setFont(systemFixedFont());
    const GridMetrics grid = gridOf(font());
    const SettingsGeometry geometry = settingsGeometry(grid);
    setWindowTitle(QString::fromUtf8(controller.form().title));

    m_form = new SettingsFormView(controller, grid, this);
    m_form->setFixedSize(geometry.window.size());
    setFixedSize(geometry.window.size());

    for (const SettingsButton& control : controller.form().buttons) {
        QAbstractButton* button = nullptr;
        if (control.checkBox) {
            auto* box = new QCheckBox(QString::fromUtf8(control.caption), m_form);
            box->setChecked(controller.addressCheck());
            // It stands inside a white frame, like the input fields.
            QPalette palette = box->palette();
            palette.setColor(QPalette::Window, Qt::white);
            palette.setColor(QPalette::WindowText, Qt::black);
            box->setPalette(palette);
            box->setAutoFillBackground(true);
            connect(box, &QCheckBox::toggled, this,
                    [this](bool checked) { act([&] { m_controller.setAddressCheck(checked); }); });
            button = box;
        } else {
            auto* push = new QPushButton(QString::fromUtf8(control.caption), m_form);
            push->setAutoDefault(false);
            button = push;
        }
        button->setObjectName(QStringLiteral("control%1").arg(control.id, 2, 16, QLatin1Char('0')));
        button->setFont(QApplication::font()); // the buttons speak in the proportional system font
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(settingsButtonRect(control, grid));
        if (control.id == SettingsControl::Help)
            button->setToolTip(QStringLiteral("Hilfe"));
        // Alt + letter is the window's own rule (the first control with that letter), not Qt's.
        button->setShortcut(QKeySequence());
        const int id = control.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { act([&] { m_controller.controlPressed(id); }); });
        m_buttons.insert(id, button);
    }

    connect(m_form, &SettingsFormView::keyTyped, this,
            [this](const KeyPress& press) { act([&] { m_controller.keyPressed(press); }); });
    connect(m_form, &SettingsFormView::fieldClicked, this,
            [this](int number) { act([&] { m_controller.fieldClicked(number); }); });
    connect(m_form, &SettingsFormView::caretClicked, this,
            [this](int column) { act([&] { m_controller.caretClicked(column); }); });

    move(geometry.window.topLeft());
    m_form->setFocus();
}

void SettingsWindow::act(const std::function<void()>& action)
{
    if (m_ending)
        return;
    if (!m_guard.run(action)) {
        m_ending = true;
        return;
    }
    sync();
}

void SettingsWindow::sync()
{
    m_form->update();
    if (m_controller.closeRequested() && !m_ending) {
        m_ending = true;
        done(QDialog::Accepted);
    }
}

void SettingsWindow::reject()
{
    act([&] { m_controller.closeBoxPressed(); });
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    event->ignore();
    act([&] { m_controller.closeBoxPressed(); });
}

void runSettingsWindow(SettingsWindowKind kind, AppContext& context, QWidget* parent)
{
    DesktopSettingsActions actions(context);
    SettingsFormController controller(kind, context, actions);
    SettingsWindow window(controller, parent);
    actions.setWindow(&window);
    window.exec();
    window.rethrowFailure();
}

} // namespace kardeno
