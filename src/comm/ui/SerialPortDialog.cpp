/*
 * Builds the serial port dialog from the table serialDialogControls() and carries a choice between
 * the settings, the radio buttons and the port setup. There is one button group per setting and
 * the control ids serve as button ids, so a SerialSelection is simply the checked id of each
 * group. The constructor marks what the settings say; OK passes the marked choice to
 * acceptSerialSelection(), and cancelling runs cancelSerialSetup(). Both run inside m_guard, and
 * runSerialPortDialog() throws a kept failure again once the dialog's event loop has ended.
 */
#include "comm/ui/SerialPortDialog.h"

#include "comm/ui/DialogFont.h"
#include "platform/Help.h"
#include "settings/SettingIndex.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace kardeno {

SerialPortDialog::SerialPortDialog(AppContext& context, SerialDevice& device, QWidget* parent)
    : QDialog(parent), m_context(context), m_device(device)
{
    setObjectName(QStringLiteral("serialPortDialog"));
    setWindowTitle(QStringLiteral("serielle Schnittstelle einrichten"));
    setModal(true);
    setFont(dialogFont());
    setFixedSize(511, 377);
    move(70, 5);

    // The groups must exist before the table is read, because each radio button joins its group as
    // it is made.
    for (int group = 0; group < SerialGroupCount; ++group) {
        m_groups[group] = new QButtonGroup(this);
        m_groups[group]->setExclusive(true);
    }
    for (const SerialDialogControl& c : serialDialogControls()) {
        const QString caption = QString::fromUtf8(c.caption);
        QWidget* widget = nullptr;
        switch (c.kind) {
        case SerialDialogControl::Kind::GroupBox:
            widget = new QGroupBox(caption, this);
            break;
        case SerialDialogControl::Kind::Radio: {
            auto* radio = new QRadioButton(caption, this);
            // All radio buttons are children of the dialog, not of the frames. Without these
            // groups Qt would treat them as one set, and choosing a baud rate would clear the
            // port.
            m_groups[serialGroupOf(c.id)]->addButton(radio, c.id);
            m_controls.insert(c.id, radio);
            widget = radio;
            break;
        }
        case SerialDialogControl::Kind::Push: {
            auto* button = new QPushButton(caption, this);
            button->setAutoDefault(false);
            m_controls.insert(c.id, button);
            widget = button;
            break;
        }
        }
        widget->setObjectName(QStringLiteral("control%1").arg(c.id));
        widget->setGeometry(c.x, c.y, c.width, c.height);
    }
    // Has to come before select() below, which can mark the device path only if its button is
    // already in the port group.
    addDevicePathChoice();
    connect(control(SerialDialogId::Ok), &QAbstractButton::clicked, this, [this] { m_guard.run([this] { accepted(); }); });
    connect(control(SerialDialogId::Help), &QAbstractButton::clicked, this,
            [] { showHelpTopic(QStringLiteral("Schnittstellendialog")); });
    connect(control(SerialDialogId::Cancel), &QAbstractButton::clicked, this, &SerialPortDialog::reject);

    const auto& texts = context.settings.settingTexts;
    select(selectionFromSettings(texts[SettingText::SerialPort], texts[SettingText::SerialProtocol]));
    qobject_cast<QPushButton*>(control(SerialDialogId::Ok))->setDefault(true);
    control(SerialDialogId::Ok)->setFocus();
}

// A device path in the settings ("/dev/ttyUSB0:") is a further port choice, in a third row of "Schnittstelle":
// the frame grows and the push buttons move down by the room it takes.
void SerialPortDialog::addDevicePathChoice()
{
    m_devicePort = devicePathPort(m_context.settings.settingTexts[SettingText::SerialPort]);
    if (m_devicePort.isEmpty())
        return;
    constexpr int RowHeight = 30;
    constexpr int ExtraRoom = 15;
    auto* frame = findChild<QWidget*>(QStringLiteral("control%1").arg(SerialDialogId::PortFrame));
    // The frame gains a full row of 30 pixels while the buttons move down by 15; the window keeps
    // its fixed size.
    frame->resize(frame->width(), frame->height() + RowHeight);
    for (const int id : {SerialDialogId::Ok, SerialDialogId::Help, SerialDialogId::Cancel})
        control(id)->move(control(id)->x(), control(id)->y() + ExtraRoom);

    const QString path = QString::fromLocal8Bit(m_devicePort);
    auto* radio = new QRadioButton(this);
    radio->setObjectName(QStringLiteral("control%1").arg(SerialDialogId::DevicePath));
    radio->setGeometry(25, 250, 185, 25);
    const int textWidth = radio->width() - radio->iconSize().width() - 12;
    // A long path loses its middle, so both ends stay readable, and the tooltip shows all of it.
    // The "&" is doubled after the shortening, so that the width is measured on the text as seen
    // and no pair is cut: "a&b" is set as "a&&b" and appears as "a&b".
    QString shown = radio->fontMetrics().elidedText(path, Qt::ElideMiddle, textWidth);
    radio->setText(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
    radio->setToolTip(path);
    m_groups[PortGroup]->addButton(radio, SerialDialogId::DevicePath);
    m_controls.insert(SerialDialogId::DevicePath, radio);
}

SerialSelection SerialPortDialog::selection() const
{
    SerialSelection chosen{};
    // A group with nothing checked gives -1.
    for (int group = 0; group < SerialGroupCount; ++group)
        chosen[group] = m_groups[group]->checkedId();
    return chosen;
}

void SerialPortDialog::select(const SerialSelection& selection)
{
    for (int group = 0; group < SerialGroupCount; ++group) {
        // An id without a button in its group leaves that group as it is.
        if (QAbstractButton* button = m_groups[group]->button(selection[group]))
            button->setChecked(true);
    }
}

void SerialPortDialog::accepted()
{
    const SerialSelection chosen = selection();
    if (acceptSerialSelection(m_context, m_device, chosen, m_devicePort))
        accept();
    else
        select(chosen);
}

void SerialPortDialog::reject()
{
    // The window closes only when the guarded call reports success.
    if (m_guard.run([this] { cancelSerialSetup(m_context); }))
        QDialog::reject();
}

void runSerialPortDialog(AppContext& context, QWidget* parent)
{
    // Declared before the dialog, which holds a reference to it, and so destroyed after it.
    QtSerialDevice device;
    SerialPortDialog dialog(context, device, parent);
    dialog.exec();
    dialog.rethrowFailure();
}

} // namespace kardeno
