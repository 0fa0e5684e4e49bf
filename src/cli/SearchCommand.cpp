#include "cli/AddressRows.h"
#include "cli/BatchContext.h"
#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "db/SearchScan.h"
#include "platform/CodePage.h"

#include <array>

namespace kardeno {

namespace {

struct SearchField {
    const char* name;
    AddressRecord::Field field;
};

constexpr std::array<SearchField, 12> SearchFields{{
    {"Kundennummer", AddressRecord::Kundennummer},
    {"Kennung", AddressRecord::Kennung},
    {"Anrede", AddressRecord::Anrede},
    {"Firma", AddressRecord::Firma},
    {"Name", AddressRecord::Name},
    {"Vorname", AddressRecord::Vorname},
    {"Strasse", AddressRecord::Strasse},
    {"Plz", AddressRecord::Plz},
    {"Ort", AddressRecord::Ort},
    {"Zusatz5", AddressRecord::Zusatz5},
    {"Telefon", AddressRecord::Telefon},
    {"Telefax", AddressRecord::Telefax},
}};

} // namespace

// kardeno search: the addresses that match the given terms as a search by example in the address window,
// written as "kardeno list" writes them.
int runSearchCommand(BatchContext& batch)
{
    const std::optional<QString> formatName = batch.arguments.takeValue(QStringLiteral("--format"));
    AddressRecord criteria;
    int termCount = 0;
    for (const SearchField& search : SearchFields) {
        const QString name = QString::fromLatin1(search.name);
        const std::optional<QString> term = batch.arguments.takeValue(name);
        if (!term)
            continue;
        if (!fitsAnsi(*term))
            return batch.usageError(QStringLiteral("Der Suchbegriff für %1 enthält Zeichen, die eine Adresse "
                                                   "nicht speichern kann.")
                                        .arg(name));
        const QByteArray ansi = toAnsi(*term);
        const int maxLength = AddressRecord::Slots[search.field].size - 1;
        if (ansi.size() > maxLength)
            return batch.usageError(QStringLiteral("Der Suchbegriff für %1 ist zu lang (höchstens %2 Zeichen).")
                                        .arg(name)
                                        .arg(maxLength));
        criteria.setField(search.field, ansi);
        ++termCount;
    }
    const QString problem = batch.arguments.usageProblem();
    if (!problem.isEmpty())
        return batch.usageError(problem);
    if (termCount == 0)
        return batch.usageError(QStringLiteral("Es fehlt ein Suchbegriff FELD=BEGRIFF."));
    const std::optional<RowFormat> format = parseRowFormat(formatName.value_or(QStringLiteral("tsv")));
    if (!format)
        return batch.usageError(QStringLiteral("Unbekanntes Format: %1 (erlaubt: tsv, csv, json)").arg(*formatName));
    if (!batch.checkDatabaseReadable())
        return ExitError;

    AddressDatabase database(batch.app);
    const QueryByExample query(criteria);
    AddressRowWriter writer(batch.out, *format);
    writer.begin();
    AddressRecord record;
    forEachRecordBlock(batch.app.state.databasePath, database.recordCount(),
                       [&](std::int32_t index, const char* bytes) {
                           if (!query.matches(bytes))
                               return;
                           record.bytes = QByteArray(bytes, AddressRecord::Size);
                           writer.row(index, record);
                       });
    writer.end();
    return ExitOk;
}

} // namespace kardeno
