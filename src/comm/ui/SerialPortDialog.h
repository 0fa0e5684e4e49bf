#pragma once

#include "comm/SerialPortSetup.h"
#include "platform/ui/ModalGuard.h"

#include <QDialog>
#include <QHash>

class QAbstractButton;
class QButtonGroup;

namespace kardeno {

// "serielle Schnittstelle einrichten": the port, baud rate, parity, data bits, stop bits and protocol of the
// modem. A device path that the settings name as the port is offered beside "COM1:" to "COM4:" and kept. "&OK" stores
// the choice, tests the port and saves the configuration (the dialog stays open when the test fails); "&Abbruch", Esc
// and the close box read every setting again from the configuration file.
class SerialPortDialog : public QDialog {
    Q_OBJECT
public:
    SerialPortDialog(AppContext& context, SerialDevice& device, QWidget* parent = nullptr);

    QAbstractButton* control(int id) const { return m_controls.value(id); }
    SerialSelection selection() const;
    // A failure of the configuration file ends the dialog and is thrown again here.
    void rethrowFailure() { m_guard.rethrow(); }

    void reject() override;

private:
    void addDevicePathChoice();
    void select(const SerialSelection& selection);
    void accepted();

    AppContext& m_context;
    SerialDevice& m_device;
    QByteArray m_devicePort; // the device path the settings name, offered as a further port ("/dev/ttyUSB0:")
    QHash<int, QAbstractButton*> m_controls;
    std::array<QButtonGroup*, SerialGroupCount> m_groups{};
    ModalGuard m_guard{*this};
};

// Runs the dialog with the real serial port until it is closed (for the special settings window).
void runSerialPortDialog(AppContext& context, QWidget* parent);

} // namespace kardeno
