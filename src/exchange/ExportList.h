#pragma once

#include "addresswin/AddressPrintHooks.h"
#include "settings/AppState.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kardeno {

class AddressDatabase;

// The work files of the export in this process's work directory (workFilesDir): "EXPORT.TMP", the selection the
// address window appends to, and "DruckLst.TMP", the list file the form expansion reads. Both hold one decimal number
// per line (CR LF), the first line a header.
QString exportListPath(AppState& state);
QString printListPath(AppState& state);

// The addresses the address window chooses for an export, from the form it shows (db.address). The Kundennummer
// field holds the range: "VON" takes the matching addresses from the shown one on, "AB" every address from the
// shown one on, "ALLE" every address (free slots included); otherwise the field is one more search term and the
// matching addresses of the whole database are taken. The other fields are search terms.
std::vector<std::int32_t> exportSelection(AddressDatabase& db, std::int32_t currentIndex);

// Appends the indexes to the list file at path, one per line. Throws FileError when that fails.
void appendIndexes(const QString& path, const std::vector<std::int32_t>& indexes);

// The address window's "E&xportieren" for one export: appends the selection to "EXPORT.TMP". The print entries
// of the window go on to the hooks installed before (none: they do nothing).
class ExportListHooks : public AddressPrintHooks {
public:
    ExportListHooks(QString listPath, AddressPrintHooks* printing) : m_listPath(std::move(listPath)),
                                                                      m_printing(printing) {}

    void printAddressRange(AddressRangeWindow& window, int printerSlot, const QString& formFile,
                           bool labelMode) override;
    QString chooseFormFile() override;
    void writeExportList(AddressDatabase& db, std::int32_t currentIndex) override;

    std::function<void(bool)> setBusy; // the busy cursor while the list is written

private:
    QString m_listPath;
    AddressPrintHooks* m_printing;
};

// Installs export hooks for as long as it lives and puts the previous hooks back afterwards.
class ScopedExportHooks {
public:
    explicit ScopedExportHooks(const QString& listPath);
    ~ScopedExportHooks();
    ScopedExportHooks(const ScopedExportHooks&) = delete;
    ScopedExportHooks& operator=(const ScopedExportHooks&) = delete;

    ExportListHooks& hooks() { return m_hooks; }

private:
    AddressPrintHooks* m_previous;
    ExportListHooks m_hooks;
};

} // namespace kardeno
