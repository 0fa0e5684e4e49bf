#pragma once

#include <QIODevice>
#include <QString>

#include <memory>

namespace kardeno {

class ReplacementFile;

// A file the program writes as its output: an export, a PDF file, an expanded file, the configuration.
//
// - A regular file, or a name nothing has yet, is written to a temporary file beside it, which takes its place by
//   one rename when commit() finds it complete (ReplacementFile). Until then an old file stays as it was: a run that
//   fails, runs out of space or is killed leaves no cut or mixed file. An existing file this process may not write
//   to is refused, as is a directory.
// - An existing FIFO or device is written into directly: a file renamed over it would take its place.
//
// Writes are kept in the replacement's buffer or go straight to the device. The first failure is kept: every later
// write and commit() then fail, and error() and errorText() say why. Destroying or closing an output that was not
// committed discards the temporary file.
class OutputFile : public QIODevice {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens for writing (the mode is always WriteOnly). False with error() when the target cannot be written.
    bool open(OpenMode mode = WriteOnly) override;
    // Everything written has reached the target: the replacement took the old file's place, or the device took every
    // byte. Closes the output.
    bool commit();
    // Gives up: the temporary file goes, an old file stays as it was.
    void close() override;
    bool isSequential() const override { return true; }

    const QString& path() const { return m_path; }
    // The target is a FIFO or a device, written into directly.
    bool writesDirectly() const { return m_fd >= 0; }
    int error() const { return m_error; }
    // "<German text of the system error>: <path>"; empty without a failure.
    QString errorText() const;
    // Throws the failure as FileError.
    [[noreturn]] void throwError() const;

    // Removes the temporary files that earlier runs writing to target left behind (killed, crashed): those no
    // running program holds any more.
    static void removeLeftovers(const QString& target);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool fail(int error);
    bool writeDirectly(const char* data, qint64 size);

    QString m_path;
    std::unique_ptr<ReplacementFile> m_replacement;
    int m_fd = -1;
    int m_error = 0;
};

} // namespace kardeno
