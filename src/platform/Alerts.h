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

// The numbered messages, by name. The number is the message's number in the program's message table
// (Messages.cpp); only the table and these names spell the numbers out.
enum class Message : int {
    SystemError = 0,            // a failure trapped by the command wrapper (network wording while opening a file)
    ConfirmQuit = 1,            // "Wollen Sie wirklich ... verlassen ?"
    DataNotSaved = 2,           // a record write failed
    NotAnAddressFile = 3,       // "Dies ist keine ZEK-Kardeno Adressendatei!!"
    CannotOverwrite = 4,        // "Diese Datenbank kann nicht überschrieben werden!"
    ConfirmDeleteDatabase = 5,  // "Datenbank wirklich löschen"
    TextTooLarge = 6,           // a text beyond the editor's limit
    ConfirmLeaveEditor = 7,     // leave the editor, text unchanged
    ConfirmLeaveEditorSave = 8, // leave the editor, text changed: save first?
    ConfirmClearText = 9,       // "&Neu" in the editor
    ConfirmDeleteCustomer = 10, // the address window's " &Löschen "
    ConfirmRenumber = 11,       // "Datenbank duchnummerieren"
    ConfirmCleanup = 12,        // "Datenbank säubern"
    NoSpaceToSort = 13,         // too little space for the sort's replacement file
    SerialLetterError = 15,     // a form that cannot be expanded
    DialError = 16,             // "Fehler bei beim Wählen!"
    ConfirmClearRecord = 17,    // " &Säubern " of a form window
    AppointmentEmpty = 19,      // an empty appointment is not stored
    HandOverMissing = 20,       // the hand-over program of the settings is not there
    NoModemNumber = 21,         // the address has no number to dial
    ConfirmDeleteAll = 22,      // a new database over an existing one
    AlmostEmptyRecord = 28,     // store an almost empty address anyway?
    ConfirmCopyRecord = 34,     // the address window's " &Kopieren "
    ConfirmDeleteRecord = 36,   // delete an appointment
    StoreFirst = 39,            // the shown address must be stored before this function
    SerialPortError = 40,       // the serial port cannot be opened or set up
    SimilarFound = 45,          // similar addresses found: look at them?
    SortCopyFailed = 47,        // the sort or a database copy could not be finished
    ZekeximMissing = 50,        // the import/export program is not in the current directory
    ImportFailed = 51,          // a damaged import file
    FileNameUnusable = 60,      // a chosen file name is too long for its field or holds characters it cannot keep
    BelvinaNotMaintained = 70,  // sorting or cleanup asked for a ZEK-Belvina database ("KUNDEN.ARD")
    NameNotStorable = 71,       // a chosen database name has characters the configuration cannot keep
    DatabaseBusy = 72,          // another program is using the database (sorting it, or has it open)
    LabelSheetAllUsed = 80,     // a label sheet on which every label stays empty is not printed
    LabelSheetTooLarge = 81,    // a label sheet of more than 800 labels (from a layout file) is not printed
    LabelFileDamaged = 82,      // a label layout file without its 11 lines
    LabelFileUnreadable = 83,   // a label layout file that cannot be read
    LabelFileNotWritten = 84,   // a label layout file that cannot be written
    OutputIsInput = 85,         // an output file that is one of the files the program reads (the database, ...)
    LabelsOffSheet = 88,        // margins or gaps so wide that the labels do not lie on the paper
    AppointmentChanged = 90,    // another program changed or deleted the appointment meanwhile
};

// The most bytes of a text file that the editor and the form expansion take in; a longer file is reported with
// message 6, which names this number, and cut after it.
constexpr int TextLoadLimit = 32000;

// The button sets of showMessage.
enum class ButtonSet : int {
    Cancel = 0,      // " &Abbruch "
    Ok = 1,          // " &OK "
    YesNo = 2,       // " &Ja | &Nein "
    YesNoCancel = 3, // " &Ja | &Nein | &Abbruch "
};

// What showMessage returns: the 1-based button index, 0 when nothing was shown.
enum Answer : int {
    AnswerNone = 0,
    AnswerFirst = 1, // the only button of sets 0 and 1
    AnswerYes = 1,
    AnswerNo = 2,
    AnswerCancel = 3,
};

// What messages 0, 2 and 52 say after their fixed lines; any other message shows a given errorText as a line of
// its own after its text (the cause of a failure and the file it concerns).
struct MessageDetail {
    int errorCode = 0;
    QString errorText;
    bool openingDatabaseFile = false; // message 0 then uses its network wording
};

// A button set outside the four of ButtonSet shows nothing and returns AnswerNone.
QString messageText(Message message, const MessageDetail& detail = {});
int messageIcon(Message message);
QString buttonSetCaptions(ButtonSet buttons);
int showMessage(AlertPresenter& alerts, ButtonSet buttons, Message message, const MessageDetail& detail = {});

// How a box lays out its text: at most MaxAlertTextLength characters are used, "|" breaks lines and a line of
// one blank is an empty line. Button captions are split at "|" and keep their blanks.
constexpr int MaxAlertTextLength = 1000;
QStringList alertLines(const QString& text);
QStringList alertButtons(const QString& captions);

} // namespace kardeno
