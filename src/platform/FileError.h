#pragma once

#include <QString>

#include <stdexcept>

namespace kardeno {

// A failed file, memory or system operation inside a command. The command wrapper reports it with
// message 0: the error number and a German description.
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

} // namespace kardeno
