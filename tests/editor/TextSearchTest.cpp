/*
 * Checks the editor's search on two levels: findOccurrence as a plain function of text, request
 * and two bounds, then FindSession and ReplaceSession working on a BufferTextArea. A FindSession
 * holds its result back until finish(), while a ReplaceSession moves the selection with each
 * successful search, so that replace() has an occurrence to act on. Both take their starting point
 * from the selection they find in the area. Area and memory are declared before the session that
 * uses them, so they outlive it.
 */
#include "EditorTestSupport.h"

#include "editor/TextSearch.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kardeno;
using namespace kardeno::test;

namespace {

constexpr auto Forward = SearchDirection::Forward;
constexpr auto Backward = SearchDirection::Backward;

SearchRequest request(const QByteArray& text, SearchDirection direction = Forward, bool matchCase = false)
{
    return SearchRequest{text, direction, matchCase};
}

TEST(SearchRule, FindsByDirectionBoundsAndCase)
{
    // Each row gives f and b the same value, so the direction alone decides which bound counts.
    const struct {
        const char* name;
        QByteArray text;
        SearchRequest request;
        // Lowest offset at which a forward match may begin: in "Name Name" 5 still finds the
        // second word, 6 finds nothing.
        qsizetype f;
        // Offset a backward match may not reach beyond. In "abcName" the match covers 3 to 6, so 7
        // finds it and 6 does not; in "X-X-X" with 4 the X at 4 is out and the one at 2 is found.
        qsizetype b;
        std::optional<qsizetype> expected;
    } cases[] = {
        {"any case finds the first Name", "Name Name", request("name"), 0, 0, 0},
        {"matching case finds nothing", "Name Name", request("name", Forward, true), 0, 0, std::nullopt},
        {"matching case finds the exact text", "Name name", request("name", Forward, true), 0, 0, 5},
        {"forward starts at f", "Name Name", request("Name"), 1, 1, 5},
        {"forward finds an occurrence beginning at f", "Name Name", request("Name"), 5, 5, 5},
        {"forward past the last", "Name Name", request("Name"), 6, 6, std::nullopt},
        {"backward ends before b", "abcName", request("Name", Backward), 7, 7, 3},
        {"backward needs the last character before b", "abcName", request("Name", Backward), 6, 6, std::nullopt},
        {"backward from the very start", "Name", request("Name", Backward), 0, 0, std::nullopt},
        {"backward takes the last one", "X-X-X", request("X", Backward), 4, 4, 2},
        {"empty search text", "Name", request(""), 0, 0, std::nullopt},
        {"CR LF counts two", "ab\r\ncd\ncd", request("cd"), 0, 0, 4},
        {"after a CR LF line end", "ab\r\ncd\ncd", request("cd"), 5, 5, 7},
        {"umlauts in upper case", "Herr M\xfcller", request("M\xdcLLER"), 0, 0, 5},
        {"upper case of the program: y with diaeresis stays", "\xff", request("\x9f"), 0, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findOccurrence(c.text, c.request, c.f, c.b), c.expected) << c.name;
}

TEST(FindSession, SelectsTheOccurrenceAfterTheDialogAndRemembersTheText)
{
    BufferTextArea area;
    area.setText("Name Name");
    EditorMemory memory;
    {
        // The block ends the first session before the second one is opened on the same area.
        FindSession find(area, memory);
        find.search(request("name"));
        EXPECT_EQ(area.selectionEnd(), 0); // nothing changes while the dialog is open
        find.finish();
    }
    EXPECT_EQ(area.selectionStart(), 0);
    EXPECT_EQ(area.selectionEnd(), 4);
    EXPECT_EQ(memory.lastSearchText, "name");

    // The selection start is where the next search begins: the same occurrence again.
    FindSession again(area, memory);
    again.search(request("name"));
    again.finish();
    EXPECT_EQ(area.selectionStart(), 0);
    EXPECT_EQ(area.selectionEnd(), 4);
}

TEST(FindSession, NothingFoundChangesNothing)
{
    BufferTextArea area;
    area.setText("Name Name");
    // A selection that matches no occurrence, so any change by the failed search would show.
    area.select(2, 7);
    EditorMemory memory;
    FindSession find(area, memory);
    find.search(request("name", Forward, true));
    find.finish();
    EXPECT_FALSE(find.found());
    EXPECT_EQ(area.selectionStart(), 2);
    EXPECT_EQ(area.selectionEnd(), 7);
    // The search text is remembered even when nothing was found.
    EXPECT_EQ(memory.lastSearchText, "name");
}

TEST(ReplaceSession, RepeatedSearchWalksThroughAllOccurrences)
{
    BufferTextArea area;
    area.setText("X1 X2 X3");
    area.select(3, 3);
    EditorMemory memory;
    ReplaceSession walk(area, memory);
    std::vector<qsizetype> found;
    // The caret at 3 stands on the second X, so the first search finds 3 itself. Each find then
    // moves the starting point: forward to 6, back to 3 and 0, then nothing, noted as -1.
    const SearchDirection directions[] = {Forward, Forward, Backward, Backward, Backward};
    for (const SearchDirection direction : directions) {
        if (walk.search(request("x", direction)))
            found.push_back(area.selectionStart());
        else
            found.push_back(-1);
    }
    EXPECT_EQ(found, (std::vector<qsizetype>{3, 6, 3, 0, -1}));
    // A search that finds nothing leaves the bounds: forward goes on after the first occurrence.
    ASSERT_TRUE(walk.search(request("x")));
    EXPECT_EQ(area.selectionStart(), 3);
}

TEST(ReplaceSession, ReplacesTheFoundOccurrenceOnceThenBeeps)
{
    BufferTextArea area;
    area.setText("aXa");
    EditorMemory memory;
    ReplaceSession replace(area, memory);
    EXPECT_FALSE(replace.replace("YY")); // nothing found yet
    ASSERT_TRUE(replace.search(request("X")));
    EXPECT_EQ(area.selectionStart(), 1);
    EXPECT_EQ(area.selectionEnd(), 2);
    EXPECT_TRUE(replace.replace("YY"));
    EXPECT_EQ(area.text(), "aYYa");
    // One find allows one replacement; the next needs a new search.
    EXPECT_FALSE(replace.replace("YY"));
    EXPECT_EQ(area.text(), "aYYa");
    EXPECT_TRUE(area.canUndo());
    replace.finish();
    EXPECT_EQ(area.selectionStart(), 1); // the caret at the start of the replacement
    EXPECT_EQ(area.selectionEnd(), 1);
}

TEST(ReplaceSession, AfterAReplacementTheSearchGoesOnBehindItsFirstCharacter)
{
    BufferTextArea area;
    area.setText("XX");
    EditorMemory memory;
    ReplaceSession replace(area, memory);
    ASSERT_TRUE(replace.search(request("X")));
    // Replacing X by X keeps the text "XX", so the offsets stay comparable: the forward search
    // goes on at 1, and the backward one finds the replacement itself at 0.
    ASSERT_TRUE(replace.replace("X"));
    ASSERT_TRUE(replace.search(request("X")));
    EXPECT_EQ(area.selectionStart(), 1);
    ASSERT_TRUE(replace.search(request("X", Backward)));
    EXPECT_EQ(area.selectionStart(), 0);
}

TEST(ReplaceSession, ClosingWithoutAnyFindLeavesTheSelection)
{
    BufferTextArea area;
    area.setText("abc def");
    area.select(1, 5);
    EditorMemory memory;
    memory.lastSearchText = "zzz";
    ReplaceSession replace(area, memory);
    EXPECT_FALSE(replace.search(request("zzz")));
    // With no occurrence found, finish() keeps the selection from 1 to 5 instead of setting a
    // caret, as it does after a replacement.
    replace.finish();
    EXPECT_EQ(area.selectionStart(), 1);
    EXPECT_EQ(area.selectionEnd(), 5);
}

} // namespace
