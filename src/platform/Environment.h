#pragma once

#include <QString>
#include <QStringList>

namespace kardeno {

// The process environment as "NAME=value" strings, in the order the process received them.
QStringList processEnvironment();

// The text after the first occurrence of key in the first environment string that contains it anywhere,
// compared case-blind (a to z and the accented letters). The value keeps its case. No match gives "".
QString getEnvironmentValue(const QString& key, const QStringList& environment);
QString getEnvironmentValue(const QString& key);

// The directory of the running executable without a trailing "/"; the current directory when that is unknown.
QString getProgramDir();

// The user's data directory, standing in for the Windows directory.
QString getWindowsDir();

// The value of the variable named exactly name; "" when there is none.
QString environmentVariable(const QString& name, const QStringList& environment);

// The temporary directory: TEMP as found in the environment (the value keeps its case); when that is blank, TMPDIR,
// then "/tmp" (an installed program's own directory is no place its users may write to). One trailing "/" is
// removed.
QString tempDirFrom(const QString& tempValue, const QString& tmpdirValue);

// The program's own temporary directory below tempDir ("kardeno-<uid>", mode 0700, owned by us and not a link);
// when that name is taken by something else a fresh directory with a random name is made instead, which is
// removed with its contents when the program ends. Created on first use and remembered in remembered, which is
// used again while it stays safe. Throws FileError when no such directory can be made.
QString privateTempDir(const QString& tempDir, QString& remembered);

// Removes the directories with random names that privateTempDir() made; also done when the program ends.
void removeFallbackTempDirs();

// A directory of this process alone below privateDir ("Arbeit-<pid>-XXXXXX", mode 0700) for the work files with
// fixed names (the search's hit list, the print list, the export's selection), so that two programs of one user
// never write into each other's. Made on first use and remembered in remembered, which is used again while it stays
// safe; removed with its contents when the program ends. Such directories of programs that are no longer running
// (killed before they could clean up) are removed when a new one is made. Throws FileError when none can be made.
QString processWorkDir(const QString& privateDir, QString& remembered);

} // namespace kardeno
