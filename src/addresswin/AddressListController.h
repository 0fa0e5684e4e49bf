#pragma once

#include "addresswin/AddressListLines.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kardeno {

class AddressDatabase;
struct AppSettings;

// Printing the listed addresses ("&Drucken..." of the list). The print commands install an implementation;
// without one the menu entry does nothing.
class AddressListPrinter {
public:
    virtual ~AddressListPrinter() = default;
    // Prints the address-list form over the record indexes of the print list file (first line "0").
    virtual void printAddressList(AddressDatabase& db, const QString& printListPath) = 0;
};
AddressListPrinter* addressListPrinter();
void setAddressListPrinter(AddressListPrinter* printer);

// The rules of the address list window: which entries it lists, where the cursor and the view stand, what
// keys, scroll bars and clicks do, and which record a pick returns. The window draws what this class says and
// forwards the user's acts. Lines count from 1; entry n is the n-th index of the list file, or record n - 1
// when the list file is empty. Rows are read only when they are shown.
class AddressListController {
public:
    enum class Key { Up, Down, PageUp, PageDown, Home, End, Enter, Escape };
    enum class Scroll { LineBack, LineForward, PageBack, PageForward, Thumb };
    enum class Outcome { Continue, Picked, Closed };

    // listIndexes: the numbers of the list file; empty lists every record.
    AddressListController(AddressDatabase& db, AppSettings& settings, std::vector<std::int32_t> listIndexes);

    // The client area in pixels and the grid of the fixed-pitch font.
    void setViewSize(int clientWidth, int clientHeight, int charWidth, int lineHeight);

    std::int32_t entryCount() const { return m_entryCount; }
    std::int32_t cursorLine() const { return m_cursorLine; }
    std::int32_t topLine() const { return m_topLine; }
    int columnOffset() const { return m_columnOffset; }
    bool listsWholeDatabase() const { return m_indexes.empty(); }

    AddressListMode displayMode() const;
    void setDisplayMode(AddressListMode mode); // stored in SettingFlags entry 8

    QString caption() const; // "Kundenliste [12 Kunde]"
    QString headerText() const; // from column columnOffset + 1, as wide as the client area
    static QString ruleText();  // 111 "-", not shifted
    int visibleRowCount() const; // V = trunc(client height / lh - 2)
    QString rowText(int row) const; // row 1..V: entry topLine + row, shifted and cut; blanks past the end
    bool isRowHighlighted(int row) const;
    std::int32_t recordIndexOfEntry(std::int32_t entry) const; // -1 for an entry the list file lacks
    QByteArray entryLine(std::int32_t entry) const; // the whole line of an entry, unshifted

    int verticalScrollPosition() const;   // 0..1000
    int horizontalScrollPosition() const; // 0..1000

    Outcome key(Key key);
    void verticalScroll(Scroll action, int thumbPosition = 0);
    void horizontalScroll(Scroll action, int thumbPosition = 0);
    Outcome leftClick(int y); // client coordinates
    Outcome rightClick();

    bool picked() const { return m_picked; }
    std::int32_t pickedIndex() const { return m_pickedIndex; }

    // Writes the print list: "0", then every listed record index, CR LF line ends.
    void writePrintList(const QString& path) const;

    static constexpr int MaxColumnOffset = 260;
    static constexpr int RuleLength = 111;

private:
    void followCursor();
    Outcome pick();
    AddressRecord displayedRecord(std::int32_t recordIndex) const;

    AddressDatabase& m_db;
    AppSettings& m_settings;
    std::vector<std::int32_t> m_indexes;
    std::int32_t m_entryCount = 0;
    std::int32_t m_cursorLine = 1;
    std::int32_t m_topLine = 0;
    int m_columnOffset = 0;
    int m_clientWidth = 800;
    int m_clientHeight = 600;
    int m_charWidth = 8;
    int m_lineHeight = 16;
    bool m_picked = false;
    std::int32_t m_pickedIndex = -1;
};

} // namespace kardeno
