#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>

namespace kardeno {

// A set of files that replaces an earlier set in a directory as one output (the page pictures of a printout).
// The new files are written into a work directory inside the directory (WorkFiles.h) and are moved into place
// only when the set is complete; then the files of the old set that the new one does not replace are removed.
// Until commit() the old set stays whole, and a run that fails, is cancelled or is killed leaves it so; the work
// directory of a killed run goes with the next set written into the directory.
class OutputFileSet {
public:
    explicit OutputFileSet(const QString& directory);
    ~OutputFileSet();
    OutputFileSet(const OutputFileSet&) = delete;
    OutputFileSet& operator=(const OutputFileSet&) = delete;

    // Makes the directory when it is missing and the work directory inside it.
    bool open();
    // Writes one file of the new set.
    bool add(const QString& name, const QByteArray& bytes);
    // Puts the new files in place and removes every file of the directory that belongsToOldSet() names and the new
    // set does not have.
    bool commit(const std::function<bool(const QString& name)>& belongsToOldSet);
    // Gives the new set up; the old one stays.
    void discard();

    int error() const { return m_error; }
    // The file (as it is called in the directory) or the directory that failed.
    const QString& errorPath() const { return m_errorPath; }
    // "<German text of the system error>: <path>"; empty without a failure.
    QString errorText() const;

private:
    bool fail(int error, const QString& path);

    QString m_directory;
    QString m_workDirectory;
    int m_workFd = -1;
    QSet<QString> m_names;
    int m_error = 0;
    QString m_errorPath;
};

} // namespace kardeno
