/*
 * Supplies the maintenance tests with address records, a temporary database directory and a
 * scripted progress display. Records are built through AddressRecord, written as one block by
 * DatabaseFiles and read back from disk, where fieldText() turns a stored field into comparable
 * text. ScriptedProgress stands in for the progress window and can ask for cancellation at one
 * exact step.
 */
#pragma once

#include "db/AddressRecord.h"
#include "platform/CodePage.h"
#include "platform/Progress.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kardeno::test {

using FieldValues = QList<QPair<AddressRecord::Field, QString>>;

// An address with the fields a test cares about; text is given as UTF-8 and stored as Windows-1252.
inline QByteArray addressBytes(const FieldValues& values)
{
    AddressRecord record;
    for (const auto& [field, text] : values)
        record.setField(field, toAnsi(text));
    // -1 means no special-data record, so the address refers to nothing in the companion file.
    record.setSpecialLink(-1);
    return record.bytes;
}

inline QByteArray person(const QString& number, const QString& name)
{
    return addressBytes({{AddressRecord::Kundennummer, number}, {AddressRecord::Name, name}});
}

inline QByteArray deletedBytes()
{
    // The mark in the customer number makes the record deleted; the name is filled so that a test
    // can see whether it survives.
    return person(QString::fromUtf8(AddressRecord::DeletedMark), QStringLiteral("Gelöscht"));
}

// A database directory of its own for each test.
class DatabaseFiles {
public:
    DatabaseFiles() { EXPECT_TRUE(m_dir.isValid()); }

    QString dir() const { return m_dir.path(); }
    QString mainPath() const { return m_dir.filePath(QStringLiteral("Kunden.ADR")); }

    void writeMain(const QList<QByteArray>& records) const { writeFile(mainPath(), records.join()); }
    QByteArray mainBytes() const { return readFile(mainPath()); }
    // Reads the whole file on each call; an index past the end gives an empty array.
    QByteArray record(int index) const { return mainBytes().mid(index * AddressRecord::Size, AddressRecord::Size); }
    // Whole records only: the division drops an incomplete tail.
    int recordCount() const { return int(mainBytes().size() / AddressRecord::Size); }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A failed assertion leaves just this helper, and the calling test goes on with a recorded
        // failure.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

inline QString fieldText(const QByteArray& record, AddressRecord::Field field)
{
    AddressRecord r;
    r.bytes = record;
    return fromAnsi(r.trimmed(field));
}

// A progress display that records what it was shown and presses "Abbruch" at a chosen step of a chosen phase.
class ScriptedProgress : public ProgressSink {
public:
    struct Step {
        QString title;
        double current;
        double final;
    };

    // Call this before the work starts. Title and value must both match exactly, so the value has
    // to be one that advance() really receives.
    void cancelAt(const QString& title, double current)
    {
        m_cancelTitle = title;
        m_cancelCurrent = current;
    }

    void open() override
    {
        ++opened;
        // Steps reported before the first setTitle() are recorded under this title, which is not
        // added to titles.
        m_title = QStringLiteral("ZEK-Kardeno arbeitet...");
        m_open = true;
    }
    void setTitle(const QString& title) override
    {
        m_title = title;
        titles.append(title);
    }
    void advance(double current, double final) override
    {
        EXPECT_TRUE(m_open) << "advanced while closed";
        steps.append({m_title, current, final});
        // Set anew at each step, so a press that is not polled before the next advance() is lost.
        m_cancelPending = m_title == m_cancelTitle && current == m_cancelCurrent;
    }
    bool cancelRequested() override
    {
        // Polling uses up the press: a second call for the same step returns false.
        const bool pressed = m_cancelPending;
        m_cancelPending = false;
        return pressed;
    }
    void close() override
    {
        ++closed;
        m_open = false;
    }

    int opened = 0;
    int closed = 0;
    QList<QString> titles;
    QList<Step> steps;

private:
    QString m_title;
    QString m_cancelTitle;
    double m_cancelCurrent = -1;
    bool m_cancelPending = false;
    bool m_open = false;
};

} // namespace kardeno::test
