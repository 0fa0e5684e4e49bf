/*
 * Searches the editor's bytes for the find and replace dialogs. Each session takes its bounds from
 * the selection when it is built, and its search() asks findOccurrence() for a byte position.
 * finish() then sets the selection or the caret from the stored hit, so it has to come after the
 * searches.
 */
#include "editor/TextSearch.h"

#include "db/QueryByExample.h"

namespace kardeno {

std::optional<qsizetype> findOccurrence(const QByteArray& text, const SearchRequest& request, qsizetype forwardStart,
                                        qsizetype backwardEnd)
{
    if (request.text.isEmpty())
        return std::nullopt;
    // The hit is returned as a position in text, so upperAnsi() has to keep the length.
    const QByteArray haystack = request.matchCase ? text : upperAnsi(text);
    const QByteArray needle = request.matchCase ? request.text : upperAnsi(request.text);
    qsizetype at = -1;
    if (request.direction == SearchDirection::Forward) {
        at = haystack.indexOf(needle, std::max<qsizetype>(forwardStart, 0));
    } else {
        // With backwardEnd 5 and three bytes to find, the last start is 2, covering bytes 2 to 4.
        // A negative start must not reach lastIndexOf(), which would count it from the end.
        const qsizetype lastStart = backwardEnd - needle.size();
        if (lastStart >= 0)
            at = haystack.lastIndexOf(needle, lastStart);
    }
    if (at < 0)
        return std::nullopt;
    return at;
}

FindSession::FindSession(EditorTextArea& area, EditorMemory& memory)
    : m_area(area), m_memory(memory), m_start(area.selectionStart())
{
}

void FindSession::search(const SearchRequest& request)
{
    m_memory.lastSearchText = request.text;
    m_found = findOccurrence(m_area.text(), request, m_start, m_start);
    m_foundLength = request.text.size();
}

void FindSession::finish()
{
    if (m_found)
        m_area.select(*m_found, *m_found + m_foundLength);
}

ReplaceSession::ReplaceSession(EditorTextArea& area, EditorMemory& memory)
    : m_area(area), m_memory(memory), m_forwardStart(area.selectionStart()), m_backwardEnd(m_forwardStart)
{
}

bool ReplaceSession::search(const SearchRequest& request)
{
    m_memory.lastSearchText = request.text;
    // A miss clears m_current but leaves both bounds, so a search the other way can still succeed.
    m_current = findOccurrence(m_area.text(), request, m_forwardStart, m_backwardEnd);
    if (!m_current)
        return false;
    const qsizetype q = *m_current;
    m_currentLength = request.text.size();
    m_area.select(q, q + m_currentLength);
    m_forwardStart = q + 1;
    m_backwardEnd = q;
    m_lastFound = q;
    return true;
}

bool ReplaceSession::replace(const QByteArray& replacement)
{
    if (!m_current)
        return false;
    m_area.select(*m_current, *m_current + m_currentLength);
    m_area.replaceSelection(replacement);
    // Cleared so that a second replace() fails until search() finds another hit.
    m_current.reset();
    return true;
}

void ReplaceSession::finish()
{
    if (m_lastFound)
        m_area.select(*m_lastFound, *m_lastFound);
}

} // namespace kardeno
