#pragma once

#include "db/AddressRecord.h"

#include <cstdint>

namespace kardeno {

class AddressDatabase;

// Where the form expansion gets its addresses from.
class AddressSource {
public:
    virtual ~AddressSource() = default;
    // An index of -1, past the end or of a deleted slot gives the values of an empty (new) address.
    virtual void loadAddress(std::int32_t index, AddressRecord& address) = 0;
    // The special-data record linked from address; a free record (VK 1, Rabatt 0, blanks) when there is none.
    virtual void loadSpecial(const AddressRecord& address, SpecialRecord& special) = 0;
    // The multimedia record linked from address; a cleared record when there is none.
    virtual void loadMultimedia(const AddressRecord& address, MultimediaRecord& multimedia) = 0;
};

// Reads through the database's own buffers, so the rules for deleted and missing records are the database's.
class DatabaseAddressSource : public AddressSource {
public:
    explicit DatabaseAddressSource(AddressDatabase& database) : m_database(database) {}
    void loadAddress(std::int32_t index, AddressRecord& address) override;
    void loadSpecial(const AddressRecord& address, SpecialRecord& special) override;
    void loadMultimedia(const AddressRecord& address, MultimediaRecord& multimedia) override;

private:
    AddressDatabase& m_database;
};

} // namespace kardeno
