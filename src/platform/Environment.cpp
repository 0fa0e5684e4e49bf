/*
 * Looks up environment values and program directories, and creates and cleans up the temporary
 * directories. A private directory per user holds a work directory per process; both creators
 * first try the path the caller remembers, check it again, and only then make a new one.
 * Directories with random names are registered in function-local statics whose destructors delete
 * them at normal program end. A killed process skips that, so processWorkDir() first clears away
 * the directories of ended processes.
 */
#include "platform/Environment.h"

#include "platform/FileError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace kardeno {
namespace {

// Upper case as the environment search sees it: a to z and the accented letters U+00E0..U+00FE, one character
// for one, so positions in the upper-cased text are positions in the original.
QString upperForSearch(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // Both ranges lie 0x20 above their capitals: a is 0x61 and A 0x41, U+00E4 goes to U+00C4.
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= 0xE0 && u <= 0xFE))
            c = QChar(char16_t(u - 0x20));
    }
    return out;
}

// The fallback directories of this run, removed when the program ends.
struct FallbackTempDirs {
    QStringList dirs;
    ~FallbackTempDirs() { removeAll(); }
    void removeAll()
    {
        for (const QString& dir : dirs)
            QDir(dir).removeRecursively();
        // Emptied so that the destructor does not delete the same paths a second time after an
        // explicit call.
        dirs.clear();
    }
};

FallbackTempDirs& fallbackTempDirs()
{
    static FallbackTempDirs dirs;
    return dirs;
}

// The work directories of this process, removed when the program ends (before the fallback directories above, which
// were made earlier and may hold them).
FallbackTempDirs& processWorkDirs()
{
    static FallbackTempDirs dirs;
    return dirs;
}

constexpr const char* WorkDirPrefix = "Arbeit-";

bool isSafeOwnDirectory(const QString& path)
{
    // lstat() looks at the link itself, so a symbolic link to a directory fails the directory test
    // below.
    struct stat info{};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    // Any right of group or others is taken away: 0755 & 077 leaves 055 and leads to the chmod,
    // 0700 leaves 0.
    if ((info.st_mode & 077) != 0 && ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QStringList processEnvironment()
{
    QStringList out;
    for (char** entry = environ; entry && *entry; ++entry)
        out.append(QFile::decodeName(*entry));
    return out;
}

QString getEnvironmentValue(const QString& key, const QStringList& environment)
{
    const QString upperKey = upperForSearch(key);
    for (const QString& entry : environment) {
        // The key may sit anywhere and the "=" is not skipped: "TEMP=" finds "/x" in "TEMP=/x" but
        // also in "MYTEMP=/x", and "TEMP" alone would give "=/x".
        const qsizetype at = upperForSearch(entry).indexOf(upperKey);
        if (at >= 0)
            return entry.mid(at + key.size());
    }
    return {};
}

QString getEnvironmentValue(const QString& key)
{
    return getEnvironmentValue(key, processEnvironment());
}

QString getProgramDir()
{
    QString dir;
    // applicationDirPath() needs an application object; without one the link in /proc names the
    // executable.
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty()) {
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        if (!exe.isEmpty())
            dir = QFileInfo(exe).absolutePath();
    }
    if (dir.isEmpty())
        dir = QDir::currentPath();
    // The size test keeps the root directory "/" from becoming empty.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString getWindowsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString environmentVariable(const QString& name, const QStringList& environment)
{
    // With the "=" in the prefix, TEMP does not match "TEMPDIR=/x".
    const QString prefix = name + QLatin1Char('=');
    for (const QString& entry : environment) {
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    }
    return {};
}

QString tempDirFrom(const QString& tempValue, const QString& tmpdirValue)
{
    QString dir = tempValue;
    if (dir.trimmed().isEmpty())
        dir = tmpdirValue;
    if (dir.trimmed().isEmpty())
        dir = QStringLiteral("/tmp");
    // A plain "/" becomes empty here; privateTempDir() turns that back into "/".
    if (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString privateTempDir(const QString& tempDir, QString& remembered)
{
    if (!remembered.isEmpty() && isSafeOwnDirectory(remembered))
        return remembered;

    const QString base = tempDir.isEmpty() ? QStringLiteral("/") : tempDir;
    const QString fixed = QDir(base).filePath(QStringLiteral("kardeno-%1").arg(::getuid()));
    // An existing name is no error yet: it may be our own directory from an earlier run, which the
    // check below decides.
    if (::mkdir(QFile::encodeName(fixed).constData(), 0700) == 0 || errno == EEXIST) {
        if (isSafeOwnDirectory(fixed)) {
            remembered = fixed;
            return fixed;
        }
    }
    // The usual name is missing and cannot be made, or belongs to someone else: take a fresh one.
    QByteArray pattern = QFile::encodeName(QDir(base).filePath(QStringLiteral("kardeno-XXXXXX")));
    if (::mkdtemp(pattern.data()) == nullptr) {
        // Saved at once, since building the message may change errno.
        const int error = errno;
        throw FileError(error, QStringLiteral("Temporäres Verzeichnis in %1 kann nicht angelegt werden (%2)")
                                   .arg(base, systemErrorText(error)));
    }
    remembered = QFile::decodeName(pattern);
    // Only random names are registered for removal; the fixed directory stays for the next run.
    fallbackTempDirs().dirs.append(remembered);
    return remembered;
}

void removeFallbackTempDirs()
{
    fallbackTempDirs().removeAll();
}

namespace {

// "Arbeit-<pid>-XXXXXX" directories whose process has ended.
void removeAbandonedWorkDirs(const QString& privateDir)
{
    const QString prefix = QString::fromLatin1(WorkDirPrefix);
    const QStringList names = QDir(privateDir).entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks);
    for (const QString& name : names) {
        bool isNumber = false;
        // "Arbeit-1234-abcdef" loses its prefix and is cut at the next "-", which leaves 1234.
        const qlonglong pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
        // kill() takes zero and negative numbers for process groups, and a number beyond pid_t
        // would be cut to another process's; our own directories are left alone too.
        if (!isNumber || pid <= 0 || pid == ::getpid() || pid > std::numeric_limits<pid_t>::max())
            continue;
        // Signal 0 only tests for existence; solely ESRCH proves that the process is gone.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // still running, or someone else's
        const QString path = QDir(privateDir).filePath(name);
        if (isSafeOwnDirectory(path))
            QDir(path).removeRecursively();
    }
}

} // namespace

QString processWorkDir(const QString& privateDir, QString& remembered)
{
    if (!remembered.isEmpty() && isSafeOwnDirectory(remembered))
        return remembered;
    removeAbandonedWorkDirs(privateDir);
    QByteArray pattern = QFile::encodeName(
        QDir(privateDir).filePath(QStringLiteral("%1%2-XXXXXX").arg(QLatin1String(WorkDirPrefix)).arg(::getpid())));
    // mkdtemp() replaces the X characters in pattern itself, which afterwards holds the real path,
    // and creates the directory with mode 0700.
    if (::mkdtemp(pattern.data()) == nullptr) {
        const int error = errno;
        throw FileError(error, QStringLiteral("Arbeitsverzeichnis in %1 kann nicht angelegt werden (%2)")
                                   .arg(privateDir, systemErrorText(error)));
    }
    remembered = QFile::decodeName(pattern);
    processWorkDirs().dirs.append(remembered);
    return remembered;
}

} // namespace kardeno
