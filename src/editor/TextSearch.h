#pragma once

#include "editor/EditorMemory.h"
#include "editor/EditorTextArea.h"

#include <QByteArray>

#include <optional>

namespace kardeno {

enum class SearchDirection { Forward, Backward };

struct SearchRequest {
    QByteArray text;
    SearchDirection direction = SearchDirection::Forward;
    bool matchCase = false; // off: both texts are compared in the program's upper case
};

// Where an occurrence starts. Forward: the first occurrence that begins at or after forwardStart. Backward: the
// last one that ends before backwardEnd (its last character lies before that position). The empty text is never
// found.
std::optional<qsizetype> findOccurrence(const QByteArray& text, const SearchRequest& request, qsizetype forwardStart,
                                        qsizetype backwardEnd);

// The find dialog's search: both bounds are the selection start when the dialog opens; a found occurrence is
// selected once the dialog has closed.
class FindSession {
public:
    FindSession(EditorTextArea& area, EditorMemory& memory);

    // "&Suchen": remembers the search text and searches; the dialog closes afterwards.
    void search(const SearchRequest& request);
    // After closing: selects the occurrence found, if any; otherwise nothing changes.
    void finish();

    std::optional<qsizetype> found() const { return m_found; }

private:
    EditorTextArea& m_area;
    EditorMemory& m_memory;
    qsizetype m_start;
    std::optional<qsizetype> m_found;
    qsizetype m_foundLength = 0;
};

// The replace dialog's walk through the occurrences: a found occurrence at q is selected at once and moves the
// bounds to q + 1 (forward) and q (backward), so that repeated searches go on from it in either direction.
class ReplaceSession {
public:
    ReplaceSession(EditorTextArea& area, EditorMemory& memory);

    // "&Suchen": remembers the search text; true when an occurrence was found and selected.
    bool search(const SearchRequest& request);
    // "&Ersetzen": replaces the current occurrence; false when there is none (the dialog beeps).
    bool replace(const QByteArray& replacement);
    // After closing: the caret goes to the start of the last occurrence found, if any.
    void finish();

    bool hasCurrent() const { return m_current.has_value(); }

private:
    EditorTextArea& m_area;
    EditorMemory& m_memory;
    qsizetype m_forwardStart;
    qsizetype m_backwardEnd;
    std::optional<qsizetype> m_current;
    qsizetype m_currentLength = 0;
    std::optional<qsizetype> m_lastFound;
};

} // namespace kardeno
