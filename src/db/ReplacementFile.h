#pragma once

#include <QString>

#include <vector>

namespace kardeno {

// The new version of a file, written to a temporary file beside it and put in its place by one rename, so that
// a crash or a full disk never leaves a half-written file: until the rename the original is untouched.
// Writes are buffered. A failed step returns false with lastError() (an errno value) and removes the
// temporary file; so does destroying an object that was not committed.
class ReplacementFile {
public:
    // The temporary file tempName lives in the directory of the file targetPath resolves to, so that a
    // symbolic link keeps pointing at the replaced file.
    ReplacementFile(const QString& targetPath, const QString& tempName);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file afresh (a stale one from an earlier crash is removed first), with the
    // permissions of the target when it exists.
    bool open();
    bool append(const char* data, qint64 size);
    // Positioned access to the temporary file, for a file built out of order (not mixed with append()).
    bool writeAt(qint64 offset, const char* data, qint64 size);
    bool readAt(qint64 offset, char* data, qint64 size);
    // Writes out the buffer, syncs the data to the disk and closes the temporary file.
    bool finishWriting();
    // Renames the finished temporary file over the target and syncs the directory.
    bool replaceTarget();
    bool commit() { return finishWriting() && replaceTarget(); }
    void discard();

    int lastError() const { return m_lastError; }
    const QString& tempPath() const { return m_tempPath; }
    const QString& targetPath() const { return m_targetPath; }

private:
    bool flushBuffer();
    bool fail();

    QString m_targetPath;
    QString m_tempPath;
    int m_fd = -1;
    bool m_tempExists = false;
    int m_lastError = 0;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

} // namespace kardeno
