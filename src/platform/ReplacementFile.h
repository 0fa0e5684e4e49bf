#pragma once

#include <QString>

#include <vector>

namespace kardeno {

// The new version of a file, written to a temporary file beside it and put in its place by one rename, so that
// a crash or a full disk never leaves a half-written file: until the rename the original is untouched.
// The temporary file has a name of its own (two runs never share one), the original's owner (where the process
// may set it), group and mode, and an exclusive lock while it lives; a lock this process holds on the original
// moves to the new file with the rename. Writes are buffered. A failed step returns false with lastError() (an
// errno value) and errorText() (the system's text and the file that failed) and removes the temporary file; so
// does destroying an object that was not committed.
class ReplacementFile {
public:
    // The temporary file is named after tempName ("ABCSort.TMP" gives "ABCSort-k3Xz9a.TMP") and lives in the
    // directory of the file targetPath resolves to, so that a symbolic link keeps pointing at the replaced file.
    ReplacementFile(const QString& targetPath, const QString& tempName);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file. Temporary files of this name left by runs that ended without cleaning up (no
    // lock holds them any more) are removed first.
    bool open();
    bool append(const char* data, qint64 size);
    // Positioned access to the temporary file, for a file built out of order (not mixed with append()).
    bool writeAt(qint64 offset, const char* data, qint64 size);
    // writeAt() past the system's file cache (O_DIRECT) for the whole blocks of a write that starts on a block
    // boundary, from a buffer that does too: a large file written so leaves little for finishWriting()'s sync. The
    // rest, and every write once the file system refused such a write, goes through writeAt().
    static constexpr qint64 BlockBytes = 4096;
    bool writeAtUncached(qint64 offset, const char* data, qint64 size);
    bool readAt(qint64 offset, char* data, qint64 size);
    // Writes out the buffer and syncs the data to the disk.
    bool finishWriting();
    // Renames the finished temporary file over the target and syncs the directory.
    bool replaceTarget();
    bool commit() { return finishWriting() && replaceTarget(); }
    void discard();

    int lastError() const { return m_lastError; }
    QString errorText() const;
    // Throws the last failure as FileError.
    [[noreturn]] void throwLastError() const;
    const QString& tempPath() const { return m_tempPath; }
    const QString& targetPath() const { return m_targetPath; }
    QString directory() const;

private:
    bool createUnique();
    bool takeOverAttributes();
    bool flushBuffer();
    int uncachedDescriptor();
    void closeUncached();
    bool fail(const QString& path);
    bool failWith(int error, const QString& path);

    QString m_targetPath;
    QString m_tempPrefix;
    QString m_tempSuffix;
    QString m_tempPath;
    int m_fd = -1;
    int m_uncachedFd = -1; // the temporary file opened with O_DIRECT; -1 not yet, NoUncachedWrites refused
    static constexpr int NoUncachedWrites = -2;
    bool m_written = false;
    int m_lastError = 0;
    QString m_errorPath;
    QString m_errorDescription;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

} // namespace kardeno
