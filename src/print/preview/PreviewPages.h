#pragma once

#include "print/job/FormJob.h"
#include "print/labels/LabelRun.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <memory>

namespace kardeno {

// The pages of a printout as the printer would get them, drawn one at a time when they are looked at: the same
// expansion, renderer and printable area as a print job, on white paper. Nothing is kept of a page once it is
// drawn, so a printout of any length costs the memory of one page.
class PreviewPages {
public:
    virtual ~PreviewPages() = default;

    // Pages counted so far. The count is final once countComplete() is true; until then countPages walks on.
    virtual int countedPages() const = 0;
    virtual bool countComplete() const = 0;
    // Walks on through the printout for about budgetMs milliseconds (or to its end), counting its pages.
    virtual void countPages(int budgetMs) = 0;

    // The paper in millimetres, as the printer setup turns it.
    virtual QSizeF paperSizeMm() const = 0;
    // Page index (from 0, below countedPages()) drawn on the whole paper at dpi dots per inch.
    virtual QImage renderPage(int index, int dpi) = 0;
};

// Each preview reads the database it is given for as long as it lives; a missing form beeps once, and each alert
// is shown once, while the pages are counted.

// The pages a form job of the request would print on the destination's page setup. The printable area is the one
// of destination.printableMargins: for a printer, fill them from the printer catalog first, as a print job does.
std::unique_ptr<PreviewPages> formPreview(AddressDatabase& db, const FormJobRequest& request,
                                          const PrintDestination& destination);
// The sheets of a label run; the cell outlines are drawn in a light colour (on the preview only, never on paper).
std::unique_ptr<PreviewPages> labelPreview(AddressDatabase& db, const LabelJobRequest& request,
                                           const PrintDestination& destination);
// The editor's text as its "&Drucken..." prints it (TextPrintout.h): no field filled in, the page commands drawn.
std::unique_ptr<PreviewPages> editorPreview(const AppContext& context, const QByteArray& text,
                                            const QString& pictureDir, const PrintDestination& destination);

} // namespace kardeno
