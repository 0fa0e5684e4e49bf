/*
 * Renders a text as form pages without filling in addresses, either directly for a job or as a
 * one-step walk for a preview. Both ways run through printTextPages(), and the abort flag in the
 * shared job state carries the outcome.
 */
#include "print/job/TextPrintout.h"

#include "settings/AppContext.h"
#include "settings/SettingIndex.h"

namespace kardeno {

bool printTextPages(PrintDevice& device, PrintJobState& state, PrintMonitor* monitor, const AppContext& context,
                    const QByteArray& text, const QString& pictureDir, const PrintReports& reports)
{
    RenderServices services;
    services.alerts = reports.alerts;
    services.monitor = monitor;
    services.beep = reports.beep;
    services.pictureMissing = reports.pictureMissing;
    RenderOptions options; // a cell of zeros: the whole printable area
    options.topMarginLines = context.settings.settingFlags[SettingFlag::TopMarginLines];
    options.leftMarginChars = context.settings.settingFlags[SettingFlag::LeftMarginChars];
    options.baseDir = pictureDir;
    FormRenderer renderer(device, state, services);
    if (renderer.renderFormPage(text, options))
        state.printAbort = true;
    // Also true when the flag was already set before the call, not only when this rendering was
    // stopped.
    return state.printAbort;
}

TextWalk::TextWalk(PrintDevice& device, PrintJobState& state, PrintMonitor* monitor, const AppContext& context,
                   QByteArray text, QString pictureDir, PrintReports reports)
    : m_device(device), m_state(state), m_monitor(monitor), m_context(context), m_text(std::move(text)),
      m_pictureDir(std::move(pictureDir)), m_reports(std::move(reports))
{
}

// Returns false because no further step follows. The text counts as printed even after an abort;
// seek() to an unprinted position lets it be drawn again.
bool TextWalk::step()
{
    if (!m_printed && !m_state.printAbort)
        printTextPages(m_device, m_state, m_monitor, m_context, m_text, m_pictureDir, m_reports);
    m_printed = true;
    return false;
}

} // namespace kardeno
