#pragma once

#include "print/LabelSheet.h"
#include "print/PreviewPages.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kardeno {

// Pages that read the addresses through a database of their own, opened read-only on the context's database and
// kept as long as the pages: the buffers of a window's database stay as they are while the pages are looked at.
std::unique_ptr<PreviewPages>
previewWithOwnDatabase(AppContext& context,
                       const std::function<std::unique_ptr<PreviewPages>(AddressDatabase& db)>& pagesOf);

// A sheet of the layout as the label printer would get it, filled through the address-label form with the first
// addresses of the database, as many as the cells of the first sheet take. No page when the database holds none.
std::unique_ptr<PreviewPages> labelSheetSample(AppContext& context, const LabelLayout& layout,
                                               const PrintDestination& destination);

// The address a text is shown for: the current one when it is an address, else the first address of the database;
// -1 when the database holds none.
std::int32_t addressToShow(AddressDatabase& db, std::int32_t current);

} // namespace kardeno
