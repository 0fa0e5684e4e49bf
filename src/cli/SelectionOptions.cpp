/*
 * Reads which addresses a batch printout is to use and turns that into record indexes. The
 * constructor takes the option texts unchecked; choosesOnce has to pass before resolve, which
 * would otherwise let one choice replace another. selectionReadable and selectionInputs then deal
 * with the list file, and selectedIndexes walks the database for the other choices. A list file is
 * carried along by name and not read here.
 */
#include "cli/SelectionOptions.h"

#include "cli/BatchContext.h"
#include "cli/SearchTerms.h"
#include "db/AddressDatabase.h"

#include <QFileInfo>

namespace kardeno {
namespace {

// start matters only for Only and From; the search ranges leave the switch for the general text.
QString nothingSelectedText(PrintRange range, std::int32_t start)
{
    switch (range) {
    case PrintRange::Only:
        return QStringLiteral("Unter der Satznummer %1 steht keine Adresse.").arg(start);
    case PrintRange::From:
        return QStringLiteral("Ab der Satznummer %1 steht keine Adresse; es wurde nichts gedruckt.").arg(start);
    case PrintRange::All:
        return QStringLiteral("Die Datenbank enthält keine Adresse; es wurde nichts gedruckt.");
    case PrintRange::SearchAll:
    case PrintRange::SearchFrom:
        break;
    }
    return QStringLiteral("Keine passende Adresse gefunden; es wurde nichts gedruckt.");
}

} // namespace

SelectionOptions::SelectionOptions(const ParsedOptions& options)
    : m_all(options.given(AllOption)), m_record(options.value(RecordOption)), m_listFile(options.value(ListOption)),
      m_rangeName(options.value(RangeOption)), m_startText(options.value(AtOption)),
      m_searchTerms(options.values(SearchOption))
{
}

bool SelectionOptions::choosesOnce(const QString& choices, QString& problem) const
{
    // --search alone searches all addresses; with --range it gives the search values of the range.
    const bool searchOnly = !m_searchTerms.isEmpty() && !m_rangeName;
    // --range with --search counts 1 and passes; --all with --search counts 2 and no option at all
    // counts 0, and both are refused.
    const int given =
        (m_record ? 1 : 0) + (m_all ? 1 : 0) + (m_listFile ? 1 : 0) + (m_rangeName ? 1 : 0) + (searchOnly ? 1 : 0);
    if (given == 1 && (m_searchTerms.isEmpty() || !(m_record || m_all || m_listFile)))
        return true;
    problem = QStringLiteral("Bitte genau eine Auswahl angeben: %1.").arg(choices);
    return false;
}

std::optional<BatchSelection> SelectionOptions::resolve(QString& problem) const
{
    BatchSelection selection;
    selection.listFile = m_listFile;
    // A list file ends up with SearchAll too, so callers must look at listFile before range.
    selection.range = m_all ? PrintRange::All : PrintRange::SearchAll;
    if (m_record) {
        const std::optional<std::int32_t> index = recordIndexFrom(*m_record);
        if (!index) {
            problem = QStringLiteral("--record erwartet eine Satznummer ab 0.");
            return std::nullopt;
        }
        selection.range = PrintRange::Only;
        selection.start = *index;
    }
    // Without this, --record 5 --at 9 would end up with start 9.
    if (m_startText && !m_rangeName) {
        problem = QStringLiteral("--at gilt nur zusammen mit --range.");
        return std::nullopt;
    }
    if (m_rangeName) {
        const std::optional<PrintRange> range = printRangeByBatchName(*m_rangeName);
        if (!range) {
            problem = QStringLiteral("Unbekannter Druckbereich \"%1\" (erlaubt: %2).")
                          .arg(*m_rangeName, printRangeBatchNames().join(QStringLiteral(", ")));
            return std::nullopt;
        }
        const PrintRangeRule& rule = printRangeRule(*range);
        // Otherwise the range would silently begin at the default start of the selection.
        if (rule.startsAtDisplayed && !m_startText) {
            problem = QStringLiteral("--range %1 braucht die Satznummer, ab der er gilt (--at N).")
                          .arg(QLatin1String(rule.batchName));
            return std::nullopt;
        }
        selection.range = *range;
    }
    if (m_startText) {
        const std::optional<std::int32_t> index = recordIndexFrom(*m_startText);
        if (!index) {
            problem = QStringLiteral("--at erwartet eine Satznummer ab 0.");
            return std::nullopt;
        }
        selection.start = *index;
    }
    // Runs without --search too: an empty list gives blank criteria and no complaint.
    const std::optional<AddressRecord> criteria = searchCriteria(m_searchTerms, problem);
    if (!criteria)
        return std::nullopt;
    selection.searchValues = *criteria;
    return selection;
}

// The database is checked even when a list file is given, since its entries are record indexes and
// not the addresses themselves.
bool selectionReadable(BatchContext& batch, const BatchSelection& selection)
{
    if (selection.listFile && !QFileInfo(*selection.listFile).isFile()) {
        batch.message(QStringLiteral("Die Listendatei %1 gibt es nicht.").arg(*selection.listFile));
        return false;
    }
    return batch.checkDatabaseReadable();
}

QList<ProgramInput> selectionInputs(const BatchSelection& selection)
{
    if (!selection.listFile)
        return {};
    return {{*selection.listFile, QStringLiteral("Listendatei")}};
}

std::optional<std::int32_t> recordIndexFrom(const QString& text)
{
    bool ok = false;
    const int index = text.toInt(&ok);
    // 0 is the first valid index; -1 and 5x give nothing.
    return ok && index >= 0 ? std::optional<std::int32_t>(index) : std::nullopt;
}

// Ignores listFile, so the caller has to handle that case first. A result that is present holds at
// least one index.
std::optional<std::vector<std::int32_t>> selectedIndexes(BatchContext& batch, AddressDatabase& database,
                                                         const BatchSelection& selection)
{
    std::vector<std::int32_t> indexes;
    SelectionCursor cursor(database, PrintSelection::ofRange(selection.range, selection.start, selection.searchValues));
    // Tests whether next returned a value and not the value itself, so index 0 does not end the
    // loop.
    while (const std::optional<std::int32_t> index = cursor.next())
        indexes.push_back(*index);
    if (indexes.empty()) {
        batch.message(nothingSelectedText(selection.range, selection.start));
        return std::nullopt;
    }
    return indexes;
}

} // namespace kardeno
