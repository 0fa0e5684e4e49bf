/*
 * Renumbers an address file by copying it chunk by chunk into a temporary file that then replaces
 * it. The lock is taken before the file is opened. Each chunk is read, changed in memory and
 * appended whole, skipped records included, so that each record keeps its index. The output is
 * committed only when some record changed; otherwise its destructor removes the temporary file, as
 * it does after a cancel or an exception.
 */
#include "db/RenumberDatabase.h"

#include "db/AddressRecord.h"
#include "db/ProgressScope.h"
#include "db/RecordFile.h"
#include "db/RecordScan.h"
#include "platform/Alerts.h"
#include "platform/FileLock.h"
#include "platform/ReplacementFile.h"
#include "settings/NumberText.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kardeno {

namespace {

constexpr int ChunkRecords = 2048;
const QString TempName = QStringLiteral("Renumber.TMP");

// Puts the new number into the record; true when the record has to be stored.
bool renumberRecord(char* record, const QByteArray& number)
{
    if (isDeletedRecord(record) || isAlmostEmptyRecord(record))
        return false;
    // Kept for the comparison at the end, so that a number that was already right does not count
    // as a change.
    char before[AddressRecord::Size];
    std::memcpy(before, record, AddressRecord::Size);
    const TextSlot slot = AddressRecord::Slots[AddressRecord::Kundennummer];
    // One byte of the slot stays free for the closing zero; a longer text is cut there.
    const int length = std::min<int>(number.size(), slot.size - 1);
    std::memcpy(record + slot.offset, number.constData(), std::size_t(length));
    record[slot.offset + length] = '\0';
    return std::memcmp(before, record, AddressRecord::Size) != 0;
}

} // namespace

MaintenanceResult renumberDatabase(const QString& mainPath, double firstCustomerNumber, ProgressSink& progress,
                                   AlertPresenter& alerts, bool askFirst)
{
    if (askFirst && showMessage(alerts, ButtonSet::YesNo, Message::ConfirmRenumber) != AnswerYes)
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
    bool changed = false;
    std::vector<char> chunk(std::size_t(ChunkRecords) * AddressRecord::Size);
    for (std::int32_t first = 0; first < count; first += ChunkRecords) {
        const int wanted = std::min<std::int32_t>(ChunkRecords, count - first);
        // A short read would drop records from the new file. If the file simply ended early, no
        // error is recorded and throwLastError() reports an I/O error.
        if (main.read(first, chunk.data(), wanted) < wanted)
            main.throwLastError();
        for (int k = 0; k < wanted; ++k) {
            const std::int32_t index = first + k;
            char* record = chunk.data() + std::size_t(k) * AddressRecord::Size;
            // The call stands left of the || so that it still runs once changed is true. Skipped
            // records use up their number: with a first number of 1000 and index 6 deleted, index
            // 5 gets 1005 and index 7 gets 1007.
            changed = renumberRecord(record, formatNumber(index + firstCustomerNumber)) || changed;
            if (scope.stepAndCheckCancel(index, count - 1))
                return MaintenanceResult::Cancelled;
        }
        if (!output.append(chunk.data(), qint64(wanted) * AddressRecord::Size))
            output.throwLastError();
    }
    main.close();
    if (changed && !output.commit())
        output.throwLastError();
    return MaintenanceResult::Done;
}

} // namespace kardeno
