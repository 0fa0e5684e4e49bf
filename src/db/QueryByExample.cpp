/*
 * Turns a filled-in address form into a short list of search terms and tests stored records
 * against it. The constructor walks a table that gives each searchable field its comparison rule
 * and prepares the terms once, so that matches() has no form text left to convert for each record.
 * matches() works on the raw record bytes and stops at the first term that does not hold. Both
 * sides take their text through fieldView(), so they end a field in the same way.
 */
#include "db/QueryByExample.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kardeno {

namespace {

// The field text of a raw record: the bytes up to the first zero byte, at most the slot size.
std::string_view fieldView(const char* record, AddressRecord::Field field)
{
    const TextSlot slot = AddressRecord::Slots[field];
    const char* start = record + slot.offset;
    // A slot without a zero byte yields its full size and never runs into the next slot. In a
    // fresh record Plz is thus 10 blanks. The view is valid only as long as the record bytes are.
    const void* zero = std::memchr(start, '\0', static_cast<size_t>(slot.size));
    const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - start) : slot.size;
    return {start, length};
}

std::string_view trimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool containsUpper(std::string_view haystack, const QByteArray& upperNeedle)
{
    // The largest slot has 61 bytes, so every field fits whole. The needle must already be in
    // upper case.
    char buffer[64];
    const size_t length = std::min(haystack.size(), sizeof buffer);
    for (size_t i = 0; i < length; ++i)
        buffer[i] = upperAnsi(haystack[i]);
    return std::string_view(buffer, length).find(std::string_view(upperNeedle.constData(), upperNeedle.size()))
        != std::string_view::npos;
}

} // namespace

bool isFreeSlotRecord(const char* recordBytes)
{
    const std::string_view number = fieldView(recordBytes, AddressRecord::Kundennummer);
    // A quick test that spares ordinary records the copy and the comparison below.
    if (number.find('*') == std::string_view::npos)
        return false;
    const QByteArray text(number.data(), static_cast<qsizetype>(number.size()));
    return text.trimmed() == AddressRecord::deletedMarkAnsi();
}

char upperAnsi(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // For example, ä (0xE4) becomes Ä (0xC4). 0xFF is left out because without bit 5 it would turn
    // into 0xDF, the ß.
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE))
        return static_cast<char>(byte & ~0x20);
    return c;
}

QByteArray upperAnsi(QByteArray text)
{
    for (char& c : text)
        c = upperAnsi(c);
    return text;
}

QueryByExample::QueryByExample(const AddressRecord& criteria)
{
    // Each row adds at most one term, so MaxTerms must match the number of rows.
    static constexpr std::array<std::pair<AddressRecord::Field, Rule>, MaxTerms> Rules{{
        {AddressRecord::Kundennummer, Rule::Exact},
        {AddressRecord::Kennung, Rule::UpperSubstring},
        {AddressRecord::Anrede, Rule::UpperSubstring},
        {AddressRecord::Firma, Rule::UpperSubstring},
        {AddressRecord::Name, Rule::UpperSubstring},
        {AddressRecord::Vorname, Rule::UpperSubstring},
        {AddressRecord::Strasse, Rule::UpperSubstring},
        {AddressRecord::Plz, Rule::UpperSubstring},
        {AddressRecord::Ort, Rule::UpperSubstring},
        {AddressRecord::Zusatz5, Rule::UpperSubstring},
        {AddressRecord::Telefon, Rule::Substring},
        {AddressRecord::Telefax, Rule::Substring},
    }};
    const char* bytes = criteria.bytes.constData();
    for (const auto& [field, rule] : Rules) {
        const std::string_view text = fieldView(bytes, field);
        const std::string_view trimmed = trimBlanks(text);
        if (trimmed.empty())
            continue;
        QByteArray term;
        switch (rule) {
        case Rule::Exact: term = QByteArray(trimmed.data(), static_cast<qsizetype>(trimmed.size())); break;
        // The blanks stay in the term: "030 " is found in "030 1234" but not in a field that holds
        // just "030".
        case Rule::Substring: term = QByteArray(text.data(), static_cast<qsizetype>(text.size())); break;
        case Rule::UpperSubstring:
            term = upperAnsi(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
            break;
        }
        m_terms[m_termCount++] = Term{field, rule, term};
    }
}

bool QueryByExample::matches(const AddressRecord& record) const
{
    // The raw overload reads at fixed offsets, so a shorter record must be turned away first.
    if (record.bytes.size() < AddressRecord::Size)
        return false;
    return matches(record.bytes.constData());
}

bool QueryByExample::matches(const char* recordBytes) const
{
    // Without terms the loop below would not run and every record would match.
    if (m_termCount == 0 || isFreeSlotRecord(recordBytes))
        return false;
    for (int i = 0; i < m_termCount; ++i) {
        const Term& term = m_terms[i];
        const std::string_view value = fieldView(recordBytes, term.field);
        const std::string_view needle(term.text.constData(), term.text.size());
        switch (term.rule) {
        case Rule::Exact:
            // The needle was trimmed in the constructor, so only the stored value is trimmed here:
            // " 12 " equals "12", but "123" does not.
            if (trimBlanks(value) != needle)
                return false;
            break;
        case Rule::Substring:
            if (value.find(needle) == std::string_view::npos)
                return false;
            break;
        case Rule::UpperSubstring:
            if (!containsUpper(value, term.text))
                return false;
            break;
        }
    }
    return true;
}

} // namespace kardeno
