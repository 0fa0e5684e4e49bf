#include "db/SortKeys.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kardeno {

namespace {

// A double mapped to an unsigned integer with the same order.
std::uint64_t sortableBits(double value)
{
    if (value == 0.0)
        value = 0.0; // -0 and +0 are the same number
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
}

constexpr std::size_t HeadBytes = 8;

} // namespace

void SortKeyTable::reserve(std::size_t entries)
{
    m_entries.reserve(entries);
}

void SortKeyTable::addText(std::string_view key, std::int32_t source)
{
    const std::size_t length = std::min<std::size_t>(key.size(), 255);
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < HeadBytes; ++i)
        head = (head << 8) | (i < length ? static_cast<unsigned char>(key[i]) : 0u);
    const std::uint64_t tailOffset = m_tails.size();
    if (length > HeadBytes)
        m_tails.insert(m_tails.end(), key.data() + HeadBytes, key.data() + length);
    m_entries.push_back({head, tailOffset, source, static_cast<std::uint8_t>(length)});
}

void SortKeyTable::addNumber(double value, std::int32_t source)
{
    m_entries.push_back({sortableBits(value), 0, source, 0});
}

int SortKeyTable::compareText(const Entry& a, const Entry& b) const
{
    if (a.head != b.head)
        return a.head < b.head ? -1 : 1;
    if (a.length > HeadBytes && b.length > HeadBytes) {
        const std::size_t common = std::min(a.length, b.length) - HeadBytes;
        const int tail = std::memcmp(m_tails.data() + a.tailOffset, m_tails.data() + b.tailOffset, common);
        if (tail != 0)
            return tail;
    }
    return int(a.length) - int(b.length);
}

void SortKeyTable::sort(bool descending)
{
    const int sign = descending ? -1 : 1;
    if (m_numeric) {
        std::sort(m_entries.begin(), m_entries.end(), [sign](const Entry& a, const Entry& b) {
            if (a.head != b.head)
                return (a.head < b.head) == (sign > 0);
            return a.source < b.source;
        });
        return;
    }
    std::sort(m_entries.begin(), m_entries.end(), [this, sign](const Entry& a, const Entry& b) {
        const int order = compareText(a, b);
        if (order != 0)
            return (order < 0) == (sign > 0);
        return a.source < b.source;
    });
}

std::vector<std::int32_t> SortKeyTable::takeOrder()
{
    std::vector<std::int32_t> order;
    order.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        order.push_back(entry.source);
    std::vector<Entry>().swap(m_entries);
    std::vector<char>().swap(m_tails);
    return order;
}

std::size_t SortKeyTable::memoryBytes() const
{
    return m_entries.capacity() * sizeof(Entry) + m_tails.capacity();
}

} // namespace kardeno
