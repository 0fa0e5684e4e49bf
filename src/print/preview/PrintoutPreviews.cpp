/*
 * Gives a preview or a sample print a read-only database of its own. previewWithOwnDatabase opens
 * it, lets the caller's function build the pages on it and ties both together in one object. The
 * label sample picks just enough addresses to fill the first sheet, and the same request serves
 * both its preview and its print.
 */
#include "print/preview/PrintoutPreviews.h"

#include "db/AddressDatabase.h"
#include "print/job/FormPrintCommands.h"

#include <cmath>

namespace kardeno {
namespace {

// Passes each call on to the wrapped pages; its own task is to keep their database open as long as
// they exist.
class PagesWithOwnDatabase : public PreviewPages {
public:
    PagesWithOwnDatabase(std::unique_ptr<AddressDatabase> db, std::unique_ptr<PreviewPages> pages)
        : m_db(std::move(db)), m_pages(std::move(pages))
    {
    }

    int countedPages() const override { return m_pages->countedPages(); }
    bool countComplete() const override { return m_pages->countComplete(); }
    void countPages(int budgetMs) override { m_pages->countPages(budgetMs); }
    QSizeF paperSizeMm() const override { return m_pages->paperSizeMm(); }
    QImage renderPage(int index, int dpi) override { return m_pages->renderPage(index, dpi); }

private:
    std::unique_ptr<AddressDatabase> m_db; // declared first: the pages that read it go before it
    std::unique_ptr<PreviewPages> m_pages;
};

// The cells of the first sheet that take an address.
int freeCellsOfFirstSheet(const LabelLayout& layout)
{
    // The cap is applied in double, before the narrowing to int, so the loop below runs at most
    // MaxLabelsPerSheet times.
    const int cells = static_cast<int>(std::min<double>(layout.labelsPerSheet(), MaxLabelsPerSheet));
    int free = 0;
    // Positions count from 1; a sheet of 24 cells of which 3 stay empty gives 21.
    for (int position = 1; position <= cells; ++position) {
        if (!layout.cellStaysEmpty(position, 1))
            ++free;
    }
    return free;
}

} // namespace

std::unique_ptr<PreviewPages>
previewWithOwnDatabase(AppContext& context,
                       const std::function<std::unique_ptr<PreviewPages>(AddressDatabase& db)>& pagesOf)
{
    auto db = std::make_unique<AddressDatabase>(context, FileAccess::ReadOnly);
    // The pages may keep a reference to the database: it lives on the heap, so moving the pointer
    // into the wrapper below leaves its address unchanged.
    std::unique_ptr<PreviewPages> pages = pagesOf(*db);
    if (!pages)
        return nullptr;
    return std::make_unique<PagesWithOwnDatabase>(std::move(db), std::move(pages));
}

LabelJobRequest labelSheetSampleRequest(AddressDatabase& db, const LabelLayout& layout)
{
    std::vector<std::int32_t> first;
    const int wanted = freeCellsOfFirstSheet(layout);
    const std::int32_t count = db.recordCount();
    AddressRecord record;
    // Takes records in index order and skips deleted ones and those that cannot be read: with 3
    // wanted and record 1 deleted, it picks 0, 2 and 3. It stops early once the sheet is full, and
    // a short database simply gives fewer.
    for (std::int32_t index = 0; index < count && static_cast<int>(first.size()) < wanted; ++index) {
        if (db.peekAddress(index, record) && !record.isDeleted())
            first.push_back(index);
    }
    LabelJobRequest request;
    request.formPath = formOf(db.context().settings, FormSetting::AddressLabels);
    request.layout = layout;
    request.selection = PrintSelection::ofRecords(std::move(first));
    return request;
}

std::unique_ptr<PreviewPages> labelSheetSample(AppContext& context, const LabelLayout& layout,
                                               const PrintDestination& destination)
{
    // Capturing by reference is enough, as the function is called before previewWithOwnDatabase
    // returns.
    return previewWithOwnDatabase(context, [&](AddressDatabase& db) {
        return labelPreview(db, labelSheetSampleRequest(db, layout), destination);
    });
}

LabelJobResult printLabelSheetSample(AppContext& context, const LabelLayout& layout, const FormJobTarget& target)
{
    // Needed only for the length of the job, so a local database does without the wrapper.
    AddressDatabase db(context, FileAccess::ReadOnly);
    return printLabelJob(db, labelSheetSampleRequest(db, layout), target);
}

} // namespace kardeno
