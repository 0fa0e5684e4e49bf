#pragma once

#include <QString>

#include <stdexcept>

namespace kardeno {

// A failed file, memory or system operation inside a command. The command wrapper reports it with
// message 0: the error number and a German description. Thrown while a database file is being opened, it should
// leave AppState::openingDatabaseFile set: the wrapper reads the flag when it catches the error, to choose the
// network wording, and clears it before the next command.
class FileError : public std::runtime_error {
public:
    FileError(int code, const QString& description)
        : std::runtime_error(description.toStdString()), m_code(code), m_description(description)
    {
    }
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
