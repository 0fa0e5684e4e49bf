#pragma once

#include <QString>
#include <QStringList>

namespace kardeno {

enum AlertIcon {
    IconExclamation = 1,
    IconQuestion = 2,
    IconStop = 3,
    IconInformation = 4,
    IconProgram = 5,
};

// Everything the program asks or tells the user goes through one of these.
// The desktop build shows a modal box; tests and batch mode answer without a display.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;

    // text: lines separated by "|"; buttons: captions separated by "|".
    // Returns the 1-based index of the chosen button.
    virtual int alertBox(int icon, const QString& text, int defaultButton, const QString& buttons) = 0;
};

// What messages 0 and 2 say after their fixed lines.
struct MessageDetail {
    int errorCode = 0;
    QString errorText;
    bool openingDatabaseFile = false; // message 0 then uses its network wording
};

// The numbered messages. Button sets: 0 " &Abbruch ", 1 " &OK ", 2 " &Ja | &Nein ",
// 3 " &Ja | &Nein | &Abbruch ". A set outside 0..3 shows nothing and returns 0.
QString messageText(int number, const MessageDetail& detail = {});
int messageIcon(int number);
QString buttonSetCaptions(int buttonSet);
int showMessage(AlertPresenter& alerts, int buttonSet, int number, const MessageDetail& detail = {});

// How a box lays out its text: at most MaxAlertTextLength characters are used, "|" breaks lines and a line of
// one blank is an empty line. Button captions are split at "|" and keep their blanks.
constexpr int MaxAlertTextLength = 1000;
QStringList alertLines(const QString& text);
QStringList alertButtons(const QString& captions);

} // namespace kardeno
