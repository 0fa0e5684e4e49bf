/*
 * Builds address databases for the list tests: records are put together from field values, joined
 * into one file and placed where the context expects the database. The temporary directories point
 * into the fixture's own directory, so list files written by a test stay with it.
 */
#pragma once

#include "../db/DbTestSupport.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace kardeno::test {

using Field = AddressRecord::Field;
using Values = std::vector<std::pair<Field, QByteArray>>;

inline AddressRecord listAddress(const Values& values)
{
    AddressRecord record;
    for (const auto& [field, text] : values)
        record.setField(field, text);
    return record;
}

// A database of n stored addresses "Name <i>" with Kundennummer i + 1, in a fresh directory.
struct ListFixture : DbFixture {
    ListFixture()
    {
        context.state.tempDir = dir.path();
        context.state.privateTempDir = dir.path();
        useDatabase(QStringLiteral("Liste.ADR"));
    }

    void store(const std::vector<AddressRecord>& records)
    {
        // The file is the records' bytes end to end, so a record's place in the vector is its
        // index in the database. An earlier file is replaced.
        QByteArray bytes;
        for (const AddressRecord& r : records)
            bytes += r.bytes;
        writeFile(context.state.databasePath, bytes);
    }
    void storeNumbered(int count)
    {
        std::vector<AddressRecord> records;
        for (int i = 0; i < count; ++i)
            records.push_back(listAddress({{Field::Kundennummer, QByteArray::number(i + 1)},
                                           {Field::Name, "Name " + QByteArray::number(i)}}));
        store(records);
    }
};

} // namespace kardeno::test
