#include "exchange/ImportStore.h"

namespace kardeno {

std::int32_t ImportStore::addressCount() const
{
    return m_db.mainFile().count() + std::int32_t(m_waiting.size());
}

std::int32_t ImportStore::specialCount() const
{
    return m_db.specialFile().count() + m_waitingSpecials;
}

void ImportStore::clearNext()
{
    m_db.clearAddressCounting(addressCount());
    m_db.clearSpecial(-1);
}

std::int32_t ImportStore::chooseSlot()
{
    const std::int32_t count = addressCount();
    if (m_state.currentRecord < count - 1)
        return m_db.findFreeAddress();
    m_state.currentRecord = count;
    return count;
}

std::int32_t ImportStore::chooseSpecialSlot(std::int32_t mainSlot)
{
    const std::int32_t count = specialCount();
    if (m_state.specialHint < count - 1)
        return m_db.findSpecialSlot(mainSlot);
    return count;
}

ImportStore::Outcome ImportStore::store(bool numberSupplied, bool withSpecialData)
{
    // The free-slot searches read the files: what waits goes there first.
    const bool searches =
        m_state.currentRecord < addressCount() - 1 || (withSpecialData && m_state.specialHint < specialCount() - 1);
    if (searches && !flush())
        return Outcome::WriteFailed;

    AddressRecord& address = m_db.address;
    const std::int32_t slot = chooseSlot();
    if (!numberSupplied)
        address.setField(AddressRecord::Kundennummer,
                         customerNumberText(double(slot) + m_db.context().settings.firstCustomerNumber));
    std::int32_t specialSlot = -1;
    if (withSpecialData) {
        specialSlot = chooseSpecialSlot(slot);
        m_db.special.setOwner(slot);
        address.setSpecialLink(specialSlot);
    }
    // An imported address is no form the user filled in: an almost empty one is left out without a question, and
    // its special data would belong to no address. What waits is written first, so that a failure of it ends the
    // import before this address, as it did when each address was written at once.
    if (m_db.isAlmostEmpty())
        return flush() ? Outcome::Refused : Outcome::WriteFailed;

    if (slot == addressCount() && (specialSlot < 0 || specialSlot == specialCount())) {
        queue(slot, specialSlot);
        if (int(m_waiting.size()) >= BlockRecords && !flush())
            return Outcome::WriteFailed;
        return Outcome::Stored;
    }
    if (!flush() || !writeNow(slot, specialSlot))
        return Outcome::WriteFailed;
    return Outcome::Stored;
}

void ImportStore::queue(std::int32_t slot, std::int32_t specialSlot)
{
    if (m_waiting.empty()) {
        m_firstSlot = slot;
        m_addresses.resize(0);
        m_specials.resize(0);
        m_waitingSpecials = 0;
        m_hintBefore = m_state.specialHint;
    }
    m_waiting.push_back({slot, specialSlot});
    m_addresses.append(m_db.address.bytes);
    if (specialSlot >= 0) {
        if (m_waitingSpecials == 0)
            m_firstSpecialSlot = specialSlot;
        m_specials.append(m_db.special.bytes);
        ++m_waitingSpecials;
        m_state.specialHint = specialSlot;
    }
}

bool ImportStore::writeNow(std::int32_t slot, std::int32_t specialSlot)
{
    m_db.newSlot = false;
    if (m_db.writeAddress(slot) != StoreResult::Stored)
        return false;
    if (specialSlot >= 0) {
        if (!m_db.writeSpecial(specialSlot))
            return false;
        m_state.specialHint = specialSlot;
    }
    ++m_stored;
    return true;
}

bool ImportStore::flush()
{
    if (m_waiting.empty())
        return true;
    const int total = int(m_waiting.size());
    RecordFile& main = m_db.mainFile();
    RecordFile& special = m_db.specialFile();
    const int addressesDone = main.writeRecords(m_firstSlot, m_addresses.constData(), total);
    // Special records only for the addresses that reached the file.
    int specialsWanted = 0;
    for (int r = 0; r < addressesDone; ++r)
        specialsWanted += m_waiting[std::size_t(r)].specialSlot >= 0 ? 1 : 0;
    const int specialsDone =
        specialsWanted > 0 ? special.writeRecords(m_firstSpecialSlot, m_specials.constData(), specialsWanted) : 0;

    // The first record that failed, in the order of one write after the other: an address, then its special data.
    int failed = -1;
    bool specialFailed = false;
    std::int32_t lastHint = m_hintBefore;
    int specialIndex = 0;
    for (int r = 0; r < total && failed < 0; ++r) {
        const Waiting& waiting = m_waiting[std::size_t(r)];
        if (r >= addressesDone) {
            failed = r;
        } else if (waiting.specialSlot >= 0) {
            if (specialIndex++ >= specialsDone) {
                failed = r;
                specialFailed = true;
            } else {
                lastHint = waiting.specialSlot;
            }
        }
    }
    m_waiting.clear();
    m_waitingSpecials = 0;
    if (failed < 0) {
        m_stored += total;
        return true;
    }

    m_stored += failed;
    m_state.currentRecord = m_firstSlot + failed;
    m_state.specialHint = lastHint;
    if (specialFailed) {
        // Its address was written, those after it were not.
        if (addressesDone > failed + 1)
            main.truncateRecords(m_firstSlot + failed + 1);
        m_db.reportWriteFailure(special);
    } else {
        m_db.reportWriteFailure(main);
    }
    return false;
}

} // namespace kardeno
