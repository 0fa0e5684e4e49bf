#pragma once

#include "db/HugePages.h"

#include <cstdint>
#include <vector>

namespace kardeno {

class ProgressScope;
class RecordFile;
class ReplacementFile;

enum class SortWriteResult { Written, Cancelled, OutputFailed };

// Writes the records of the main file in a new order into the (freshly opened) output, writing each record once.
// order[j] is the source index of output record j (taken over, and given back before the window is made). The output is
// built window by window in memory: for each window the main file is read region by region (a region holding none of
// the window's records is passed over), and the window's records are copied to their places; the whole window then goes
// to the output with one write, past the system's file cache where the file system allows it, so that the final sync
// has little left to do. Only one window and one region are held at a time. The progress display advances once per
// record (current value j, final value order.size() - 1) when its window is complete, and a cancel is seen there. Read
// failures of the main file throw FileError. windowRecords is a multiple of SortWindowAlignment.
constexpr std::int32_t SortWindowAlignment = 2048;
constexpr std::int32_t SortWindowRecords = 52 * SortWindowAlignment; // about 58 MB
SortWriteResult writeSortedRecords(RecordFile& main, HugePageVector<std::int32_t> order, ReplacementFile& output,
                                   ProgressScope& progress, std::int32_t windowRecords = SortWindowRecords);

} // namespace kardeno
