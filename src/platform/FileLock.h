#pragma once

#include "platform/FileError.h"

#include <QString>

#include <sys/types.h>

namespace kardeno {

enum class LockMode { Shared, Exclusive };

struct LockedFile; // a file this process holds locks on (FileLock.cpp)

// An advisory lock (flock) on a file, taken without waiting: shared locks of several programs go together, an
// exclusive one excludes every other. Programs that follow the same rule never rewrite a file that another one
// is using. Within one process all locks on one file go through a single open file, so they nest: a process
// that holds a shared lock may take the exclusive one for a while and falls back to shared when it ends.
// The lock object releases its lock when it is destroyed.
class FileLock {
public:
    enum class Outcome {
        Locked,
        Busy,   // another program holds a lock that conflicts
        Failed, // the file cannot be opened (error() tells why); nothing is locked
    };

    FileLock() = default;
    ~FileLock() { unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    Outcome lock(const QString& path, LockMode mode);
    // lock(), throwing FileBusyError when another program holds a conflicting lock. A file that cannot be opened
    // stays unlocked without a complaint: the caller's own opening of it reports why.
    void lockOrThrow(const QString& path, LockMode mode);
    void unlock();
    bool isLocked() const { return m_file != nullptr; }
    int error() const { return m_error; }

    // The identity of the locked file (device and inode), to compare with a file opened by path.
    bool holds(dev_t device, ino_t inode) const;

    // A locked file was replaced by renaming another file over its name. Every lock this process holds on the
    // old file moves to the new one, open as replacementFd, which already holds an exclusive lock.
    static void moveLocks(dev_t oldDevice, ino_t oldInode, int replacementFd);

private:
    LockedFile* m_file = nullptr;
    LockMode m_mode = LockMode::Shared;
    int m_error = 0;
};

// A database that another program uses: it is being sorted or cleaned, or is open there while this program wants
// to rewrite it. Reported with its own message; nothing was changed.
class FileBusyError : public FileError {
public:
    explicit FileBusyError(const QString& path);
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

} // namespace kardeno
