#pragma once

#include "db/AddressRecord.h"
#include "db/RecordFile.h"
#include "platform/FileLock.h"
#include "settings/AppContext.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace kardeno {

// The companion files of a main database file: "KUNDEN.ARD" (any case) has "Spezial.ARD" and "Multi.ARD" in
// its directory; every other name gets the extensions "ARS" and "ARM" after its last ".".
struct CompanionPaths {
    QString special;
    QString multimedia;
};
CompanionPaths deriveCompanionPaths(const QString& databasePath);
CompanionPaths deriveCompanionPathsByExtension(const QString& databasePath);
bool isBelvinaDatabase(const QString& path);

// The database a program directory starts with when nothing names another: "Standart.ADR" there.
QString defaultDatabasePath(const QString& programDir); // the path contains "KUNDEN.ARD", compared case-blind

// The customer number of a record slot as the database writes it: decimal text of number (slot index plus the
// first customer number); "0" when that is no usable number.
QByteArray customerNumberText(double number);

// What became of a main record the database was asked to store.
enum class StoreResult {
    Stored,
    Refused,     // almost empty: an existing record is left as it was, a new one was not wanted (message 28)
    WriteFailed, // message 2 was shown; the file holds what it held before
};

// The three files of the current database (paths from AppState), with one buffer per record kind.
// Files are opened on first use and stay open while this object lives (one command); every read or write
// is one positioned read or write. Failures to open, read or write that the rules below do not absorb
// throw FileError. While the main file is open the object holds a shared lock on it, so that no other program
// sorts or cleans the database meanwhile; when one is doing so, opening throws FileBusyError. With
// FileAccess::ReadOnly (for commands that only read) nothing is created or written; otherwise a database this
// process may only read can still be read, and a write shows message 2 with the cause.
class AddressDatabase {
public:
    explicit AddressDatabase(AppContext& context, FileAccess access = FileAccess::ReadWrite);
    ~AddressDatabase();
    AddressDatabase(const AddressDatabase&) = delete;
    AddressDatabase& operator=(const AddressDatabase&) = delete;

    // Opens (creating when missing) the main file; sets openingDatabaseFile meanwhile. The other operations
    // open the file they need themselves.
    void openMainFile();
    void openSpecialFile();
    void openMultimediaFile();
    void close(); // closes all three files

    std::int32_t recordCount();           // main file length / 542
    std::int32_t specialCount();
    std::int32_t multimediaCount();
    qint64 mainFileLength();

    // For one run through the database (an import that holds it alone, an export that reads it once): the lengths
    // of the main and special-data files are read now and kept (RecordFile::holdLength()), and today's date for new
    // addresses is read once. Both are given up by close().
    void holdForRun();

    // Main records.
    void readAddress(std::int32_t index);  // fills address, sets newSlot
    StoreResult writeAddress(std::int32_t index); // the almost-empty rule (message 28), message 2 on a failure
    void clearAddress();
    // clearAddress() for a main file of recordCount records, without asking the file.
    void clearAddressCounting(std::int32_t recordCount);
    // The address buffer holds no Firma, Name, Vorname or Straße and is not deleted.
    bool isAlmostEmpty() const;
    std::int32_t findFreeAddress();        // also sets currentRecord; leaves the buffers alone
    // Reads record index into a record of the caller's, leaving the buffers alone; false past the end.
    bool peekAddress(std::int32_t index, AddressRecord& out);
    // Reads up to count consecutive records from first into out (resized to count * 542 bytes) with one read,
    // leaving the buffers alone; returns how many records were read completely.
    int readAddressBlock(std::int32_t first, int count, QByteArray& out);

    // Optional records.
    void clearSpecial(std::int32_t owner);
    std::int32_t findSpecialSlot(std::int32_t mainIndex);
    // A slot past the end of the file or a failed read gives a free record (cleared, owner -1).
    void readSpecial(std::int32_t index);
    bool writeSpecial(std::int32_t index); // false: the write failed and message 2 was shown
    void clearMultimedia();
    std::int32_t findMultimediaSlot(std::int32_t mainIndex);
    bool readMultimedia(std::int32_t index); // false: empty (cleared buffer)
    bool writeMultimedia(std::int32_t index); // false: the write failed and message 2 was shown

    // Whole-address operations started by the address window.
    // The optional buffer -> its slot (a free one when the address has none), then the link stored in the address.
    // A failed write of the optional record leaves the address alone (WriteFailed).
    StoreResult linkSpecial(std::int32_t mainIndex);
    StoreResult linkMultimedia(std::int32_t mainIndex);
    void deleteAddress(std::int32_t index);      // frees the linked records, marks "**gelöscht**"
    std::int32_t copyAddress(std::int32_t sourceIndex); // returns the copy's index

    AddressRecord address;
    AddressRecord searchTemplate; // the second address buffer (search by example)
    SpecialRecord special;
    MultimediaRecord multimedia;
    bool newSlot = false;

    AppContext& context() { return m_context; }

    // The files themselves, opened when needed, for whole blocks of records.
    RecordFile& mainFile();
    RecordFile& specialFile();
    // Message 2 for a failed write of the file, with the system's reason (RecordFile::lastError()).
    void reportWriteFailure(const RecordFile& file);

private:
    RecordFile& multimediaFile();
    void openFile(RecordFile& file, const QString& path);
    void lockMainFile();
    bool writeRecord(RecordFile& file, std::int32_t index, const QByteArray& bytes);
    QByteArray todayText() const;
    // The first free optional slot at or after hint (owner -1), or the record count.
    std::int32_t findFreeSlot(RecordFile& file, qint32& hint);
    bool linkInRange(RecordFile& file, std::int32_t link);

    AppContext& m_context;
    FileAccess m_access;
    FileLock m_lock;
    std::unique_ptr<RecordFile> m_main;
    std::unique_ptr<RecordFile> m_special;
    std::unique_ptr<RecordFile> m_multimedia;
    QByteArray m_today; // kept for a run (holdForRun()); empty: the clock is asked
};

} // namespace kardeno
