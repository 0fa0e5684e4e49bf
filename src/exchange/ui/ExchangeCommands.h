#pragma once

#include "exchange/ExportRun.h"
#include "exchange/ImportRun.h"

class QWidget;

namespace kardeno {

class CommandServices;
class CommandTable;
struct AppContext;

// Registers "&Importieren..." and "E&xportieren..." of the main menu.
void registerExchangeCommands(CommandTable& table);

void importCommand(CommandServices& services);
void exportCommand(CommandServices& services);

// The import's questions as windows: the open-file dialog, "Trennzeichen" and the field-assignment window.
class DesktopImportDialogs : public ImportDialogs {
public:
    explicit DesktopImportDialogs(QWidget* parent) : m_parent(parent) {}
    QString chooseImportFile(const ImportFileChoice& choice) override;
    char askSeparator() override;
    bool assignFields(FieldAssignment& assignment) override;
    void setBusy(bool busy) override;
    void repaintMainWindow() override;

private:
    QWidget* m_parent;
};

// The export's windows: the address window in export mode and the save dialog.
class DesktopExportDialogs : public ExportDialogs {
public:
    DesktopExportDialogs(AppContext& context, QWidget* parent) : m_context(context), m_parent(parent) {}
    void chooseAddresses(const QString& listPath) override;
    QString chooseExportFile(const ExportFormatInfo& format) override;
    void setBusy(bool busy) override;
    void repaintMainWindow() override;

private:
    AppContext& m_context;
    QWidget* m_parent;
};

} // namespace kardeno
