/*
 * Compacts the address file in a single pass from front to back. Records that isKeptAddress()
 * accepts are copied to a replacement file, which is then filled up with deleted records to the
 * old count. The main file is only read here; commit() at the very end is what puts the new
 * contents in its place, so each return before it changes nothing.
 */
#include "db/CleanupDatabase.h"

#include "db/AddressRecord.h"
#include "db/ProgressScope.h"
#include "db/RecordFile.h"
#include "db/RecordScan.h"
#include "platform/Alerts.h"
#include "platform/FileLock.h"
#include "platform/ReplacementFile.h"

#include <algorithm>
#include <vector>

namespace kardeno {

namespace {

constexpr int ChunkRecords = 2048;
const QString TempName = QStringLiteral("Cleanup.TMP");

} // namespace

QByteArray deletedAddressRecord(const QByteArray& today)
{
    // The record starts as all spaces, and each setField() leaves the bytes after its zero alone,
    // so the rest of every slot stays blank.
    AddressRecord record;
    record.setField(AddressRecord::Umsatz, "0");
    record.setField(AddressRecord::Kontakt, today);
    writeInt16(record.bytes, AddressRecord::ReservedWordOffset, 0);
    record.setSpecialLink(-1);
    record.setField(AddressRecord::Kundennummer, AddressRecord::deletedMarkAnsi());
    return record.bytes;
}

MaintenanceResult cleanupDatabase(const QString& mainPath, const QByteArray& today, ProgressSink& progress,
                                  AlertPresenter& alerts, bool askFirst)
{
    // The question comes before the lock, so the database is not held while the user decides.
    if (askFirst && showMessage(alerts, ButtonSet::YesNo, Message::ConfirmCleanup) != AnswerYes)
        return MaintenanceResult::Declined;

    FileLock lock;
    lock.lockOrThrow(mainPath, LockMode::Exclusive);
    RecordFile main(AddressRecord::Size);
    main.open(mainPath);
    ReplacementFile output(mainPath, TempName);
    if (!output.open())
        output.throwLastError();

    ProgressScope scope(progress);
    const std::int32_t count = main.count();
    std::int32_t kept = 0;
    std::vector<char> chunk(std::size_t(ChunkRecords) * AddressRecord::Size);
    for (std::int32_t first = 0; first < count; first += ChunkRecords) {
        // The last chunk may be short: 5000 records are read as 2048, 2048 and 904.
        const int wanted = std::min<std::int32_t>(ChunkRecords, count - first);
        if (main.read(first, chunk.data(), wanted) < wanted)
            main.throwLastError();
        for (int k = 0; k < wanted; ++k) {
            const std::int32_t index = first + k;
            const char* record = chunk.data() + std::size_t(k) * AddressRecord::Size;
            if (isKeptAddress(record)) {
                if (!output.append(record, AddressRecord::Size))
                    output.throwLastError();
                ++kept;
            }
            if (scope.stepAndCheckCancel(index, count - 1))
                return MaintenanceResult::Cancelled;
        }
    }
    main.close();
    // Nothing was dropped, so the copy is not committed. An empty file also ends here, with 0
    // equal to 0.
    if (kept == count)
        return MaintenanceResult::Done;

    const QByteArray deleted = deletedAddressRecord(today);
    // With 10 records and 7 kept, indexes 7 to 9 get the deleted record.
    for (std::int32_t index = kept; index < count; ++index) {
        if (!output.append(deleted.constData(), AddressRecord::Size))
            output.throwLastError();
    }
    if (!output.commit())
        output.throwLastError();
    return MaintenanceResult::Done;
}

} // namespace kardeno
