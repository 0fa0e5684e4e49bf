#pragma once

#include "comm/ModemPort.h"
#include "settings/AppContext.h"

#include <QByteArray>
#include <QList>

namespace kardeno {

// The window shown while the modem dials: "&Weiter" lets the call go on, "&Abbruch" cancels it.
class DialPrompt {
public:
    virtual ~DialPrompt() = default;
    // Runs the dial window until the user leaves it; true for "&Weiter", false for "&Abbruch".
    virtual bool run(AppContext& context) = 0;
};

// Without a window: the call goes on as after "&Weiter" (batch mode).
class CarryOnPrompt : public DialPrompt {
public:
    bool run(AppContext&) override { return true; }
};

// The dial window of the desktop program; installed once at start-up. Without one (batch mode, tests) nobody can
// cancel, and a dial goes on as after "&Weiter".
void setDialPrompt(DialPrompt* prompt);
DialPrompt* dialPrompt();

// The number as the modem gets it: every blank, ".", "(", ")" and "/" removed.
QByteArray dialableNumber(const QByteArray& modemField);

// What a dial sends, in order: the two initialisation commands and the dial command, each ended by a carriage
// return. An empty initialisation command still sends its carriage return.
QList<QByteArray> dialCommands(const AppSettings& settings, const QByteArray& number);
// What "&Abbruch" sends to hang up.
QByteArray hangUpCommand();

struct DialResult {
    bool carryOn = false; // the user chose "&Weiter": the caller's window closes
    bool ok = false;      // every command was written and no message was shown
};

// Dials the Modem field of an address: message 21 for an empty number, message 20 for a hand-over program that is
// set but missing (nothing sent then), the commands through the port (message 40 when it cannot be opened), the
// dial window, ";" and a carriage return after "&Abbruch", and message 16 after the port is closed when a write
// failed or the port could not be used.
DialResult dialAddress(AppContext& context, const QByteArray& modemField, ModemPort& port, DialPrompt& prompt);

// The hand-over program of the settings (trimmed); empty when none is set.
QString handOverProgram(const AppSettings& settings);
// True when a hand-over program is set but names no existing file.
bool handOverProgramMissing(const AppSettings& settings);
// Starts the hand-over program without waiting for it and without arguments; false when none is set or it could
// not be started (nobody is told: the dial window stays as it is).
bool startHandOverProgram(const AppSettings& settings);

} // namespace kardeno
