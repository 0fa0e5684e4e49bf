/*
 * Copies address, special and multimedia records out of the database's shared buffers, so a
 * caller's record stays as it is when the next one is read.
 */
#include "print/form/AddressSource.h"

#include "db/AddressDatabase.h"

namespace kardeno {

void DatabaseAddressSource::loadAddress(std::int32_t index, AddressRecord& address)
{
    m_database.readAddress(index);
    address = m_database.address;
}

void DatabaseAddressSource::loadSpecial(const AddressRecord& address, SpecialRecord& special)
{
    const std::int32_t link = address.specialLink();
    if (link < 0 || link >= m_database.specialCount()) {
        m_database.clearSpecial(-1);
    } else {
        m_database.readSpecial(link);
    }
    special = m_database.special;
}

void DatabaseAddressSource::loadMultimedia(const AddressRecord& address, MultimediaRecord& multimedia)
{
    const std::int32_t link = address.multimediaLink();
    // The buffer is cleared when there is no link or the read fails; otherwise the record of an
    // earlier address would be copied.
    if (link < 0 || !m_database.readMultimedia(link))
        m_database.clearMultimedia();
    multimedia = m_database.multimedia;
}

} // namespace kardeno
