/*
 * Chooses the records to export from a filled-in search mask and appends their indexes to a list
 * file. ExportListHooks ties the two together in writeExportList() and passes printing requests on
 * to the hooks in m_printing. ScopedExportHooks installs such hooks for its own lifetime and puts
 * the previous ones back afterwards.
 */
#include "exchange/ExportList.h"

#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "platform/Environment.h"
#include "platform/FileError.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace kardeno {
namespace {

constexpr int BlockRecords = 2048;

QByteArray allKeyword() { return QByteArrayLiteral("ALLE"); }

} // namespace

QString exportListPath(AppState& state)
{
    return QDir(workFilesDir(state)).filePath(QStringLiteral("EXPORT.TMP"));
}

QString printListPath(AppState& state)
{
    return QDir(workFilesDir(state)).filePath(QStringLiteral("DruckLst.TMP"));
}

std::vector<std::int32_t> exportSelection(AddressDatabase& db, std::int32_t currentIndex)
{
    // criteria is a reference, so the search template of the database is overwritten with the
    // current address and stays changed after the call.
    AddressRecord& criteria = db.searchTemplate;
    criteria = db.address;
    const QByteArray typed = criteria.field(AddressRecord::Kundennummer);
    const QByteArray keyword = upperAnsi(typed).trimmed();
    std::int32_t first = 0;
    // The customer number field doubles as a command. "VON" searches from the current record on by
    // the other fields, "AB" takes all records from there on, and anything else is a search from
    // record 0.
    if (keyword == "VON") {
        criteria.setField(AddressRecord::Kundennummer, QByteArray());
        first = currentIndex;
    } else if (keyword == "AB") {
        criteria.setField(AddressRecord::Kundennummer, allKeyword());
        first = currentIndex;
    } else {
        criteria.setField(AddressRecord::Kundennummer, upperAnsi(typed));
    }

    std::vector<std::int32_t> chosen;
    const std::int32_t count = db.recordCount();
    first = std::max<std::int32_t>(first, 0);
    if (criteria.trimmed(AddressRecord::Kundennummer) == allKeyword()) {
        // No record is read on this path, so the indexes of free slots are in the result as well.
        for (std::int32_t i = first; i < count; ++i)
            chosen.push_back(i);
        return chosen;
    }
    const QueryByExample query(criteria);
    // A mask without terms chooses nothing rather than everything; that takes the keyword.
    if (!query.hasTerms())
        return chosen;
    QByteArray block;
    QByteArray single;
    for (std::int32_t start = first; start < count; start += BlockRecords) {
        const int wanted = std::min<std::int32_t>(BlockRecords, count - start);
        const int got = db.readAddressBlock(start, wanted, block);
        // Runs to wanted, not to got, so that the records a short read left out are still visited.
        // With 5000 records from 0 the blocks are 2048, 2048 and 904.
        for (int i = 0; i < wanted; ++i) {
            const char* record = block.constData() + qsizetype(i) * AddressRecord::Size;
            // After a failed block read each remaining record gets one more try; one that cannot be read is
            // passed over like a free slot.
            if (i >= got) {
                if (db.readAddressBlock(start + i, 1, single) != 1)
                    continue;
                record = single.constData();
            }
            if (query.matches(record))
                chosen.push_back(start + i);
        }
    }
    return chosen;
}

// Existing content is kept and no header is written here, although ExportExpansion::readList()
// drops the first line that is not blank. An empty selection still creates the file.
void appendIndexes(const QString& path, const std::vector<std::int32_t>& indexes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileError::onFile(file, path);
    QByteArray text;
    for (const std::int32_t index : indexes)
        text += QByteArray::number(index) + "\r\n";
    // The flush belongs to the check: a full disk may show only when the buffer is written out,
    // and closing in the destructor could not report it.
    if (file.write(text) != text.size() || !file.flush())
        throw FileError::onFile(file, path);
}

void ExportListHooks::printAddressRange(AddressRangeWindow& window, int printerSlot, const QString& formFile,
                                        bool labelMode)
{
    if (m_printing)
        m_printing->printAddressRange(window, printerSlot, formFile, labelMode);
}

QString ExportListHooks::chooseFormFile()
{
    return m_printing ? m_printing->chooseFormFile() : QString();
}

void ExportListHooks::writeExportList(AddressDatabase& db, std::int32_t currentIndex)
{
    if (setBusy)
        setBusy(true);
    try {
        // The selection is complete before the file is opened, so a failure while choosing leaves
        // the list untouched. The busy state is ended on both ways out, and the exception goes on
        // to the caller.
        appendIndexes(m_listPath, exportSelection(db, currentIndex));
    } catch (...) {
        if (setBusy)
            setBusy(false);
        throw;
    }
    if (setBusy)
        setBusy(false);
}

// The hooks in force are fetched first, because m_hooks is built on them and the destructor
// restores them.
ScopedExportHooks::ScopedExportHooks(const QString& listPath)
    : m_previous(addressPrintHooks()), m_hooks(listPath, m_previous)
{
    setAddressPrintHooks(&m_hooks);
}

// Nested instances must end in reverse order, or hooks that no longer exist would be put back.
ScopedExportHooks::~ScopedExportHooks()
{
    setAddressPrintHooks(m_previous);
}

} // namespace kardeno
