#pragma once

#include "db/AddressRecord.h"
#include "db/QueryByExample.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kardeno {

class AddressDatabase;

// The print range of the address window: which addresses, counted from which one. The print range dialog names
// them by a keyword; its buttons and the batch commands' --range give the range itself.
enum class PrintRange {
    Only,       // "NUR": the displayed address only
    SearchAll,  // "": every address that matches the search values, from the first on
    SearchFrom, // "VON": every matching address from the displayed one on
    From,       // "AB": every address from the displayed one on
    All,        // "ALLE": every address
};

// What sets a print range apart.
struct PrintRangeRule {
    PrintRange range;
    const char* batchName;  // its word after --range of the batch commands
    bool startsAtDisplayed; // the first address examined is the displayed one, else the first of the database
    bool searches;          // only the addresses that match the search values
};

// Every print range, in the order of the print range dialog's buttons.
inline constexpr std::array<PrintRangeRule, 5> PrintRangeRules{{
    {PrintRange::Only, "nur", true, false},
    {PrintRange::SearchAll, "suche", false, true},
    {PrintRange::SearchFrom, "von", true, true},
    {PrintRange::From, "ab", true, false},
    {PrintRange::All, "alle", false, false},
}};

const PrintRangeRule& printRangeRule(PrintRange range);
// The range of a batch name, compared case-blind; nothing for an unknown name.
std::optional<PrintRange> printRangeByBatchName(const QString& name);
// The batch names in the order of the table.
QStringList printRangeBatchNames();

// The addresses one print job covers.
struct PrintSelection {
    enum class Kind {
        Records,  // the given record indexes, in the given order
        Range,    // a print range over the database
        ListFile, // the form is expanded once, its list command reads the record indexes of a list file
    };
    Kind kind = Kind::Records;
    std::vector<std::int32_t> records;
    PrintRange range = PrintRange::Only;
    std::int32_t displayedIndex = 0;
    AddressRecord searchValues; // the address window's contents when the range was chosen
    QString listFilePath;

    static PrintSelection ofRecords(std::vector<std::int32_t> indexes);
    static PrintSelection ofRange(PrintRange range, std::int32_t displayedIndex, const AddressRecord& searchValues);
    static PrintSelection ofListFile(const QString& path);
};

// Walks a selection: each call of next() gives the record index the form is expanded for next, or nothing when
// the selection is exhausted. A range passes over free slots; a list file gives -1 once (the form finds its
// addresses itself). restart() begins the same selection again (the next pass of a label run).
class SelectionCursor {
public:
    // Where the cursor stands: enough to go on from there later (a preview draws a page from where it began).
    struct Position {
        std::int32_t index = 0;
        std::size_t position = 0;
        bool exhausted = false;
    };

    SelectionCursor(AddressDatabase& db, const PrintSelection& selection);

    std::optional<std::int32_t> next();
    void restart();
    Position position() const { return {m_index, m_position, m_exhausted}; }
    void seek(const Position& position);

private:
    bool searches() const;
    std::int32_t firstIndex() const;

    AddressDatabase& m_db;
    PrintSelection m_selection;
    QueryByExample m_query;
    std::int32_t m_count;
    std::int32_t m_index = 0;
    std::size_t m_position = 0;
    bool m_exhausted = false;
    AddressRecord m_peeked;
};

} // namespace kardeno
