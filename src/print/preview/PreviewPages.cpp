/*
 * Builds the previews of forms, labels and editor text by handing CheckpointPreview a factory that
 * makes the matching walk. The factory runs once for the counting walk and again at the first
 * drawn page, each time on another device. OnceReports stands between the counting walk and the
 * user and lets repeated messages through once; the drawing walk gets empty reports.
 */
#include "print/preview/PreviewPages.h"

#include "db/AddressDatabase.h"
#include "platform/Beep.h"
#include "print/job/TextPrintout.h"
#include "print/preview/PreviewEngine.h"

namespace kardeno {

int OnceReports::alertBox(int icon, const QString& text, int defaultButton, const QString& buttons)
{
    if (m_shown.contains(text))
        return defaultButton;
    // Noted before the box opens, so the same text arriving while it is up gets the default
    // answer.
    m_shown << text;
    return m_alerts ? m_alerts->alertBox(icon, text, defaultButton, buttons) : defaultButton;
}

PrintReports OnceReports::reports()
{
    PrintReports reports;
    reports.alerts = this;
    // The callbacks hold this object's address, so it must stay in place and outlive each walk
    // that was given them.
    reports.beep = [this] {
        if (!m_beeped)
            defaultBeep();
        m_beeped = true;
    };
    if (m_remark) {
        reports.pictureMissing = [this](const QString& path) {
            if (m_missingPictures.contains(path))
                return;
            m_missingPictures << path;
            m_remark(missingPictureText(path));
        };
    }
    return reports;
}

std::unique_ptr<PreviewPages> formPreview(AddressDatabase& db, const FormJobRequest& request,
                                          const PrintDestination& destination)
{
    // The request is copied because the preview keeps the factory for later; the database is only
    // referenced and must outlive the preview.
    auto makeWalk = [&db, request](PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                                   const PrintReports& reports) {
        return std::make_unique<FormWalk>(db, device, state, monitor, request, reports);
    };
    return std::make_unique<CheckpointPreview<FormWalk>>(destination, makeWalk, db.context());
}

std::unique_ptr<PreviewPages> labelPreview(AddressDatabase& db, const LabelJobRequest& request,
                                           const PrintDestination& destination)
{
    auto makeWalk = [&db, request](PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                                   const PrintReports& reports) {
        return std::make_unique<LabelWalk>(db, device, state, monitor, request, reports);
    };
    auto preview = std::make_unique<CheckpointPreview<LabelWalk>>(destination, makeWalk, db.context());
    std::vector<QRectF> outlines;
    // The cells come from the counting walk, which exists only until the count is complete, so
    // they are read before any counting. The outlines must also be set before the first page is
    // drawn, when the drawing device takes them over.
    for (const PrintCell& cell : preview->countingWalk().deviceCells())
        outlines.emplace_back(QPointF(cell.left, cell.top), QPointF(cell.right, cell.bottom));
    preview->setOutlines(std::move(outlines));
    return preview;
}

std::unique_ptr<PreviewPages> editorPreview(const AppContext& context, const QByteArray& text,
                                            const QString& pictureDir, const PrintDestination& destination)
{
    // Text and picture directory are held by value for the later drawing walk, the context by
    // reference.
    auto makeWalk = [&context, text, pictureDir](PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                                                 const PrintReports& reports) {
        return std::make_unique<TextWalk>(device, state, monitor, context, text, pictureDir, reports);
    };
    return std::make_unique<CheckpointPreview<TextWalk>>(destination, makeWalk, context);
}

} // namespace kardeno
