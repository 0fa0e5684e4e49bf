#pragma once

#include "cli/CommandOptions.h"
#include "db/AddressRecord.h"
#include "platform/ProgramInputs.h"
#include "print/job/PrintSelection.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kardeno {

struct BatchContext;

// The selection: which addresses a printout or an export is for. A command takes the options of the group that it
// offers.
inline constexpr OptionDeclaration RecordOption{OptionKind::Value, "--record", "N"};
inline constexpr OptionDeclaration AllOption{OptionKind::Flag, "--all"};
inline constexpr OptionDeclaration ListOption{OptionKind::Value, "--list", "DATEI"};
inline constexpr OptionDeclaration RangeOption{OptionKind::Value, "--range", nullptr, printRangeBatchNames};
inline constexpr OptionDeclaration AtOption{OptionKind::Value, "--at", "N"};
inline constexpr OptionDeclaration SearchOption{OptionKind::Values, "--search", "FELD=BEGRIFF"};
inline const OptionList SelectionGroup{&RecordOption, &AllOption, &ListOption, &RangeOption, &AtOption, &SearchOption};

// The addresses chosen: a print range counted from a record, with search values, or the records of a list file.
struct BatchSelection {
    PrintRange range = PrintRange::SearchAll;
    std::int32_t start = 0;
    AddressRecord searchValues;
    std::optional<QString> listFile;
};

// The selection options of a call. --record N prints that address only, --all every address, --list DATEI the
// records of a list file, --search FELD=BEGRIFF ... every matching address, and --range NAME a print range of the
// address window counted from the record --at N (its --search gives the range's search values).
class SelectionOptions {
public:
    explicit SelectionOptions(const ParsedOptions& options);

    // Exactly one of the choices is given; otherwise the problem asks for one of those the command offers (choices:
    // "--all, --search FELD=BEGRIFF oder --list DATEI").
    bool choosesOnce(const QString& choices, QString& problem) const;
    // The addresses chosen; nothing, with the problem set, for a record number, range or search term that is wrong.
    std::optional<BatchSelection> resolve(QString& problem) const;

private:
    bool m_all;
    std::optional<QString> m_record;
    std::optional<QString> m_listFile;
    std::optional<QString> m_rangeName;
    std::optional<QString> m_startText;
    QStringList m_searchTerms;
};

// The list file of the selection and the database exist and the database has whole records; otherwise the message
// says which does not.
bool selectionReadable(BatchContext& batch, const BatchSelection& selection);
// The list file of the selection, among the files no output may overwrite.
QList<ProgramInput> selectionInputs(const BatchSelection& selection);

// A record index given on the command line; nothing when the text is no index.
std::optional<std::int32_t> recordIndexFrom(const QString& text);

// The record indexes of a range selection in record order. When there are none, the message says so and nothing
// is returned.
std::optional<std::vector<std::int32_t>> selectedIndexes(BatchContext& batch, AddressDatabase& database,
                                                         const BatchSelection& selection);

} // namespace kardeno
