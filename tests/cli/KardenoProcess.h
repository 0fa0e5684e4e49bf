/*
 * Prepares the child process, starts it and collects its exit status and both output streams, next
 * to small helpers for address records, files and modes. Settings made through environment, asUser
 * and withFileSizeLimit are read by start, so they have to come before it. The limit and the user
 * are applied in the child alone and leave the test process as it was. A test calls run for a
 * plain run, or start and later finished when it has to watch or kill the child in between.
 */
#pragma once

// The kardeno executable run as a process by the tests: a working directory of its own as TEMP, no display, and
// where asked a file-size limit or another user.
#include "db/AddressRecord.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace kardeno {

constexpr uid_t Nobody = 65534;

struct ProcessRun {
    // Stays -1 when there is no exit code, for example after a signal ended the child.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// A directory that every user may enter (under /tmp when the test runs as root, so that other users reach it).
inline QString openDirTemplate()
{
    return runningAsRoot() ? QStringLiteral("/tmp/kardeno-test-XXXXXX")
                           : QDir::tempPath() + QStringLiteral("/k-XXXXXX");
}

inline QByteArray address(int number, const QByteArray& name, bool deleted = false)
{
    AddressRecord record;
    // A deleted record carries the mark in place of its number; the street still shows the number,
    // so the record can be told apart.
    record.setField(AddressRecord::Kundennummer,
                    deleted ? AddressRecord::deletedMarkAnsi() : QByteArray::number(number));
    record.setField(AddressRecord::Name, name);
    record.setField(AddressRecord::Strasse, "Weg " + QByteArray::number(number));
    record.setSpecialLink(-1);
    return record.bytes;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

class KardenoProcess {
public:
    explicit KardenoProcess(const QString& workDir)
    {
        environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("TEMP"), workDir);
        process.setWorkingDirectory(workDir);
    }

    // Runs the child as another user with these groups (only when the test runs as root).
    void asUser(uid_t uid, gid_t gid, std::vector<gid_t> groups = {})
    {
        if (!runningAsRoot())
            return;
        m_user = {uid, gid, std::move(groups)};
    }
    void withFileSizeLimit(rlim_t bytes) { m_fileSizeLimit = bytes; }

    void start(const QStringList& arguments)
    {
        process.setProcessEnvironment(environment);
        const User user = m_user;
        const rlim_t limit = m_fileSizeLimit;
        // Runs in the child between fork and exec, on copies of the settings.
        process.setChildProcessModifier([user, limit] {
            if (limit != 0) {
                const rlimit fileSize{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &fileSize);
            }
            // The order matters: once setuid has given up root, the groups could no longer be
            // changed. Uid 0 means no switch.
            if (user.uid != 0) {
                ::setgroups(user.groups.size(), user.groups.data());
                // Exit code 99 keeps the program from running as root when the switch fails.
                if (::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
                    ::_exit(99);
            }
        });
        process.start(QStringLiteral(KARDENO_BIN_DIR "/kardeno"), arguments);
    }

    ProcessRun run(const QStringList& arguments)
    {
        start(arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return finished();
    }
    ProcessRun finished()
    {
        // Reading empties the buffers, so a second call would return no output.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

    QProcessEnvironment environment;
    QProcess process;

private:
    struct User {
        uid_t uid = 0;
        gid_t gid = 0;
        std::vector<gid_t> groups;
    };
    User m_user;
    rlim_t m_fileSizeLimit = 0;
};

} // namespace kardeno
