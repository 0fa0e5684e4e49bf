#pragma once

#include <cstdint>
#include <vector>

namespace kardeno {

class ProgressScope;
class RecordFile;
class ReplacementFile;

enum class SortWriteResult { Written, Cancelled, OutputFailed };

// Writes the records of the main file in a new order into the (freshly opened) output, with few large reads
// and writes instead of one read per record: a sequential pass over the main file stages each record into the
// region of its output window, then every window is read back, put in order in memory and written again. Only
// small stage buffers and one window of records are held at a time. order[j] is the source index of output
// record j; the vector is reused as scratch space. The progress display advances once per record written
// (current value j, final value order.size() - 1). Read failures of the main file throw FileError.
SortWriteResult writeSortedRecords(RecordFile& main, std::vector<std::int32_t>& order, ReplacementFile& output,
                                   ProgressScope& progress);

} // namespace kardeno
