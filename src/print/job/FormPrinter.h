#pragma once

#include "print/form/FormExpander.h"
#include "print/render/FormRenderer.h"
#include "print/render/LabelSheet.h"

#include <QString>

#include <functional>

namespace kardeno {

struct AppContext;
struct AppSettings;

// Where the forms of a job report trouble: a missing form or picture beeps, a failure shows an alert box.
struct PrintReports {
    AlertPresenter* alerts = nullptr;
    std::function<void()> beep;
    std::function<void(const QString& path)> pictureMissing; // after the beep: a picture that could not be drawn
};
// The program's alert boxes, its default beep and its remark on a missing picture.
PrintReports programReports(const AppContext& context);

// The surroundings of the forms of one job: the given addresses and list file, and the program's sender, clock,
// alerts and default beep; the job's monitor sees the user's abort.
FormEnvironment formEnvironment(const AppContext& context, AddressSource& addresses, PrintMonitor* monitor,
                                const QString& listFilePath);
RenderServices renderServices(const FormEnvironment& environment);

// A label cell on a device: its bounds at the device's resolution, not truncated, and its top left corner as the
// origin of every position.
PrintCell deviceCell(const LabelCell& cell, int dpiX, int dpiY);

// Prints forms for addresses on a device inside a running job: expansion pass by pass into the renderer.
class FormPrinter {
public:
    FormPrinter(PrintDevice& device, PrintJobState& job, const FormEnvironment& environment,
                const RenderServices& services);
    // The renderer reports where the expansion does.
    FormPrinter(PrintDevice& device, PrintJobState& job, const FormEnvironment& environment)
        : FormPrinter(device, job, environment, renderServices(environment))
    {
    }

    // Takes text as the form file at formPath (a text being edited that is not saved).
    void useFormText(const QString& formPath, const QByteArray& text) { m_formFiles.add(formPath, text); }

    // The printer margins of the settings.
    void useSettings(const AppSettings& settings);
    // The label cell for the next forms; clipping on means label printing.
    void setCell(const PrintCell& cell, bool clipping);

    // Expands the form once per copy, skipping the remaining copies once the user has aborted.
    void printFormCopies(const QString& formPath, std::int32_t recordIndex, int copies);

private:
    PrintJobState& m_job;
    FormFileCache m_formFiles; // the forms are read once for the job
    FormEnvironment m_env;
    RenderServices m_services;
    FormRenderer m_renderer; // one for the whole job: its fonts are made once
    RenderOptions m_options;
};

} // namespace kardeno
