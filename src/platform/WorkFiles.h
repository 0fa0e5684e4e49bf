#pragma once

#include <QFile>
#include <QString>

namespace kardeno {

// Files and directories of this program's own that live only while a run uses them: spool files, the new version
// of a file before it takes the old one's place, pictures waiting to replace the old ones. Each has a name of its
// own, prefix + six letters or digits + suffix, is made new with access for its owner only, and is locked (an
// exclusive flock) for as long as the run holds it open. A name of that form that no lock holds is the leftover of
// a run that ended without cleaning up (killed, crashed), and the remove functions take it away; a file of another
// user, a link or anything of another name stays.

constexpr int WorkNameLetters = 6;

struct WorkFile {
    int fd = -1; // open for reading and writing, locked; -1 on failure, errno then says why
    QString path;
};

// Creates a work file in directory (mode 0600). EEXIST when no free name was found.
WorkFile createWorkFile(const QString& directory, const QString& prefix, const QString& suffix);

// A work directory (mode 0700), locked through fd until it is closed.
WorkFile createWorkDirectory(const QString& directory, const QString& prefix);

// True when name is prefix + six letters or digits + suffix.
bool isWorkFileName(const QString& name, const QString& prefix, const QString& suffix);

// Removes the leftover work files of that name form in directory.
void removeStaleWorkFiles(const QString& directory, const QString& prefix, const QString& suffix);

// Removes the leftover work directories of that name form in directory, with the files inside them.
void removeStaleWorkDirectories(const QString& directory, const QString& prefix);

// A work file as a Qt file, open for reading and writing. Destroying it removes the file and then gives up the lock,
// so the file is held for as long as the object lives, also while others read it by its name.
class WorkFileDevice : public QFile {
public:
    WorkFileDevice(const QString& directory, const QString& prefix, const QString& suffix);
    ~WorkFileDevice() override;

    // Makes the file; false with the system error in createError().
    bool create();
    int createError() const { return m_createError; }
    // The file's name (a Qt file opened on a descriptor has none of its own).
    const QString& path() const { return m_path; }

private:
    QString m_path;
    QString m_directory;
    QString m_prefix;
    QString m_suffix;
    int m_createError = 0;
};

} // namespace kardeno
