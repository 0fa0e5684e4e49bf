/*
 * Searches the address database for records that match the example in db.searchTemplate.
 * matchNext() goes from record to record through db.address and stops at the first hit.
 * runSearchScan() makes the current address the example, passes the raw records through
 * forEachRecordBlock() and stores the indexes of the hits in the list file.
 */
#include "db/SearchScan.h"

#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "platform/Environment.h"

#include <QFile>

namespace kardeno {

QString customerListPath(AppState& state)
{
    return workFilesDir(state) + QStringLiteral("/KundenList.TMP");
}

std::int32_t forEachRecordBlock(AddressDatabase& db, std::int32_t count,
                        const std::function<void(std::int32_t, const char*)>& visit)
{
    constexpr std::int32_t BlockRecords = 2048;
    // visit gets pointers into these two arrays, which later reads reuse, so it must not keep
    // them.
    QByteArray block;
    QByteArray single;
    std::int32_t firstUnread = -1;
    for (std::int32_t first = 0; first < count; first += BlockRecords) {
        // The last block is shorter: 5000 records are read as 2048, 2048 and 904.
        const std::int32_t wanted = std::min(BlockRecords, count - first);
        const int got = db.readAddressBlock(first, wanted, block);
        for (std::int32_t i = 0; i < wanted; ++i) {
            if (i < got)
                visit(first + i, block.constData() + qsizetype(i) * AddressRecord::Size);
            // After a failed block read each remaining record gets one more try; a record that cannot be read
            // counts as a free slot, as readAddress treats it.
            else if (db.readAddressBlock(first + i, 1, single) == 1)
                visit(first + i, single.constData());
            else if (firstUnread < 0)
                firstUnread = first + i;
        }
    }
    return firstUnread;
}

// On a hit db.address holds the found record; without one, index stays as it was.
bool matchNext(AddressDatabase& db, std::int32_t& index, bool continueFromIndex)
{
    const QueryByExample query(db.searchTemplate);
    const std::int32_t count = db.recordCount();
    // Without a term nothing can match: the records need not be read.
    if (!query.hasTerms())
        return false;
    // The record at index is itself tested, so going on after a hit takes the index behind it. An
    // index past the end becomes count, and the loop does not run.
    const std::int32_t start = std::clamp(continueFromIndex ? index : 0, 0, count);
    for (std::int32_t j = start; j < count; ++j) {
        db.readAddress(j);
        if (db.newSlot)
            continue;
        if (query.matches(db.address)) {
            index = j;
            return true;
        }
    }
    return false;
}

SearchScanResult runSearchScan(AddressDatabase& db, const QString& listPath)
{
    db.searchTemplate = db.address;
    // Emptied before the scan, so that a scan that throws does not leave the hits of an earlier
    // search, and a list that cannot be written shows at once.
    writeCustomerList(listPath, {});
    const QueryByExample query(db.searchTemplate);
    std::vector<std::int32_t> hits;
    if (query.hasTerms()) {
        const std::int32_t count = db.recordCount();
        forEachRecordBlock(db, count, [&](std::int32_t index, const char* record) {
            if (query.matches(record))
                hits.push_back(index);
        });
    }
    writeCustomerList(listPath, hits);
    SearchScanResult result;
    result.hitCount = std::int32_t(hits.size());
    // Blocks and their records are visited in ascending order, so the front is the lowest index.
    result.firstHit = hits.empty() ? -1 : hits.front();
    return result;
}

} // namespace kardeno
