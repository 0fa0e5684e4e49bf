/*
 * Works out what the address list shows from two positions: a cursor line counted from 1, and
 * m_topLine, the number of entries scrolled off above the first row. Keys move the cursor and then
 * pull the view after it, while scrolling moves the view and leaves the cursor where it is.
 * Drawing goes from row to entry to record index, reads that record and cuts its line to the
 * visible columns. A pick stores its result in members and returns Picked for the caller to act
 * on.
 */
#include "addresswin/AddressListController.h"

#include "db/AddressDatabase.h"
#include "db/SearchScan.h"
#include "platform/CodePage.h"
#include "settings/AppSettings.h"

#include <algorithm>
#include <cmath>

namespace kardeno {

namespace {

constexpr int DisplayModeFlag = SettingFlag::AddressListMode;
// Not owned here: replacing the pointer deletes nothing, so the object must live for as long as it
// is installed.
AddressListPrinter* g_printer = nullptr;

} // namespace

AddressListPrinter* addressListPrinter()
{
    return g_printer;
}

void setAddressListPrinter(AddressListPrinter* printer)
{
    g_printer = printer;
}

// The count is taken once, so records added later do not lengthen the list. The body asks
// m_indexes because listIndexes has been moved from by then. Both references must outlive the
// controller.
AddressListController::AddressListController(AddressDatabase& db, AppSettings& settings,
                                             std::vector<std::int32_t> listIndexes)
    : m_db(db), m_settings(settings), m_indexes(std::move(listIndexes))
{
    m_entryCount = m_indexes.empty() ? std::max(m_db.recordCount(), 0) : std::int32_t(m_indexes.size());
}

void AddressListController::setViewSize(int clientWidth, int clientHeight, int charWidth, int lineHeight)
{
    m_clientWidth = std::max(clientWidth, 0);
    m_clientHeight = std::max(clientHeight, 0);
    // A cell size of at least 1 keeps the later divisions by character width and line height from
    // dividing by zero.
    m_charWidth = std::max(charWidth, 1);
    m_lineHeight = std::max(lineHeight, 1);
}

AddressListMode AddressListController::displayMode() const
{
    return addressListModeFromFlag(m_settings.settingFlags[DisplayModeFlag]);
}

void AddressListController::setDisplayMode(AddressListMode mode)
{
    m_settings.settingFlags[DisplayModeFlag] = static_cast<std::uint8_t>(mode);
}

QString AddressListController::caption() const
{
    return QStringLiteral("Kundenliste [%1 Kunde]").arg(m_cursorLine);
}

// The cut comes before the conversion, where one byte is one column, so header and rows shift
// alike.
QString AddressListController::headerText() const
{
    return fromAnsi(visiblePart(addressListHeader(displayMode()), m_columnOffset, m_clientWidth / m_charWidth));
}

QString AddressListController::ruleText()
{
    return QString(RuleLength, QLatin1Char('-'));
}

// Two lines go to the header and the rule: 600 pixels at 16 per line give 37.5 - 2, so 35 full
// rows.
int AddressListController::visibleRowCount() const
{
    return std::max(0, int(std::trunc(double(m_clientHeight) / m_lineHeight - 2)));
}

std::int32_t AddressListController::recordIndexOfEntry(std::int32_t entry) const
{
    // Entries are not range-checked in this case; entryLine does that before it calls.
    if (m_indexes.empty())
        return entry - 1;
    if (entry < 1 || entry > m_entryCount)
        return -1;
    return m_indexes[std::size_t(entry - 1)];
}

AddressRecord AddressListController::displayedRecord(std::int32_t recordIndex) const
{
    AddressRecord record;
    if (m_db.peekAddress(recordIndex, record) && !record.isDeleted())
        return record;
    // Shown as readAddress would load it: a free slot carries the customer number of its position, a slot past
    // the end the number a new record would get.
    const bool stored = recordIndex >= 0 && recordIndex < m_db.recordCount();
    // Drops what peekAddress may have left in the record, such as the fields of a deleted address.
    record = AddressRecord();
    // With 1000 as the first customer number, slot 4 shows 1004, whether or not automatic
    // numbering is on.
    if (stored)
        record.setField(AddressRecord::Kundennummer,
                        customerNumberText(double(recordIndex) + m_settings.firstCustomerNumber));
    else if (m_settings.automaticNumbering())
        record.setField(AddressRecord::Kundennummer,
                        customerNumberText(double(m_db.recordCount()) + m_settings.firstCustomerNumber));
    return record;
}

QByteArray AddressListController::entryLine(std::int32_t entry) const
{
    if (entry < 1 || entry > m_entryCount)
        return {};
    return addressListEntry(displayedRecord(recordIndexOfEntry(entry)), displayMode());
}

QString AddressListController::rowText(int row) const
{
    const std::int32_t entry = m_topLine + row;
    return fromAnsi(visiblePart(entryLine(entry), m_columnOffset, m_clientWidth / m_charWidth));
}

bool AddressListController::isRowHighlighted(int row) const
{
    const std::int32_t entry = m_topLine + row;
    return entry == m_cursorLine && entry >= 1 && entry <= m_entryCount;
}

int AddressListController::verticalScrollPosition() const
{
    if (m_entryCount <= 0)
        return 0;
    return int(std::floor(std::clamp(1000.0 * m_topLine / m_entryCount, 0.0, 1000.0)));
}

int AddressListController::horizontalScrollPosition() const
{
    return int(std::floor(std::clamp(1000.0 * m_columnOffset / MaxColumnOffset, 0.0, 1000.0)));
}

void AddressListController::followCursor()
{
    const double rows = double(m_clientHeight) / m_lineHeight;
    if (m_cursorLine > m_topLine + rows - 2)
        m_topLine = std::int32_t(std::trunc(std::min(m_cursorLine - rows + 3, double(m_entryCount - 1))));
    else if (m_topLine >= m_cursorLine)
        m_topLine = std::max(m_cursorLine - 1, 0);
    // In an empty list the bound m_entryCount - 1 is -1, which must not become the top line.
    m_topLine = std::max(m_topLine, 0);
}

// Enter and Escape return before followCursor, so they leave the view as it is. The page keys move
// by a fixed 10 entries, whatever the window height.
AddressListController::Outcome AddressListController::key(Key key)
{
    switch (key) {
    case Key::Up: m_cursorLine = std::max(m_cursorLine - 1, 1); break;
    case Key::Down: m_cursorLine = std::min(m_cursorLine + 1, m_entryCount); break;
    case Key::PageUp: m_cursorLine = std::max(m_cursorLine - 10, 1); break;
    case Key::PageDown: m_cursorLine = std::min(m_cursorLine + 10, m_entryCount); break;
    case Key::Home: m_cursorLine = 1; break;
    case Key::End: m_cursorLine = m_entryCount; break;
    case Key::Enter: return pick();
    case Key::Escape: return Outcome::Closed;
    }
    followCursor();
    return Outcome::Continue;
}

void AddressListController::verticalScroll(Scroll action, int thumbPosition)
{
    std::int64_t top = m_topLine;
    switch (action) {
    case Scroll::LineBack: top -= 1; break;
    case Scroll::LineForward: top += 1; break;
    case Scroll::PageBack: top -= 10; break;
    case Scroll::PageForward: top += 10; break;
    case Scroll::Thumb: top = std::int64_t(std::trunc(double(thumbPosition) * m_entryCount / 1000.0)); break;
    }
    // The lower bound is applied last, so an empty list with its upper bound of -1 still ends at
    // 0.
    m_topLine = std::int32_t(std::max<std::int64_t>(std::min<std::int64_t>(top, m_entryCount - 1), 0));
}

void AddressListController::horizontalScroll(Scroll action, int thumbPosition)
{
    int offset = m_columnOffset;
    switch (action) {
    case Scroll::LineBack: offset -= 1; break;
    case Scroll::LineForward: offset += 1; break;
    case Scroll::PageBack: offset -= 10; break;
    case Scroll::PageForward: offset += 10; break;
    case Scroll::Thumb: offset = int(std::trunc(double(thumbPosition) * MaxColumnOffset / 1000.0)); break;
    }
    m_columnOffset = std::clamp(offset, 0, MaxColumnOffset);
}

AddressListController::Outcome AddressListController::leftClick(int y)
{
    const std::int64_t row = std::int64_t(std::floor(double(y) / m_lineHeight)) - 1 + m_topLine;
    const auto line = std::int32_t(std::min<std::int64_t>(std::max<std::int64_t>(row, 1), m_entryCount));
    // The first click on a line just moves the cursor there; a click on the line that already has
    // it picks.
    if (line == m_cursorLine)
        return pick();
    m_cursorLine = line;
    return Outcome::Continue;
}

AddressListController::Outcome AddressListController::rightClick()
{
    return Outcome::Closed;
}

AddressListController::Outcome AddressListController::pick()
{
    m_picked = true;
    // With the list 7, 3, 9 and the cursor on 2 the pick is record 3; without a list it is record
    // 1.
    if (!m_indexes.empty() && m_cursorLine >= 1 && m_cursorLine <= m_entryCount)
        m_pickedIndex = m_indexes[std::size_t(m_cursorLine - 1)];
    else
        m_pickedIndex = m_cursorLine - 1;
    return Outcome::Picked;
}

// Order and duplicates of the list file are kept. For the whole database the output begins with 0
// twice, once as the lead line and once as record 0.
void AddressListController::writePrintList(const QString& path) const
{
    std::vector<std::int32_t> indexes;
    indexes.reserve(std::size_t(m_entryCount) + 1);
    indexes.push_back(0);
    if (m_indexes.empty()) {
        for (std::int32_t i = 0; i < m_entryCount; ++i)
            indexes.push_back(i);
    } else {
        indexes.insert(indexes.end(), m_indexes.begin(), m_indexes.end());
    }
    writeCustomerList(path, indexes);
}

} // namespace kardeno
