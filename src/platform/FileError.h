#pragma once

#include <QFileDevice>
#include <QString>

#include <cerrno>
#include <stdexcept>

namespace kardeno {

// The German text of a system error number (errno), whatever the locale.
QString systemErrorText(int errorNumber);

// The system error number behind a Qt file's failure; 0 when the file has none, or when the failure is one of Qt's
// own rules.
int errorNumberOf(const QFileDevice& file);

// The German text of a Qt file's failure: the text of its system error number, else Qt's own text (which the
// program's Qt translation gives in German).
QString fileErrorText(const QFileDevice& file);
// The same for any device: a Qt file's as above, any other device's own text.
QString deviceErrorText(const QIODevice& device);

// A failed file, memory or system operation inside a command. Its code is always a system error number (errno).
// The command wrapper reports it with message 0: the error number and a German description. Thrown while a
// database file is being opened, it should leave AppState::openingDatabaseFile set: the wrapper reads the flag
// when it catches the error, to choose the network wording, and clears it before the next command.
class FileError : public std::runtime_error {
public:
    FileError(int errorNumber, const QString& description);

    // A failed operation of a Qt file. Its code is the system error number behind the file's failure; when the file
    // tells none, errorNumber (errno right after the failure: the default reads it where the error is made); when
    // that is 0 too, the number follows the kind of the file's error.
    FileError(const QFileDevice& file, const QString& description, int errorNumber = errno);

    // "<system error text>: <path>"; an error number of 0 counts as an I/O error.
    static FileError onPath(int errorNumber, const QString& path);
    // "<German text of the file's failure>: <path>".
    static FileError onFile(const QFileDevice& file, const QString& path);

    // The error number that stands for a kind of Qt file error when the system gave none.
    static int errorNumberFor(QFileDevice::FileError kind);

    int code() const { return m_code; }
    const QString& description() const { return m_description; }

private:
    int m_code;
    QString m_description;
};

// A FileError raised while a data file was being opened. The command wrapper reports it in the network wording of
// message 0 also where no AppState::openingDatabaseFile was set: the whole-file jobs (sort, renumbering, cleanup,
// statistics) open the files by path.
class FileOpenError : public FileError {
public:
    using FileError::FileError;
    explicit FileOpenError(const FileError& error) : FileError(error) {}
};

} // namespace kardeno
