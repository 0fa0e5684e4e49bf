#pragma once

#include "print/labels/LabelRun.h"
#include "print/preview/PreviewPages.h"
#include "print/render/LabelSheet.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kardeno {

// Pages that read the addresses through a database of their own, opened read-only on the context's database and
// kept as long as the pages: the buffers of a window's database stay as they are while the pages are looked at.
std::unique_ptr<PreviewPages>
previewWithOwnDatabase(AppContext& context,
                       const std::function<std::unique_ptr<PreviewPages>(AddressDatabase& db)>& pagesOf);

// The label job of a sample sheet: the address-label form for the first addresses of the database, as many as the
// cells of the first sheet of the layout take.
LabelJobRequest labelSheetSampleRequest(AddressDatabase& db, const LabelLayout& layout);

// The sample sheet of the layout as the label printer would get it. No page when the database holds none.
std::unique_ptr<PreviewPages> labelSheetSample(AppContext& context, const LabelLayout& layout,
                                               const PrintDestination& destination);

// The sample sheet, printed as one job on the target.
LabelJobResult printLabelSheetSample(AppContext& context, const LabelLayout& layout, const FormJobTarget& target);

} // namespace kardeno
