#pragma once

#include "print/job/FormPrinter.h"

#include <QByteArray>
#include <QString>

namespace kardeno {

struct AppContext;

// A text printed as it stands (the editor's "&Drucken..."): no field is filled in, the page commands (lines,
// boxes, ellipses, fonts, pictures) take effect and every other command in braces vanishes from the page. The
// printer margins are those of the settings; pictures named without a folder are looked up in pictureDir first.

// The pages of the text on a device whose job has started; returns the abort flag.
bool printTextPages(PrintDevice& device, PrintJobState& state, PrintMonitor* monitor, const AppContext& context,
                    const QByteArray& text, const QString& pictureDir, const PrintReports& reports);

// The same printout as a walk for a preview: its one step draws every page of the text.
class TextWalk {
public:
    struct Position {
        bool printed = false;
    };

    TextWalk(PrintDevice& device, PrintJobState& state, PrintMonitor* monitor, const AppContext& context,
             QByteArray text, QString pictureDir, PrintReports reports);

    bool step();
    Position position() const { return {m_printed}; }
    void seek(const Position& position) { m_printed = position.printed; }

private:
    PrintDevice& m_device;
    PrintJobState& m_state;
    PrintMonitor* m_monitor;
    const AppContext& m_context;
    QByteArray m_text;
    QString m_pictureDir;
    PrintReports m_reports;
    bool m_printed = false;
};

} // namespace kardeno
