#pragma once

#include "db/HugePages.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kardeno {

// The keys of one sort and the record each came from. Text keys compare byte by byte as unsigned character
// codes, a key that is a prefix of another sorting first; numeric keys compare by value. Equal keys keep the
// order in which they were added. Only keys are held: an 8-byte head inline, the rest of a long text key in
// one shared byte store.
class SortKeyTable {
public:
    explicit SortKeyTable(bool numeric) : m_numeric(numeric) {}

    void reserve(std::size_t entries);
    void addText(std::string_view key, std::int32_t source);
    void addNumber(double value, std::int32_t source);
    void sort(bool descending);

    std::size_t size() const { return m_entries.size(); }
    std::int32_t sourceAt(std::size_t position) const { return m_entries[position].source; }
    std::size_t memoryBytes() const;
    // The sources in key order; the table is emptied and its memory given back.
    HugePageVector<std::int32_t> takeOrder();

private:
    struct Entry {
        std::uint64_t head;       // first 8 bytes big-endian, zero-padded; or the number in sortable form
        std::uint64_t tailOffset; // where bytes 9.. of a longer text key start in m_tails
        std::int32_t source;
        std::uint8_t length; // text length (keys are slots of at most 61 bytes)
    };
    int compareText(const Entry& a, const Entry& b) const;
    void sortByHead(bool descending);

    bool m_numeric;
    HugePageVector<Entry> m_entries;
    HugePageVector<char> m_tails;
};

} // namespace kardeno
