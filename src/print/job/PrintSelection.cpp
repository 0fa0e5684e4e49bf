/*
 * Turns a choice of addresses into the sequence of record indexes a print job works through. The
 * factories build a selection as plain data; the cursor keeps its own copy and gives out one index
 * per next() until nothing is left. For a range, the rule table decides where the walk starts and
 * whether the search values filter it. Index, position and exhausted flag are the whole walking
 * state, which restart() resets and seek() puts back.
 */
#include "print/job/PrintSelection.h"

#include "db/AddressDatabase.h"

namespace kardeno {

const PrintRangeRule& printRangeRule(PrintRange range)
{
    for (const PrintRangeRule& rule : PrintRangeRules) {
        if (rule.range == range)
            return rule;
    }
    // Reached only for a value that is not in the table; the fallback is the rule of the displayed
    // address alone, which covers at most one record.
    return PrintRangeRules.front();
}

std::optional<PrintRange> printRangeByBatchName(const QString& name)
{
    for (const PrintRangeRule& rule : PrintRangeRules) {
        if (name.compare(QLatin1String(rule.batchName), Qt::CaseInsensitive) == 0)
            return rule.range;
    }
    return std::nullopt;
}

QStringList printRangeBatchNames()
{
    QStringList names;
    for (const PrintRangeRule& rule : PrintRangeRules)
        names << QLatin1String(rule.batchName);
    return names;
}

PrintSelection PrintSelection::ofRecords(std::vector<std::int32_t> indexes)
{
    PrintSelection selection;
    selection.kind = Kind::Records;
    selection.records = std::move(indexes);
    return selection;
}

PrintSelection PrintSelection::ofRange(PrintRange range, std::int32_t displayedIndex, const AddressRecord& searchValues)
{
    PrintSelection selection;
    selection.kind = Kind::Range;
    selection.range = range;
    selection.displayedIndex = displayedIndex;
    selection.searchValues = searchValues;
    return selection;
}

PrintSelection PrintSelection::ofListFile(const QString& path)
{
    PrintSelection selection;
    selection.kind = Kind::ListFile;
    selection.listFilePath = path;
    return selection;
}

// The record count is read once, for a range only, so addresses appended while the walk runs lie
// beyond its end.
SelectionCursor::SelectionCursor(AddressDatabase& db, const PrintSelection& selection)
    : m_db(db), m_selection(selection), m_query(selection.searchValues),
      m_count(selection.kind == PrintSelection::Kind::Range ? db.recordCount() : 0)
{
    restart();
}

void SelectionCursor::restart()
{
    m_index = firstIndex();
    m_position = 0;
    m_exhausted = false;
}

void SelectionCursor::seek(const Position& position)
{
    m_index = position.index;
    m_position = position.position;
    m_exhausted = position.exhausted;
}

bool SelectionCursor::searches() const
{
    return printRangeRule(m_selection.range).searches;
}

std::int32_t SelectionCursor::firstIndex() const
{
    return printRangeRule(m_selection.range).startsAtDisplayed ? m_selection.displayedIndex : 0;
}

std::optional<std::int32_t> SelectionCursor::next()
{
    switch (m_selection.kind) {
    case PrintSelection::Kind::Records:
        if (m_position >= m_selection.records.size())
            return std::nullopt;
        return m_selection.records[m_position++];
    case PrintSelection::Kind::ListFile:
        // The position serves as a done flag here: 0 before the single -1 is given out, 1
        // afterwards.
        if (m_position > 0)
            return std::nullopt;
        ++m_position;
        return -1;
    case PrintSelection::Kind::Range:
        break;
    }
    // Criteria without any term match nothing, so a search range without search values prints nothing.
    if (searches() && !m_query.hasTerms())
        m_exhausted = true;
    while (!m_exhausted && m_index >= 0 && m_index < m_count) {
        // The index moves on before the record is tested, so position() names the next candidate:
        // after index 5 was returned, the walk resumes at 6.
        const std::int32_t index = m_index++;
        // Set before the record is looked at: when the displayed address is deleted, the walk ends
        // empty instead of sliding on to the next one.
        if (m_selection.range == PrintRange::Only)
            m_exhausted = true;
        if (!m_db.peekAddress(index, m_peeked) || m_peeked.isDeleted())
            continue;
        if (searches() && !m_query.matches(m_peeked))
            continue;
        return index;
    }
    m_exhausted = true;
    return std::nullopt;
}

} // namespace kardeno
