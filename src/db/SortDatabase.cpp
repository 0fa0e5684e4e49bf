/*
 * Sorts a database file by one field and replaces it with the sorted copy. DatabaseSorter::sort()
 * locks and opens the file, readKeys() collects one key per kept address, SortKeyTable turns the
 * keys into an order of source indexes, and writeSortedRecords() copies the records in that order
 * to a temporary file. The main file keeps its contents until replaceTarget() runs as the last
 * step, so every earlier exit leaves it as it was. The field table links the sort fields to record
 * fields and to their names.
 */
#include "db/SortDatabase.h"

#include "db/ProgressScope.h"
#include "db/RecordFile.h"
#include "db/RecordScan.h"
#include "db/SortKeys.h"
#include "db/SortWriter.h"
#include "platform/Alerts.h"
#include "platform/FileError.h"
#include "platform/FileLock.h"
#include "platform/ReplacementFile.h"
#include "settings/NumberText.h"

#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <vector>

namespace kardeno {

namespace {

constexpr int ChunkRecords = 3840; // read at once, just under 2 MB

struct FieldEntry {
    SortField field;
    AddressRecord::Field recordField;
    const char* name;
};

// Looked up by the numeric value of SortField, so the rows must stand in the order of the enum; a
// row out of place would sort by the wrong field.
constexpr std::array<FieldEntry, SortFieldCount> FieldTable{{
    {SortField::Kundennummer, AddressRecord::Kundennummer, "Kundennummer"},
    {SortField::Kennung, AddressRecord::Kennung, "Kennung"},
    {SortField::Anrede, AddressRecord::Anrede, "Anrede"},
    {SortField::Firma, AddressRecord::Firma, "Firma"},
    {SortField::Name, AddressRecord::Name, "Name"},
    {SortField::Vorname, AddressRecord::Vorname, "Vorname"},
    {SortField::Strasse, AddressRecord::Strasse, "Strasse"},
    {SortField::Plz, AddressRecord::Plz, "Plz"},
    {SortField::Ort, AddressRecord::Ort, "Ort"},
    {SortField::Telefon, AddressRecord::Telefon, "Telefon"},
    {SortField::Telefax, AddressRecord::Telefax, "Telefax"},
    {SortField::Kontakt, AddressRecord::Kontakt, "Kontakt"},
}};

// Storage that cannot be queried counts as having 0 bytes free, which makes sort() stop with
// NotEnoughSpace.
qint64 storageFreeBytes(const QString& directory)
{
    const QStorageInfo storage(directory);
    if (!storage.isValid() || !storage.isReady())
        return 0;
    return storage.bytesAvailable();
}

// Reads every record, keeping the key of each address that is taken over. False when cancelled.
bool readKeys(RecordFile& main, const SortOptions& options, ProgressSink& sink, SortKeyTable& keys)
{
    ProgressScope progress(sink, QStringLiteral("Einlesen der Datenbank..."));
    const std::int32_t count = main.count();
    const TextSlot slot = AddressRecord::Slots[recordFieldOf(options.field)];
    // One buffer serves all chunks. That works because the key table copies the key bytes it
    // needs, so no key points into the buffer when the next chunk overwrites it.
    HugePageVector<char> chunk(std::size_t(ChunkRecords) * AddressRecord::Size);
    for (std::int32_t first = 0; first < count; first += ChunkRecords) {
        // The last chunk may be shorter: 5000 records are read as 3840 and then 1160.
        const int wanted = std::min<std::int32_t>(ChunkRecords, count - first);
        // A short read counts as a failure; going on would take leftover bytes of the previous
        // chunk for records.
        if (main.read(first, chunk.data(), wanted) < wanted)
            main.throwLastError();
        for (int k = 0; k < wanted; ++k) {
            const std::int32_t index = first + k;
            const char* record = chunk.data() + std::size_t(k) * AddressRecord::Size;
            // Records without a key never enter the order, and so they are absent from the sorted
            // file.
            if (isKeptAddress(record)) {
                const std::string_view text = slotText(record, slot);
                if (options.numeric)
                    keys.addNumber(leadingNumber(text), index);
                else
                    keys.addText(text, index);
            }
            // Steps for skipped records as well, so that the display reaches its final value count
            // - 1.
            if (progress.stepAndCheckCancel(index, count - 1))
                return false;
        }
    }
    return true;
}

} // namespace

AddressRecord::Field recordFieldOf(SortField field)
{
    return FieldTable[static_cast<int>(field)].recordField;
}

QString sortFieldName(SortField field)
{
    return QString::fromLatin1(FieldTable[static_cast<int>(field)].name);
}

std::optional<SortField> sortFieldFromName(const QString& name)
{
    for (const FieldEntry& entry : FieldTable) {
        // Case is ignored, so "strasse" finds Strasse; a name that is not in the table gives
        // nullopt.
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.field;
    }
    return std::nullopt;
}

DatabaseSorter::DatabaseSorter(const QString& mainPath, ProgressSink& progress, AlertPresenter& alerts)
    : m_mainPath(mainPath), m_progress(progress), m_alerts(alerts)
{
}

SortResult DatabaseSorter::sort(const SortOptions& options)
{
    FileLock lock;
    // Taken before the file is opened and held until sort() returns, so the record count and the
    // indexes stay valid from reading the keys to replacing the file.
    lock.lockOrThrow(m_mainPath, LockMode::Exclusive);
    RecordFile main(AddressRecord::Size);
    main.open(m_mainPath);
    const std::int32_t count = main.count();
    if (count == 0)
        return SortResult::EmptyDatabase;

    ReplacementFile output(m_mainPath, QString::fromLatin1(TempName));
    const qint64 available = freeBytes ? freeBytes(output.directory()) : storageFreeBytes(output.directory());
    // The sorted file holds at most the records of the main file, so the main file's length is the
    // upper bound. The free space must exceed it: 1000 records of 542 bytes need more than 542,000
    // bytes.
    if (available <= main.length()) {
        showMessage(m_alerts, ButtonSet::Cancel, Message::NoSpaceToSort);
        return SortResult::NotEnoughSpace;
    }

    // Outlives the key table, which is gone at the end of the block, before the large output
    // window is allocated.
    HugePageVector<std::int32_t> order;
    {
        SortKeyTable keys(options.numeric);
        keys.reserve(std::size_t(count));
        // The output has not been opened yet, so there is nothing to discard here.
        if (!readKeys(main, options, m_progress, keys))
            return SortResult::Cancelled;
        keys.sort(options.descending);
        order = keys.takeOrder();
    }

    {
        ProgressScope progress(m_progress, QStringLiteral("Speichern der sortierten Datenbank ..."));
        // The order is moved in, so that the writer can release it before it allocates its window.
        const SortWriteResult result = output.open()
                                           ? writeSortedRecords(main, std::move(order), output, progress, windowRecords)
                                           : SortWriteResult::OutputFailed;
        if (result == SortWriteResult::Cancelled) {
            output.discard();
            return SortResult::Cancelled;
        }
        // Closed before the replacement because some systems refuse to replace a file that is
        // still open; no records are read after this point.
        main.close();
        // The main file is replaced only after all windows are written and finishWriting() has
        // succeeded; any other outcome falls through to the failure message.
        if (result == SortWriteResult::Written && output.finishWriting()) {
            if (beforeReplace)
                beforeReplace();
            if (output.replaceTarget())
                return SortResult::Sorted;
        }
    }
    // Reached when opening, writing, finishing or replacing fails. The cause is copied before
    // discard(), so that the cleanup cannot disturb it.
    MessageDetail cause;
    cause.errorCode = output.lastError();
    cause.errorText = output.errorText();
    output.discard();
    showMessage(m_alerts, ButtonSet::Cancel, Message::SortCopyFailed, cause);
    return SortResult::ReplaceFailed;
}

} // namespace kardeno
