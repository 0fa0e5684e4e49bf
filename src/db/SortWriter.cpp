#include "db/SortWriter.h"

#include "db/AddressRecord.h"
#include "db/ProgressScope.h"
#include "db/RecordFile.h"
#include "platform/ReplacementFile.h"

#include <algorithm>
#include <cstring>

namespace kardeno {

namespace {

constexpr qint64 Size = AddressRecord::Size;
// 2048 records are 1,110,016 bytes, a whole number of blocks: windows of such multiples start and end on block
// boundaries, as writes past the file cache need.
static_assert(SortWindowAlignment * Size % ReplacementFile::BlockBytes == 0);
constexpr std::int32_t RegionRecords = 3840; // read at once, just under 2 MB (no huge page of its own)

// The output position of every record of the main file (-1: not taken over). A record the file no longer holds
// is looked for all the same, and its read fails.
HugePageVector<std::int32_t> destinations(const HugePageVector<std::int32_t>& order, std::int32_t count)
{
    const std::int32_t largest = order.empty() ? -1 : *std::max_element(order.begin(), order.end());
    HugePageVector<std::int32_t> destination(std::size_t(std::max(count, largest + 1)), -1);
    for (std::size_t j = 0; j < order.size(); ++j)
        destination[std::size_t(order[j])] = std::int32_t(j);
    return destination;
}

// Copies the records bound for output records [first, first + n) into window, reading the main file a region at a
// time; a region that holds none of them is not read.
void gatherWindow(RecordFile& main, const HugePageVector<std::int32_t>& destination, std::int32_t first, std::int32_t n,
                  char* window, HugePageVector<char>& region)
{
    const auto count = std::int32_t(destination.size());
    const auto inWindow = [first, n](std::int32_t j) { return j >= first && j < first + n; };
    for (std::int32_t start = 0; start < count; start += RegionRecords) {
        const std::int32_t records = std::min(RegionRecords, count - start);
        const auto begin = destination.begin() + start;
        if (std::none_of(begin, begin + records, inWindow))
            continue;
        if (main.read(start, region.data(), records) < records)
            main.throwLastError();
        for (std::int32_t k = 0; k < records; ++k) {
            const std::int32_t j = destination[std::size_t(start + k)];
            if (inWindow(j))
                std::memcpy(window + std::size_t(j - first) * Size, region.data() + std::size_t(k) * Size, Size);
        }
    }
}

} // namespace

SortWriteResult writeSortedRecords(RecordFile& main, HugePageVector<std::int32_t> order, ReplacementFile& output,
                                   ProgressScope& progress, std::int32_t windowRecords)
{
    const auto total = std::int32_t(order.size());
    const HugePageVector<std::int32_t> destination = destinations(order, main.count());
    HugePageVector<std::int32_t>().swap(order);
    // Records are copied to places all over the window: in huge pages (HugePageVector), and from a block boundary on,
    // as writes past the file cache need.
    HugePageVector<char> window(std::size_t(std::min(windowRecords, total)) * Size);
    HugePageVector<char> region(std::size_t(RegionRecords) * Size);
    for (std::int32_t first = 0; first < total; first += windowRecords) {
        const std::int32_t n = std::min(windowRecords, total - first);
        gatherWindow(main, destination, first, n, window.data(), region);
        for (std::int32_t j = first; j < first + n; ++j) {
            if (progress.stepAndCheckCancel(j, total - 1))
                return SortWriteResult::Cancelled;
        }
        if (!output.writeAtUncached(first * Size, window.data(), n * Size))
            return SortWriteResult::OutputFailed;
    }
    return SortWriteResult::Written;
}

} // namespace kardeno
