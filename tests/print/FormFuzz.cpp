// libFuzzer target for the form language: the input is a form text and, after the first zero byte, the text of a
// list file. Expansion and rendering into a PDF page must handle any bytes without a crash, without running
// forever and without leaving the job's abort flag set.
#include "TestSupport.h"

#include "platform/ScriptedAlerts.h"
#include "print/form/FormExpander.h"
#include "print/render/FormRenderer.h"
#include "print/render/PdfSpoolDevice.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace kardeno;

namespace {

class RenderSink : public FormPassSink {
public:
    RenderSink(FormRenderer& renderer) : m_renderer(renderer) {}
    void pass(const QByteArray& text, FieldValues&) override { m_renderer.renderFormPage(text, RenderOptions()); }

private:
    FormRenderer& m_renderer;
};

} // namespace

// The fuzzer draws into PDF pages only: it needs no display and must not use one.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kardeno::test::ensureGuiApp();
    static QTemporaryDir dir;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int split = static_cast<int>(input.indexOf('\0'));
    QFile form(dir.filePath(QStringLiteral("fuzz.FOR")));
    QFile list(dir.filePath(QStringLiteral("DruckLst.TMP")));
    if (!form.open(QIODevice::WriteOnly | QIODevice::Truncate) || !list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    form.write(split < 0 ? input : input.left(split));
    list.write(split < 0 ? QByteArray("0\r\n1\r\n") : input.mid(split + 1));
    form.close();
    list.close();

    kardeno::test::MemoryAddressSource source;
    source.add("Meier").setField(AddressRecord::Bemerkung1, "{KUNDEN.BEMERKUNG1}[KUNDEN.BEMERKUNG1]");
    source.add("Schulze");
    SenderRecord sender;
    ScriptedAlerts alerts;
    FormEnvironment env;
    env.addresses = &source;
    env.sender = &sender;
    env.alerts = &alerts;
    env.listFilePath = list.fileName();

    QBuffer output;
    output.open(QIODevice::WriteOnly);
    PdfSpoolDevice device(&output, QPageSize(QPageSize::A6), QPageLayout::Portrait, 72, QStringLiteral("fuzz"));
    PrintJobState job;
    RenderServices services;
    services.alerts = &alerts;
    FormRenderer renderer(device, job, services);
    RenderSink sink(renderer);
    FormExpander expander(env, job);
    expander.expandForm(form.fileName(), 0, FormOutputMode::Printer, sink);
    device.finish();
    if (job.printAbort)
        std::abort();
    return 0;
}
