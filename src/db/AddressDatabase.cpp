/*
 * Keeps addresses as fixed-size records in a main file, with optional special and multimedia
 * records in two companion files. An address names its optional records by slot number, -1 for
 * none, and each of those carries the slot of its owner, where -1 marks a free slot. Data passes
 * through one public buffer per kind: reads fill it, linking and copying change it, writes store
 * it, so an operation may overwrite what a buffer held. Files open on first use through
 * mainFile(), specialFile() and multimediaFile(), and the first also takes the lock. Paths and the
 * starting points of the free-slot searches live in the shared application state.
 */
#include "db/AddressDatabase.h"

#include "db/RecordScan.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "settings/NumberText.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kardeno {

QString defaultDatabasePath(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("Standart.ADR"));
}
namespace {

// Records read at once while scanning for a free slot.
constexpr int ScanChunk = 256;

// Keeps the final slash so that a file name can be appended directly: "/d/KUNDEN.ARD" gives "/d/",
// and a bare file name gives an empty text.
QString directoryPart(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// The path up to and including the "." of the file name's extension. A name without one gets a "." appended,
// and a "." in a directory name never counts.
QString uptoExtensionDot(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // "/a.b/data" has its last dot at 2 and its last slash at 4, so it becomes "/a.b/data.". With
    // neither dot nor slash both are -1, and the name gets its dot here as well.
    if (dot <= slash)
        return path + QLatin1Char('.');
    return path.left(dot + 1);
}

} // namespace

bool isBelvinaDatabase(const QString& path)
{
    return path.contains(QLatin1String("KUNDEN.ARD"), Qt::CaseInsensitive);
}

CompanionPaths deriveCompanionPathsByExtension(const QString& databasePath)
{
    // "/d/Standart.ADR" gives the stem "/d/Standart." and so "/d/Standart.ARS" and
    // "/d/Standart.ARM".
    const QString stem = uptoExtensionDot(databasePath);
    return {stem + QLatin1String("ARS"), stem + QLatin1String("ARM")};
}

CompanionPaths deriveCompanionPaths(const QString& databasePath)
{
    if (isBelvinaDatabase(databasePath)) {
        const QString dir = directoryPart(databasePath);
        return {dir + QLatin1String("Spezial.ARD"), dir + QLatin1String("Multi.ARD")};
    }
    return deriveCompanionPathsByExtension(databasePath);
}

QByteArray customerNumberText(double number)
{
    // Infinities, NaN and amounts from 10^15 up are no usable number. Slot 4 with the first number
    // 1000 arrives as 1004 and leaves as "1004" by the short way below; 1004.5 goes through
    // formatNumber().
    if (!std::isfinite(number) || std::fabs(number) >= 1e15)
        return "0";
    // Whole numbers below 10^12 are written as plain decimal digits by formatNumber() too, without its printf.
    if (std::fabs(number) < 1e12 && number == std::trunc(number))
        return QByteArray::number(static_cast<qint64>(number));
    return formatNumber(number);
}

AddressDatabase::AddressDatabase(AppContext& context, FileAccess access) : m_context(context), m_access(access) {}

// Members are destroyed in reverse order of declaration, so the three files go before m_lock, the
// same order as in close().
AddressDatabase::~AddressDatabase() = default;

void AddressDatabase::openFile(RecordFile& file, const QString& path)
{
    // A file that is already open keeps its path, so a new path in the state takes effect only
    // after close().
    if (file.isOpen())
        return;
    // Left set when opening fails, so that the failure is reported in the wording for data files.
    m_context.state.openingDatabaseFile = true;
    file.open(path, m_access);
    m_context.state.openingDatabaseFile = false;
}

void AddressDatabase::lockMainFile()
{
    const QString& path = m_context.state.databasePath;
    try {
        m_lock.lockOrThrow(path, LockMode::Shared);
        // A file replaced between opening and locking is left behind: the locked one is opened again.
        dev_t device = 0;
        ino_t inode = 0;
        // Another program may put a new file under the same path between our open and our lock.
        // Device and inode then differ, and we would go on reading the old file while the lock
        // covers the new one.
        if (m_lock.isLocked() && m_main->identity(device, inode) && !m_lock.holds(device, inode)) {
            m_main->close();
            openFile(*m_main, path);
        }
    } catch (...) {
        // mainFile() locks only when it has to open. Leaving the file open here would let the next
        // call use it without a lock.
        m_main->close();
        throw;
    }
}

RecordFile& AddressDatabase::mainFile()
{
    if (!m_main)
        m_main = std::make_unique<RecordFile>(AddressRecord::Size);
    if (!m_main->isOpen()) {
        openFile(*m_main, m_context.state.databasePath);
        lockMainFile();
    }
    return *m_main;
}

RecordFile& AddressDatabase::specialFile()
{
    if (!m_special)
        m_special = std::make_unique<RecordFile>(SpecialRecord::Size);
    openFile(*m_special, m_context.state.specialPath);
    return *m_special;
}

RecordFile& AddressDatabase::multimediaFile()
{
    if (!m_multimedia)
        m_multimedia = std::make_unique<RecordFile>(MultimediaRecord::Size);
    openFile(*m_multimedia, m_context.state.multimediaPath);
    return *m_multimedia;
}

void AddressDatabase::openMainFile() { mainFile(); }
void AddressDatabase::openSpecialFile() { specialFile(); }
void AddressDatabase::openMultimediaFile() { multimediaFile(); }

void AddressDatabase::close()
{
    for (auto* file : {m_main.get(), m_special.get(), m_multimedia.get()}) {
        if (file)
            file->close();
    }
    // The lock goes after the files, so none of them is still open here when another program may
    // start to sort or clean.
    m_lock.unlock();
    m_today.clear();
}

void AddressDatabase::holdForRun()
{
    // Both files are opened here if they are not open yet, so this can throw like any first use.
    // The multimedia file is not held.
    mainFile().holdLength();
    specialFile().holdLength();
    m_today = toAnsi(m_context.clock->dateText());
}

QByteArray AddressDatabase::todayText() const
{
    return m_today.isEmpty() ? toAnsi(m_context.clock->dateText()) : m_today;
}

std::int32_t AddressDatabase::recordCount() { return mainFile().count(); }
std::int32_t AddressDatabase::specialCount() { return specialFile().count(); }
std::int32_t AddressDatabase::multimediaCount() { return multimediaFile().count(); }
qint64 AddressDatabase::mainFileLength() { return mainFile().length(); }

bool AddressDatabase::writeRecord(RecordFile& file, std::int32_t index, const QByteArray& bytes)
{
    // A failed write is reported and returned as false, not thrown, so callers need no message of
    // their own. Failing to open the file throws earlier, before this method is entered.
    if (file.write(index, bytes.constData()))
        return true;
    reportWriteFailure(file);
    return false;
}

void AddressDatabase::reportWriteFailure(const RecordFile& file)
{
    MessageDetail detail;
    detail.errorCode = file.lastError();
    detail.errorText = systemErrorText(file.lastError()) + QStringLiteral(": ") + file.path();
    showMessage(*m_context.alerts, ButtonSet::Cancel, Message::DataNotSaved, detail);
}

// ---- main records ----

void AddressDatabase::clearAddress()
{
    std::int32_t count = -1; // no count: the number is "0"
    if (m_context.settings.automaticNumbering()) {
        try {
            count = recordCount();
        } catch (const FileError&) {
            // A blank record can be had even when the file cannot be opened. The failure ends
            // here, so the flag that openFile() left set is taken back, or a later, unrelated
            // error would be worded as one of the data files.
            m_context.state.openingDatabaseFile = false;
        }
    }
    clearAddressCounting(count);
}

void AddressDatabase::clearAddressCounting(std::int32_t recordCount)
{
    // The blanks come first because they wipe the whole record; the defaults are then laid over
    // them. With automatic numbering the number is that of the slot after the last record: 12
    // records and the first number 1000 give 1012. Without it the number stays blank.
    address.bytes.fill(' ');
    address.setField(AddressRecord::Umsatz, "0");
    address.setField(AddressRecord::Kontakt, todayText());
    writeInt16(address.bytes, AddressRecord::ReservedWordOffset, 0);
    address.setSpecialLink(-1);
    if (m_context.settings.automaticNumbering()) {
        const QByteArray number =
            recordCount < 0 ? QByteArray("0")
                            : customerNumberText(double(recordCount) + m_context.settings.firstCustomerNumber);
        address.setField(AddressRecord::Kundennummer, number);
    }
}

void AddressDatabase::readAddress(std::int32_t index)
{
    newSlot = false;
    RecordFile& file = mainFile();
    // A record past the end reads nothing; asking the file's length first would cost a system call per record.
    QByteArray bytes(AddressRecord::Size, ' ');
    // Anything but one complete record, whether past the end or a failed read, gives a blank
    // record with newSlot set.
    if (index < 0 || file.read(index, bytes.data()) != 1) {
        newSlot = true;
        clearAddress();
        return;
    }
    address.bytes = bytes;
    if (address.isDeleted()) {
        clearAddress();
        // A deleted slot is offered for reuse and gets the number of its own position, not the one
        // after the last record that clearAddress() may have set: slot 7 with the first number
        // 1000 gives 1007. This happens without automatic numbering too.
        address.setField(AddressRecord::Kundennummer,
                         customerNumberText(double(index) + m_context.settings.firstCustomerNumber));
        newSlot = true;
    }
}

bool AddressDatabase::peekAddress(std::int32_t index, AddressRecord& out)
{
    RecordFile& file = mainFile();
    if (index < 0 || index >= file.count())
        return false;
    // Read into a local buffer first, so that out keeps its content when the read fails.
    QByteArray bytes(AddressRecord::Size, ' ');
    if (file.read(index, bytes.data()) != 1)
        return false;
    out.bytes = bytes;
    return true;
}

int AddressDatabase::readAddressBlock(std::int32_t first, int count, QByteArray& out)
{
    RecordFile& file = mainFile();
    if (count <= 0)
        return 0;
    // The size follows count, not what is read: asking for 256 records from 900 in a file of 1000
    // returns 100, and what lies behind those 100 in out is no data. A count of zero or less
    // leaves out untouched.
    out.resize(qsizetype(count) * AddressRecord::Size);
    return file.read(first, out.data(), count);
}

bool AddressDatabase::isAlmostEmpty() const
{
    const char* record = address.bytes.constData();
    return isAlmostEmptyRecord(record) && !isDeletedRecord(record);
}

StoreResult AddressDatabase::writeAddress(std::int32_t index)
{
    // A record marked as deleted does not count as almost empty, which is what lets
    // deleteAddress() store its blank record here. newSlot comes from the last readAddress() or
    // write, not from index, so the buffer and index must belong together.
    if (isAlmostEmpty()) {
        if (!newSlot)
            return StoreResult::Refused;
        if (showMessage(*m_context.alerts, ButtonSet::YesNo, Message::AlmostEmptyRecord) != AnswerYes)
            return StoreResult::Refused;
    }
    if (!writeRecord(mainFile(), index, address.bytes))
        return StoreResult::WriteFailed;
    // The slot now holds a record: storing it almost empty a second time is refused without a
    // question.
    newSlot = false;
    return StoreResult::Stored;
}

std::int32_t AddressDatabase::findFreeAddress()
{
    RecordFile& file = mainFile();
    const std::int32_t n = file.count();
    // The search begins at the current record and does not look at slots before it. With 1000
    // records and currentRecord 300 it reads 300 to 555, 556 to 811 and 812 to 999; if none is
    // deleted the result is 1000, the place to append. A currentRecord of 1000 left by such a
    // search is clamped to 999.
    std::int32_t i = n == 0 ? 0 : std::clamp(m_context.state.currentRecord, 0, n - 1);
    std::vector<char> chunk(std::size_t(ScanChunk) * AddressRecord::Size);
    AddressRecord record;
    bool found = false;
    while (i < n && !found) {
        const int wanted = std::min(ScanChunk, n - i);
        const int got = file.read(i, chunk.data(), wanted);
        // A short read simply continues at the next slot, but no record at all before the end
        // means the read failed, and the loop would not advance.
        if (got == 0)
            throw FileError::onPath(file.lastError(), file.path());
        for (int k = 0; k < got; ++k) {
            // The record borrows the bytes of chunk without copying them, so it must not be kept
            // beyond this loop.
            record.bytes = QByteArray::fromRawData(chunk.data() + std::size_t(k) * AddressRecord::Size,
                                                   AddressRecord::Size);
            if (record.isDeleted()) {
                found = true;
                break;
            }
            ++i;
        }
    }
    m_context.state.currentRecord = i;
    return i;
}

// ---- optional records ----

bool AddressDatabase::linkInRange(RecordFile& file, std::int32_t link)
{
    return link >= 0 && link < file.count();
}

std::int32_t AddressDatabase::findFreeSlot(RecordFile& file, qint32& hint)
{
    const std::int32_t n = file.count();
    // The hint is both the start and the result. It stays on the slot handed out, and once that
    // slot is written the next search steps over it; slots before the hint are not looked at.
    // Without a free slot the result is the record count, and the next write appends.
    std::int32_t i = n == 0 ? 0 : std::clamp(hint, 0, n - 1);
    const int size = file.recordSize();
    std::vector<char> chunk(std::size_t(ScanChunk) * size);
    bool found = false;
    while (i < n && !found) {
        const int got = file.read(i, chunk.data(), std::min(ScanChunk, n - i));
        if (got == 0)
            throw FileError::onPath(file.lastError(), file.path());
        for (int k = 0; k < got; ++k) {
            const QByteArray record = QByteArray::fromRawData(chunk.data() + std::size_t(k) * size, size);
            if (readInt32(record, 0) == -1) {
                found = true;
                break;
            }
            ++i;
        }
    }
    hint = i;
    return i;
}

void AddressDatabase::clearSpecial(std::int32_t owner)
{
    // With owner -1 the result is a free record, which is how deleteAddress() gives a slot back.
    special.bytes.fill(' ');
    special.setVk(1);
    special.setRabatt(0);
    special.setOwner(owner);
}

std::int32_t AddressDatabase::findSpecialSlot(std::int32_t mainIndex)
{
    Q_UNUSED(mainIndex);
    RecordFile& file = specialFile();
    // The link is taken from the address buffer, which must therefore hold the address in
    // question. The special buffer is left alone, and linkSpecial() relies on that.
    const std::int32_t link = address.specialLink();
    // A link past the end of a truncated file counts as none.
    if (link != -1 && linkInRange(file, link))
        return link;
    return findFreeSlot(file, m_context.state.specialHint);
}

void AddressDatabase::readSpecial(std::int32_t index)
{
    RecordFile& file = specialFile();
    QByteArray bytes(SpecialRecord::Size, ' ');
    if (index < 0 || index >= file.count() || file.read(index, bytes.data()) != 1) {
        clearSpecial(-1);
        return;
    }
    special.bytes = bytes;
}

bool AddressDatabase::writeSpecial(std::int32_t index)
{
    return writeRecord(specialFile(), index, special.bytes);
}

void AddressDatabase::clearMultimedia()
{
    multimedia.bytes.fill(' ');
    multimedia.setOwner(-1);
}

std::int32_t AddressDatabase::findMultimediaSlot(std::int32_t mainIndex)
{
    Q_UNUSED(mainIndex);
    RecordFile& file = multimediaFile();
    const std::int32_t link = address.multimediaLink();
    if (link != -1 && linkInRange(file, link))
        return link;
    const std::int32_t slot = findFreeSlot(file, m_context.state.multimediaHint);
    // Only a newly found slot clears the buffer; an existing link returns above with the buffer
    // untouched. Callers must save the content or fill it afterwards.
    clearMultimedia();
    return slot;
}

bool AddressDatabase::readMultimedia(std::int32_t index)
{
    RecordFile& file = multimediaFile();
    QByteArray bytes(MultimediaRecord::Size, ' ');
    // A free slot counts as empty here and returns false, whereas readSpecial() takes over a free
    // record as it stands.
    if (index < 0 || index >= file.count() || file.read(index, bytes.data()) != 1 || readInt32(bytes, 0) == -1) {
        clearMultimedia();
        return false;
    }
    multimedia.bytes = bytes;
    return true;
}

bool AddressDatabase::writeMultimedia(std::int32_t index)
{
    return writeRecord(multimediaFile(), index, multimedia.bytes);
}

// ---- whole-address operations ----

StoreResult AddressDatabase::linkSpecial(std::int32_t mainIndex)
{
    // The optional record is written before the link, so a failed write leaves no address pointing
    // at it. For address 12 and free slot 5 the special record gets owner 12 and the address gets
    // link 5.
    const std::int32_t slot = findSpecialSlot(mainIndex);
    special.setOwner(mainIndex);
    if (!writeSpecial(slot))
        return StoreResult::WriteFailed;
    address.setSpecialLink(slot);
    return writeAddress(mainIndex);
}

StoreResult AddressDatabase::linkMultimedia(std::int32_t mainIndex)
{
    // Saved because findMultimediaSlot() clears the buffer when it has to pick a new slot.
    const MultimediaRecord wanted = multimedia;
    const std::int32_t slot = findMultimediaSlot(mainIndex);
    multimedia = wanted;
    multimedia.setOwner(mainIndex);
    if (!writeMultimedia(slot))
        return StoreResult::WriteFailed;
    address.setMultimediaLink(slot);
    return writeAddress(mainIndex);
}

void AddressDatabase::deleteAddress(std::int32_t index)
{
    AddressRecord stored;
    // The links come from the file, since the address buffer may hold another record or unsaved
    // changes. A slot past the end or already deleted has no links followed. Freeing the linked
    // records overwrites the special and multimedia buffers.
    if (peekAddress(index, stored) && !stored.isDeleted()) {
        const std::int32_t specialLink = stored.specialLink();
        if (specialLink != -1 && linkInRange(specialFile(), specialLink)) {
            clearSpecial(-1);
            writeSpecial(specialLink);
        }
        const std::int32_t multimediaLink = stored.multimediaLink();
        if (multimediaLink != -1 && linkInRange(multimediaFile(), multimediaLink)) {
            clearMultimedia();
            writeMultimedia(multimediaLink);
        }
    }
    clearAddress();
    address.setField(AddressRecord::Kundennummer, AddressRecord::deletedMarkAnsi());
    writeAddress(index);
    // Going back to the deleted slot lets the search find it: with currentRecord 40, deleting 12
    // starts at 12. If currentRecord is already lower, say 5, the search starts there and may stop
    // at an earlier deleted slot.
    m_context.state.currentRecord = std::min(m_context.state.currentRecord, index);
    findFreeAddress();
}

std::int32_t AddressDatabase::copyAddress(std::int32_t sourceIndex)
{
    // This also moves currentRecord to the slot of the copy.
    const std::int32_t copyIndex = findFreeAddress();
    readAddress(sourceIndex);
    const std::int32_t sourceSpecial = address.specialLink();
    const std::int32_t sourceMultimedia = address.multimediaLink();

    // The link is dropped first, or findMultimediaSlot() would return the slot of the source and
    // the copy would overwrite it.
    address.setMultimediaLink(-1);
    if (sourceMultimedia != -1 && linkInRange(multimediaFile(), sourceMultimedia)) {
        // The slot is found before the source is read, because finding a new one clears the
        // multimedia buffer. If the read or the write fails, the link stays -1 and the copy goes
        // without this record.
        const std::int32_t slot = findMultimediaSlot(copyIndex);
        if (readMultimedia(sourceMultimedia)) {
            multimedia.setOwner(copyIndex);
            if (writeMultimedia(slot))
                address.setMultimediaLink(slot);
        }
    }

    if (sourceSpecial >= 0 && linkInRange(specialFile(), sourceSpecial)) {
        // Cleared for the same reason as the multimedia link, so that the copy gets a slot of its
        // own.
        address.setSpecialLink(-1);
        const std::int32_t slot = findSpecialSlot(copyIndex);
        readSpecial(sourceSpecial);
        special.setOwner(copyIndex);
        if (writeSpecial(slot))
            address.setSpecialLink(slot);
    } else {
        address.setSpecialLink(-1);
    }

    // The copy takes the number of its own slot, not that of the source: slot 20 with the first
    // number 1000 gives 1020.
    address.setField(AddressRecord::Kundennummer,
                     customerNumberText(double(copyIndex) + m_context.settings.firstCustomerNumber));
    writeAddress(copyIndex);
    return copyIndex;
}

} // namespace kardeno
