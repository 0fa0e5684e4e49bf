/*
 * Carries a form from expansion to the page. The environment tells the expander where addresses,
 * sender and reports are; each expanded pass goes through RendererSink to the one renderer.
 * Expander, renderer and sink share the PrintJobState, whose printAbort ends the remaining copies.
 */
#include "print/job/FormPrinter.h"

#include "platform/Beep.h"
#include "settings/AppContext.h"

#include <QFileInfo>

namespace kardeno {

namespace {

std::function<void(const QString&)> pictureRemark(const AppContext& context)
{
    // Without a remark the result is an empty function, so a caller can test for it; a lambda
    // around an empty remark would throw when called.
    if (!context.remark)
        return {};
    return [remark = context.remark](const QString& path) { remark(missingPictureText(path)); };
}

} // namespace

PrintReports programReports(const AppContext& context)
{
    return {context.alerts, [] { defaultBeep(); }, pictureRemark(context)};
}

// Addresses and sender are held as pointers, so the source and the context must outlive the
// environment. The form cache is set later, by the FormPrinter constructor.
FormEnvironment formEnvironment(const AppContext& context, AddressSource& addresses, PrintMonitor* monitor,
                                const QString& listFilePath)
{
    FormEnvironment environment;
    environment.addresses = &addresses;
    environment.sender = &context.settings.sender;
    environment.clock = context.clock;
    environment.alerts = context.alerts;
    environment.monitor = monitor;
    environment.beep = [] { defaultBeep(); };
    environment.pictureMissing = pictureRemark(context);
    environment.listFilePath = listFilePath;
    return environment;
}

RenderServices renderServices(const FormEnvironment& environment)
{
    RenderServices services;
    services.alerts = environment.alerts;
    services.monitor = environment.monitor;
    services.beep = environment.beep;
    services.pictureMissing = environment.pictureMissing;
    return services;
}
// Each edge is converted from its own position, not from a rounded width, so cells with a common
// edge meet on the same dot.
PrintCell deviceCell(const LabelCell& cell, int dpiX, int dpiY)
{
    PrintCell device;
    device.left = cell.rect.left.toDots(dpiX);
    device.top = cell.rect.top.toDots(dpiY);
    device.right = cell.rect.right.toDots(dpiX);
    device.bottom = cell.rect.bottom.toDots(dpiY);
    device.offsetX = device.left;
    device.offsetY = device.top;
    return device;
}

namespace {

class RendererSink : public FormPassSink {
public:
    RendererSink(FormRenderer& renderer, PrintJobState& job, const RenderOptions& options)
        : m_renderer(renderer), m_job(job), m_options(options)
    {
    }
    void pass(const QByteArray& text, FieldValues& values) override
    {
        // Set anew for each pass from that pass's values, in the sink's own copy of the options.
        m_options.picturePath = values.multimedia.field(MultimediaRecord::Picture);
        // A true result means stop; the flag is only raised here, never cleared.
        if (m_renderer.renderFormPage(text, m_options))
            m_job.printAbort = true;
    }

private:
    FormRenderer& m_renderer;
    PrintJobState& m_job;
    RenderOptions m_options;
};

} // namespace

FormPrinter::FormPrinter(PrintDevice& device, PrintJobState& job, const FormEnvironment& environment,
                         const RenderServices& services)
    : m_job(job), m_env(environment), m_services(services), m_renderer(device, job, m_services)
{
    // The environment copy points to this printer's own cache, so text added by useFormText is
    // found there; copying the printer would leave the pointer on the old cache.
    m_env.formFiles = &m_formFiles;
}

void FormPrinter::useSettings(const AppSettings& settings)
{
    m_options.topMarginLines = settings.settingFlags[SettingFlag::TopMarginLines];
    m_options.leftMarginChars = settings.settingFlags[SettingFlag::LeftMarginChars];
}

void FormPrinter::setCell(const PrintCell& cell, bool clipping)
{
    m_options.cell = cell;
    m_options.clipping = clipping;
}

void FormPrinter::printFormCopies(const QString& formPath, std::int32_t recordIndex, int copies)
{
    // A copy, so the folder of this form does not stay in m_options for the next one.
    RenderOptions options = m_options;
    options.baseDir = QFileInfo(formPath).absolutePath();
    RendererSink sink(m_renderer, m_job, options);
    for (int copy = 0; copy < copies; ++copy) {
        FormExpander expander(m_env, m_job);
        expander.expandForm(formPath, recordIndex, FormOutputMode::Printer, sink);
        // Tested after a copy, so a caller checks for an earlier abort itself, as FormWalk::step
        // does.
        if (m_job.printAbort)
            break;
    }
}

} // namespace kardeno
