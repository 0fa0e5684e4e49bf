/*
 * Gives database tests a throwaway directory and builds record bytes by hand. DbFixture wires its
 * alerts and clock into the context and sets the database paths; a test then writes files, runs an
 * AddressDatabase on that context and compares the bytes on disk. The builders spell out the
 * offsets themselves, so a layout mistake in the record classes cannot hide in the expected data.
 */
#pragma once

#include "db/AddressDatabase.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kardeno::test {

// A database in a fresh directory, with scripted answers and a fixed date (05.03.2024).
struct DbFixture {
    QTemporaryDir dir;
    ScriptedAlerts alerts;
    FixedClock clock;
    // Holds pointers to the alerts and clock above, so it must not be used beyond the fixture's
    // lifetime.
    AppContext context;

    DbFixture()
    {
        context.alerts = &alerts;
        context.clock = &clock;
        context.state.programDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        useDatabase(QStringLiteral("Test.ADR"));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void useDatabase(const QString& name)
    {
        // Sets paths without creating a file; a test that writes nothing works on missing files.
        context.state.databasePath = path(name);
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;
    }

    QByteArray fileBytes(const QString& file) const
    {
        // A missing file reads like an empty one, so comparing with QByteArray() accepts both.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString& file, const QByteArray& bytes) const
    {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    QByteArray mainBytes() const { return fileBytes(context.state.databasePath); }
};

// A 542-byte address record built straight from the byte layout (not through AddressRecord).
inline QByteArray rawAddress(const QByteArray& number, const QByteArray& name, qint32 specialLink = -1,
                             const QByteArray& multimediaLink = "")
{
    QByteArray r(542, ' ');
    auto put = [&r](int offset, const QByteArray& text) {
        r.replace(offset, text.size(), text);
        r[offset + text.size()] = '\0';
    };
    put(0, number);
    put(100, name);
    put(443, "01.01.2020");
    put(459, "0");
    r[475] = 0;
    r[476] = 0;
    // Lowest byte first: 1 is stored as 01 00 00 00 and -1 as FF FF FF FF.
    for (int i = 0; i < 4; ++i)
        r[477 + i] = char((quint32(specialLink) >> (8 * i)) & 0xFF);
    if (!multimediaLink.isEmpty())
        put(481, multimediaLink);
    return r;
}

// The owner fills the first four bytes, lowest first; the rest stays blank except for the
// terminated text.
inline QByteArray rawOptional(int size, qint32 owner, const QByteArray& text, int textOffset)
{
    QByteArray r(size, ' ');
    for (int i = 0; i < 4; ++i)
        r[i] = char((quint32(owner) >> (8 * i)) & 0xFF);
    r.replace(textOffset, text.size(), text);
    r[textOffset + text.size()] = '\0';
    return r;
}

inline QByteArray deletedMark() { return QByteArray("**gel\xF6scht**"); }

} // namespace kardeno::test
