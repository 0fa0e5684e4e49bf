#pragma once

#include "platform/FileError.h" // systemErrorText for the error numbers of lastError()

#include <QString>

#include <cstdint>

namespace kardeno {

// One file of fixed-size records, opened for reading and writing (created empty when missing). Every read and
// write is one positioned system call; nothing is buffered, so every operation sees the others' writes.
class RecordFile {
public:
    explicit RecordFile(int recordSize) : m_recordSize(recordSize) {}
    ~RecordFile() { close(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Throws FileOpenError when the file can neither be opened nor created.
    void open(const QString& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }
    int recordSize() const { return m_recordSize; }

    qint64 length() const;       // throws FileError when the length cannot be read
    std::int32_t count() const;  // whole records in the file

    // Reads `records` consecutive records starting at index into out; returns how many were read completely
    // (fewer at the end of the file or after a read error, see lastError()).
    int read(std::int32_t index, char* out, int records = 1);
    // Writes one record at index. On failure the file keeps its previous length and false is returned.
    bool write(std::int32_t index, const char* data);

    int lastError() const { return m_lastError; }
    // Throws the last read or write error (an I/O error when none was recorded) as FileError.
    [[noreturn]] void throwLastError() const;

private:
    int m_recordSize;
    int m_fd = -1;
    int m_lastError = 0;
    QString m_path;
};

} // namespace kardeno
