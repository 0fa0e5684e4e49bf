#include "db/SortKeys.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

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

void SortKeyTable::sortByHead(bool descending)
{
    // Least significant 16 bits first; each pass is stable, so entries with equal heads keep the order in which they
    // were added. A pass whose digit is the same in every entry changes nothing and is left out.
    constexpr int DigitBits = 16;
    constexpr std::size_t Digits = std::size_t(1) << DigitBits;
    const std::uint64_t flip = descending ? ~std::uint64_t(0) : 0;
    HugePageVector<Entry> sorted(m_entries.size());
    std::vector<std::size_t> start(Digits);
    for (int shift = 0; shift < 64; shift += DigitBits) {
        const auto digit = [flip, shift](const Entry& e) {
            return std::size_t(((e.head ^ flip) >> shift) & (Digits - 1));
        };
        std::fill(start.begin(), start.end(), 0);
        for (const Entry& e : m_entries)
            ++start[digit(e)];
        if (std::find(start.begin(), start.end(), m_entries.size()) != start.end())
            continue;
        std::size_t position = 0;
        for (std::size_t& s : start)
            position += std::exchange(s, position);
        for (const Entry& e : m_entries)
            sorted[start[digit(e)]++] = e;
        m_entries.swap(sorted);
    }
}

void SortKeyTable::sort(bool descending)
{
    sortByHead(descending);
    if (m_numeric)
        return;
    // Text keys longer than the head: a run of equal heads is put in order by the rest of each key.
    const int sign = descending ? -1 : 1;
    const auto byWholeKey = [this, sign](const Entry& a, const Entry& b) {
        const int order = compareText(a, b);
        if (order != 0)
            return (order < 0) == (sign > 0);
        return a.source < b.source;
    };
    for (auto run = m_entries.begin(); run != m_entries.end();) {
        const std::uint64_t head = run->head;
        const auto end = std::find_if(run, m_entries.end(), [head](const Entry& e) { return e.head != head; });
        if (end - run > 1)
            std::sort(run, end, byWholeKey);
        run = end;
    }
}

HugePageVector<std::int32_t> SortKeyTable::takeOrder()
{
    HugePageVector<std::int32_t> order;
    order.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        order.push_back(entry.source);
    HugePageVector<Entry>().swap(m_entries);
    HugePageVector<char>().swap(m_tails);
    return order;
}

std::size_t SortKeyTable::memoryBytes() const
{
    return m_entries.capacity() * sizeof(Entry) + m_tails.capacity();
}

} // namespace kardeno
