#pragma once

#include "platform/FileError.h" // systemErrorText for the error numbers of lastError()

#include <QString>

#include <cstdint>
#include <sys/types.h>

namespace kardeno {

enum class FileAccess {
    // For reading and writing, created empty when missing. A file this process may only read (no permission to
    // write, a read-only file system) is opened for reading, and every write then fails with that cause.
    ReadWrite,
    // For reading only; a missing file reads as an empty one and is not created.
    ReadOnly,
};

// One file of fixed-size records. Every read and write is one positioned system call; nothing is buffered, so
// every operation sees the others' writes. A run that holds the file alone (or reads it once through) may keep its
// length in memory instead (holdLength()).
class RecordFile {
public:
    explicit RecordFile(int recordSize) : m_recordSize(recordSize) {}
    ~RecordFile() { close(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Throws FileOpenError when the file can neither be opened nor created, and when the name is no regular file (a
    // directory, a FIFO, a device).
    void open(const QString& path, FileAccess access = FileAccess::ReadWrite);
    void close();
    bool isOpen() const { return m_fd >= 0 || m_absent; }
    // Writes are refused: the file was opened read-only or could only be opened for reading.
    bool isReadOnly() const { return m_writeError != 0; }
    // The file's identity, to tell whether it is the file a lock holds (false when it is not open).
    bool identity(dev_t& device, ino_t& inode) const;
    const QString& path() const { return m_path; }
    int recordSize() const { return m_recordSize; }

    qint64 length() const;       // throws FileError when the length cannot be read
    std::int32_t count() const;  // whole records in the file

    // From now until close(), the length is asked of the system once and then kept up to date by this object's own
    // writes, so that counting and writing cost no system call for it. Only for a run that holds the file alone, or
    // that need not see other programs' writes. Throws FileError when the length cannot be read.
    void holdLength();

    // Reads `records` consecutive records starting at index into out; returns how many were read completely
    // (fewer at the end of the file or after a read error, see lastError()).
    int read(std::int32_t index, char* out, int records = 1);
    // Writes one record at index. On failure the file keeps its previous length and false is returned.
    bool write(std::int32_t index, const char* data) { return writeRecords(index, data, 1) == 1; }
    // Writes `records` consecutive records starting at index with one positioned write; returns how many reached the
    // file completely. A record that only partly reached the end of the file is taken back, so that the file keeps
    // whole records; lastError() tells why the rest failed.
    int writeRecords(std::int32_t index, const char* data, int records);
    // Cuts the file to its first `records` records. False (see lastError()) when that fails.
    bool truncateRecords(std::int32_t records);

    // An exclusive advisory lock (flock) on the open file, for a read, check and write that no other opening of
    // the file (in this or another program) may come between. Waits up to waitMilliseconds for another holder;
    // false when the lock could not be had (lastError() tells why). Closing the file releases it.
    bool lockExclusive(int waitMilliseconds);
    void unlock();

    int lastError() const { return m_lastError; }
    // Throws the last read or write error (an I/O error when none was recorded) as FileError.
    [[noreturn]] void throwLastError() const;

private:
    // The length as the system or the held length gives it; false with lastError() when it cannot be read.
    bool currentLength(qint64& length);

    int m_recordSize;
    int m_fd = -1;
    bool m_absent = false; // opened read-only but missing: an empty file
    int m_writeError = 0;  // why writes are refused
    int m_lastError = 0;
    qint64 m_heldLength = -1; // the kept length (holdLength()); -1: asked of the system each time
    QString m_path;
};

} // namespace kardeno
