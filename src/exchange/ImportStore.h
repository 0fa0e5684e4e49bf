#pragma once

#include "db/AddressDatabase.h"

#include <cstdint>
#include <vector>

namespace kardeno {

// Stores the addresses an import assembles in the database's buffers (address and special), each as a new address:
// the slot (the first free one from the current record on while that lies before the last record, else the end of
// the file), the customer number unless one was supplied, and the special-data record when the address has special
// data. Addresses appended at the end of the files wait in a block and reach each file with one write per block;
// an address that fills a free slot inside a file is written at once, after the waiting block. A failed write ends
// as the record-by-record writes ended: message 2 for the first record that did not reach its file, the records
// before it stored, nothing after it, the current record and the special-data hint where they were then.
// The database must be open and held alone for the run (AddressDatabase::holdForRun()).
class ImportStore {
public:
    static constexpr int BlockRecords = 256;

    enum class Outcome {
        Stored,     // written, or waiting in the block
        Refused,    // almost empty: not written
        WriteFailed // message 2 was shown; the import ends
    };

    explicit ImportStore(AddressDatabase& db) : m_db(db), m_state(db.context().state) {}
    ImportStore(const ImportStore&) = delete;
    ImportStore& operator=(const ImportStore&) = delete;

    // The buffers for the next address: the address cleared as a new one (numbered after the addresses stored so
    // far), the special-data record cleared.
    void clearNext();
    // Stores the address of the buffers. numberSupplied: the Kundennummer came with the import; withSpecialData:
    // the special buffer holds data of the address.
    Outcome store(bool numberSupplied, bool withSpecialData);
    // Writes what waits; false when a write failed (message 2 was shown).
    bool finish() { return flush(); }

    // Addresses written to the files with their special data.
    int stored() const { return m_stored; }

private:
    struct Waiting {
        std::int32_t slot;
        std::int32_t specialSlot; // -1: no special data
    };

    std::int32_t addressCount() const; // the main file's records and the waiting ones
    std::int32_t specialCount() const;
    std::int32_t chooseSlot();
    std::int32_t chooseSpecialSlot(std::int32_t mainSlot);
    void queue(std::int32_t slot, std::int32_t specialSlot);
    bool writeNow(std::int32_t slot, std::int32_t specialSlot);
    bool flush();

    AddressDatabase& m_db;
    AppState& m_state;
    std::vector<Waiting> m_waiting;
    QByteArray m_addresses; // the waiting addresses, for the slots from m_firstSlot on
    QByteArray m_specials;  // their special records, for the slots from m_firstSpecialSlot on
    std::int32_t m_firstSlot = 0;
    std::int32_t m_firstSpecialSlot = 0;
    int m_waitingSpecials = 0;
    std::int32_t m_hintBefore = 0; // the special-data hint before the block's first special record
    int m_stored = 0;
};

} // namespace kardeno
