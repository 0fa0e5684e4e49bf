/*
 * Decides whether an address resembles a set of criteria and scans the database for the addresses
 * that do. SimilarityTerms is built from the criteria record and keeps up to three search terms;
 * matches() then looks for each term as a substring of the same field in a stored record. Both
 * sides go through prepare(), so they are compared in the same upper-cased form. expandTabs()
 * applies the same tab rule to a whole QByteArray.
 */
#include "db/SimilarAddressCheck.h"

#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "db/SearchScan.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kardeno {

namespace {

std::string_view fieldView(const char* record, AddressRecord::Field field)
{
    const TextSlot slot = AddressRecord::Slots[field];
    const char* start = record + slot.offset;
    // A text that fills its slot has no terminating zero, so the search is bounded by the slot
    // size; it would otherwise run on into the next field.
    const void* zero = std::memchr(start, '\0', std::size_t(slot.size));
    return {start, zero ? std::size_t(static_cast<const char*>(zero) - start) : std::size_t(slot.size)};
}

bool isBlank(std::string_view text)
{
    // Empty text counts as blank too, since nothing is found in it.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// UPPER, then TABS when withTabs, into out; returns the length. Fields are at most 61 bytes, so 8 times that fits.
std::size_t prepare(std::string_view text, bool withTabs, char* out)
{
    std::size_t length = 0;
    for (const char c : text) {
        if (withTabs && c == '\t') {
            // With one character written, length 1 gives stop 8 and so seven blanks; at length 8
            // the stop is 16, a full eight blanks.
            const std::size_t nextStop = (length / 8 + 1) * 8;
            while (length < nextStop)
                out[length++] = ' ';
        } else {
            out[length++] = upperAnsi(c);
        }
    }
    return length;
}

// The Plz, Straße and Ort terms of a criteria record, prepared once for the whole scan.
class SimilarityTerms {
public:
    explicit SimilarityTerms(const char* criteria)
    {
        for (std::size_t i = 0; i < Fields.size(); ++i) {
            const std::string_view text = fieldView(criteria, Fields[i].field);
            // A blank field leaves its term empty, which matches() takes as no condition. Blanks
            // around other text stay part of the term.
            if (isBlank(text))
                continue;
            char buffer[PreparedSize];
            m_terms[i] = std::string(buffer, prepare(text, Fields[i].withTabs, buffer));
            m_filled = true;
        }
    }

    bool filled() const { return m_filled; }
    bool matches(const char* record) const
    {
        // Without this test, criteria with no terms would match every record, because the loop
        // below would skip all three fields.
        if (!m_filled)
            return false;
        for (std::size_t i = 0; i < Fields.size(); ++i) {
            if (m_terms[i].empty())
                continue;
            char buffer[PreparedSize];
            const std::size_t length = prepare(fieldView(record, Fields[i].field), Fields[i].withTabs, buffer);
            if (std::string_view(buffer, length).find(m_terms[i]) == std::string_view::npos)
                return false;
        }
        return true;
    }

private:
    struct TermField {
        AddressRecord::Field field;
        bool withTabs;
    };
    static constexpr std::array<TermField, 3> Fields{
        {{AddressRecord::Plz, false}, {AddressRecord::Strasse, true}, {AddressRecord::Ort, true}}};
    static constexpr std::size_t PreparedSize = 8 * 61;

    // Runs parallel to Fields: m_terms[i] is searched for in Fields[i].
    std::array<std::string, 3> m_terms;
    bool m_filled = false;
};

} // namespace

QByteArray expandTabs(const QByteArray& text)
{
    if (!text.contains('\t'))
        return text;
    QByteArray out;
    out.reserve(text.size() + 16);
    for (const char c : text) {
        if (c != '\t') {
            out.append(c);
            continue;
        }
        // The tab stands in column out.size() + 1 and fills up to the next multiple of eight.
        const qsizetype nextStop = (out.size() / 8 + 1) * 8;
        // The column is counted in the expanded output, so earlier tabs shift later ones: at size
        // 10 the stop is 16 and six blanks follow.
        out.append(QByteArray(nextStop - out.size(), ' '));
    }
    return out;
}

bool isSimilarAddress(const char* criteriaBytes, const char* recordBytes)
{
    return SimilarityTerms(criteriaBytes).matches(recordBytes);
}

std::vector<std::int32_t> findSimilarAddresses(AddressDatabase& db, const AddressRecord& criteria,
                                               std::int32_t except)
{
    const SimilarityTerms terms(criteria.bytes.constData());
    std::vector<std::int32_t> similar;
    // Nothing could match, so the scan of the database is spared.
    if (!terms.filled())
        return similar;
    forEachRecordBlock(db, db.recordCount(), [&](std::int32_t i, const char* record) {
        if (i != except && !isFreeSlotRecord(record) && terms.matches(record))
            similar.push_back(i);
    });
    return similar;
}

} // namespace kardeno
