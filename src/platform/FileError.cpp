/*
 * Turns failures of files and devices into German texts and into exceptions that carry an errno
 * value. Qt hands out a failure's text but not its number, so the number is found again by
 * comparing that text with the system's own texts, and then selects the entry in the German table.
 * Failures without a number keep Qt's text. The exception constructors use the same search for
 * their code and have fallbacks for when it finds nothing.
 */
#include "platform/FileError.h"

#include <QtGlobal>

namespace kardeno {
namespace {

// One row of the German table. The text is stored as UTF-8 bytes, so it has to be read with
// QString::fromUtf8 for the umlauts to survive.
struct ErrorText {
    int number;
    const char* text; // UTF-8
};

// The system errors a file, a device, a process start or a printer connection can end in. The system's own texts
// follow the locale and are English on most machines, so the program brings its own.
constexpr ErrorText ErrorTexts[] = {
    {EPERM, "Zugriff verweigert"},
    {ENOENT, "Datei oder Verzeichnis nicht gefunden"},
    {ESRCH, "Kein solcher Prozess"},
    {EINTR, "Durch ein Signal unterbrochen"},
    {EIO, "Ein-/Ausgabefehler"},
    {ENXIO, "Kein solches Gerät oder keine solche Adresse"},
    {E2BIG, "Die Argumentliste ist zu lang"},
    {ENOEXEC, "Die Datei ist kein ausführbares Programm"},
    {EBADF, "Die Datei ist nicht (passend) geöffnet"},
    {ECHILD, "Kein Kindprozess"},
    {EAGAIN, "Die Ressource ist zur Zeit nicht verfügbar"},
    {ENOMEM, "Nicht genügend Hauptspeicher"},
    {EACCES, "Zugriff verweigert"},
    {EFAULT, "Ungültige Speicheradresse"},
    {ENOTBLK, "Kein Blockgerät"},
    {EBUSY, "Das Gerät oder die Ressource ist belegt"},
    {EEXIST, "Die Datei gibt es schon"},
    {EXDEV, "Die Dateien liegen auf verschiedenen Dateisystemen"},
    {ENODEV, "Kein solches Gerät"},
    {ENOTDIR, "Ein Teil des Pfades ist kein Verzeichnis"},
    {EISDIR, "Der Name bezeichnet ein Verzeichnis"},
    {EINVAL, "Ungültiges Argument"},
    {ENFILE, "Zu viele offene Dateien im System"},
    {EMFILE, "Zu viele offene Dateien"},
    {ENOTTY, "Das Gerät kennt diese Steueranweisung nicht"},
    {ETXTBSY, "Die Programmdatei ist in Benutzung"},
    {EFBIG, "Die Datei ist zu groß"},
    {ENOSPC, "Kein Platz mehr auf dem Datenträger"},
    {ESPIPE, "Auf diesem Gerät kann nicht positioniert werden"},
    {EROFS, "Der Datenträger ist schreibgeschützt"},
    {EMLINK, "Zu viele Verknüpfungen"},
    {EPIPE, "Der Empfänger nimmt keine Daten mehr an"},
    {EDOM, "Der Wert liegt außerhalb des Definitionsbereichs"},
    {ERANGE, "Das Ergebnis ist zu groß"},
    {EDEADLK, "Eine Verklemmung wurde vermieden"},
    {ENAMETOOLONG, "Der Dateiname ist zu lang"},
    {ENOLCK, "Keine Sperren verfügbar"},
    {ENOSYS, "Die Funktion gibt es auf diesem System nicht"},
    {ENOTEMPTY, "Das Verzeichnis ist nicht leer"},
    {ELOOP, "Zu viele Ebenen symbolischer Verknüpfungen"},
    {ENODATA, "Keine Daten verfügbar"},
    {ETIME, "Die Zeit ist abgelaufen"},
    {ENOLINK, "Die Verbindung ist getrennt"},
    {EPROTO, "Protokollfehler"},
    {EOVERFLOW, "Der Wert ist zu groß für den Datentyp"},
    {EBADFD, "Die Datei ist in einem ungültigen Zustand"},
    {EILSEQ, "Ungültiges oder unvollständiges Zeichen"},
    {ENOTSOCK, "Kein Socket"},
    {EMSGSIZE, "Die Nachricht ist zu lang"},
    {EPROTONOSUPPORT, "Das Protokoll wird nicht unterstützt"},
    {EOPNOTSUPP, "Der Vorgang wird nicht unterstützt"},
    {EAFNOSUPPORT, "Die Adressfamilie wird nicht unterstützt"},
    {EADDRINUSE, "Die Adresse wird schon benutzt"},
    {EADDRNOTAVAIL, "Die Adresse ist nicht verfügbar"},
    {ENETDOWN, "Das Netzwerk ist nicht in Betrieb"},
    {ENETUNREACH, "Das Netzwerk ist nicht erreichbar"},
    {ENETRESET, "Das Netzwerk hat die Verbindung abgebaut"},
    {ECONNABORTED, "Die Verbindung wurde abgebrochen"},
    {ECONNRESET, "Die Gegenstelle hat die Verbindung zurückgesetzt"},
    {ENOBUFS, "Kein Pufferspeicher mehr verfügbar"},
    {EISCONN, "Die Verbindung besteht schon"},
    {ENOTCONN, "Keine Verbindung"},
    {ETIMEDOUT, "Zeitüberschreitung"},
    {ECONNREFUSED, "Die Verbindung wurde abgelehnt"},
    {EHOSTDOWN, "Der Rechner ist ausgeschaltet"},
    {EHOSTUNREACH, "Der Rechner ist nicht erreichbar"},
    {EALREADY, "Der Vorgang läuft schon"},
    {EINPROGRESS, "Der Vorgang ist im Gange"},
    {ESTALE, "Die Datei auf dem Netzlaufwerk gibt es so nicht mehr"},
    {EREMOTEIO, "Ein-/Ausgabefehler auf der Gegenseite"},
    {EDQUOT, "Das Speicherkontingent ist ausgeschöpft"},
    {ENOMEDIUM, "Kein Datenträger eingelegt"},
    {EMEDIUMTYPE, "Falsche Art von Datenträger"},
    {ECANCELED, "Der Vorgang wurde abgebrochen"},
    {EOWNERDEAD, "Der Besitzer ist beendet"},
    {ENOTRECOVERABLE, "Der Zustand lässt sich nicht wiederherstellen"},
};

// The numbers whose text the system can have given: Qt's text of a failure is the system's text of its number.
constexpr int HighestErrorNumber = 255;

} // namespace

// Searches the table from the top. On Linux EWOULDBLOCK and ENOTSUP have the values of EAGAIN and
// EOPNOTSUPP, so they find those rows and need none of their own.
QString systemErrorText(int errorNumber)
{
    for (const ErrorText& entry : ErrorTexts) {
        if (entry.number == errorNumber)
            return QString::fromUtf8(entry.text);
    }
    // A number without a row still gives a usable text: 200 becomes "Systemfehler Nr. 200".
    return QStringLiteral("Systemfehler Nr. %1").arg(errorNumber);
}

// Works backwards from the error string to the number. This holds only while the string is the
// unchanged system text in the same locale that qt_error_string uses now; a text Qt wrote itself
// matches no number and gives 0.
int errorNumberOf(const QFileDevice& file)
{
    if (file.error() == QFileDevice::NoError)
        return 0;
    const QString text = file.errorString();
    // Starts at 1 because 0 is the answer for "no number". If two numbers shared one text, the
    // lower would be returned.
    for (int number = 1; number <= HighestErrorNumber; ++number) {
        if (qt_error_string(number) == text)
            return number;
    }
    return 0;
}

QString fileErrorText(const QFileDevice& file)
{
    if (const int number = errorNumberOf(file))
        return systemErrorText(number);
    // Qt's own text (a rule of Qt's, no system error): German through the translation the program loads.
    return file.errorString();
}

QString deviceErrorText(const QIODevice& device)
{
    // The cast succeeds for QFileDevice and classes derived from it, such as QFile, and gives null
    // for other devices, which have no QFileDevice::error() to start the search from.
    if (const auto* file = qobject_cast<const QFileDevice*>(&device))
        return fileErrorText(*file);
    return device.errorString();
}

// The description is kept twice: as UTF-8 for what(), which catchers of std::exception read, and
// as a QString for description().
FileError::FileError(int errorNumber, const QString& description)
    : std::runtime_error(description.toStdString()), m_code(errorNumber), m_description(description)
{
}

// The code is chosen in three steps, and the first nonzero one wins: the number behind the file's
// text, the number passed in, the number for the kind of error. A file with a ResourceError, no
// matching text and an errorNumber of 0 thus ends up with ENOSPC.
FileError::FileError(const QFileDevice& file, const QString& description, int errorNumber)
    : FileError(errorNumberOf(file) != 0 ? errorNumberOf(file)
                : errorNumber != 0       ? errorNumber
                                         : errorNumberFor(file.error()),
                description)
{
}

FileError FileError::onPath(int errorNumber, const QString& path)
{
    // The replacement is made before the text is built, so code and description agree: 0 gives EIO
    // and "Ein-/Ausgabefehler: <path>".
    const int code = errorNumber != 0 ? errorNumber : EIO;
    return FileError(code, systemErrorText(code) + QStringLiteral(": ") + path);
}

FileError FileError::onFile(const QFileDevice& file, const QString& path)
{
    // Text and code are derived separately. When the file has no system number, the text is Qt's
    // own while the code comes from the constructor's fallbacks.
    return FileError(file, fileErrorText(file) + QStringLiteral(": ") + path);
}

int FileError::errorNumberFor(QFileDevice::FileError kind)
{
    switch (kind) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
        return EACCES;
    case QFileDevice::ResourceError:
        return ENOSPC;
    case QFileDevice::PositionError:
        return EINVAL;
    case QFileDevice::AbortError:
        return ECANCELED;
    case QFileDevice::TimeOutError:
        return ETIMEDOUT;
    // Read, write and unspecified errors land here, as does NoError, so the result is never 0.
    default:
        return EIO;
    }
}

} // namespace kardeno
