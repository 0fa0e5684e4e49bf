#include "db/SortWriter.h"

#include "db/AddressRecord.h"
#include "db/ProgressScope.h"
#include "db/RecordFile.h"
#include "platform/FileError.h"
#include "platform/ReplacementFile.h"

#include <algorithm>
#include <cstring>

namespace kardeno {

namespace {

constexpr std::int32_t WindowRecords = 8192; // about 4.4 MB
constexpr std::int32_t StageRecords = 32;
constexpr std::int32_t ReadChunkRecords = 2048;
constexpr qint64 Size = AddressRecord::Size;

// The records bound for each output window, gathered until a stage is full and then written into the window's
// region of the output in arrival order.
class WindowStages {
public:
    WindowStages(std::int32_t windows, ReplacementFile& output)
        : m_output(output), m_buffer(std::size_t(windows) * StageRecords * Size), m_staged(std::size_t(windows)),
          m_written(std::size_t(windows))
    {
    }

    // Stages a record for window b; returns its arrival slot inside the window, or -1 when writing failed.
    std::int32_t add(std::int32_t b, const char* record)
    {
        const std::int32_t slot = m_written[b] + m_staged[b];
        std::memcpy(stage(b) + m_staged[b] * Size, record, Size);
        if (++m_staged[b] == StageRecords && !flush(b))
            return -1;
        return slot;
    }

    bool flushAll()
    {
        for (std::int32_t b = 0; b < std::int32_t(m_staged.size()); ++b) {
            if (!flush(b))
                return false;
        }
        return true;
    }

private:
    char* stage(std::int32_t b) { return m_buffer.data() + std::size_t(b) * StageRecords * Size; }

    bool flush(std::int32_t b)
    {
        if (m_staged[b] == 0)
            return true;
        const qint64 offset = (qint64(b) * WindowRecords + m_written[b]) * Size;
        if (!m_output.writeAt(offset, stage(b), m_staged[b] * Size))
            return false;
        m_written[b] += m_staged[b];
        m_staged[b] = 0;
        return true;
    }

    ReplacementFile& m_output;
    std::vector<char> m_buffer;
    std::vector<std::int32_t> m_staged;
    std::vector<std::int32_t> m_written;
};

// Scatter: afterwards order[j] holds the arrival slot of output record j inside its window.
SortWriteResult stageRecords(RecordFile& main, std::vector<std::int32_t>& order, ReplacementFile& output,
                             ProgressScope& progress)
{
    const auto total = std::int32_t(order.size());
    const std::int32_t count = main.count();
    std::vector<std::int32_t> destination(std::size_t(count), -1);
    for (std::int32_t j = 0; j < total; ++j)
        destination[order[j]] = j;

    WindowStages stages((total + WindowRecords - 1) / WindowRecords, output);
    std::vector<char> chunk(std::size_t(ReadChunkRecords) * Size);
    std::int32_t written = 0;
    for (std::int32_t first = 0; first < count && written < total; first += ReadChunkRecords) {
        const int wanted = std::min(ReadChunkRecords, count - first);
        if (main.read(first, chunk.data(), wanted) < wanted)
            main.throwLastError();
        for (int k = 0; k < wanted; ++k) {
            const std::int32_t j = destination[first + k];
            if (j < 0)
                continue;
            const std::int32_t slot = stages.add(j / WindowRecords, chunk.data() + k * Size);
            if (slot < 0)
                return SortWriteResult::OutputFailed;
            order[j] = slot;
            if (progress.stepAndCheckCancel(written, total - 1))
                return SortWriteResult::Cancelled;
            ++written;
        }
    }
    return stages.flushAll() ? SortWriteResult::Written : SortWriteResult::OutputFailed;
}

// Gather: every window read back and written again in output order.
SortWriteResult orderWindows(const std::vector<std::int32_t>& arrivalSlots, ReplacementFile& output,
                             ProgressScope& progress)
{
    const auto total = std::int32_t(arrivalSlots.size());
    const auto windowBytes = std::size_t(std::min(WindowRecords, total)) * Size;
    std::vector<char> arrived(windowBytes);
    std::vector<char> ordered(arrived.size());
    for (std::int32_t first = 0; first < total; first += WindowRecords) {
        const std::int32_t n = std::min(WindowRecords, total - first);
        if (!output.readAt(first * Size, arrived.data(), n * Size))
            return SortWriteResult::OutputFailed;
        for (std::int32_t p = 0; p < n; ++p)
            std::memcpy(ordered.data() + p * Size, arrived.data() + arrivalSlots[first + p] * Size, Size);
        if (!output.writeAt(first * Size, ordered.data(), n * Size))
            return SortWriteResult::OutputFailed;
        if (progress.cancelRequested())
            return SortWriteResult::Cancelled;
    }
    return SortWriteResult::Written;
}

} // namespace

SortWriteResult writeSortedRecords(RecordFile& main, std::vector<std::int32_t>& order, ReplacementFile& output,
                                   ProgressScope& progress)
{
    const SortWriteResult staged = stageRecords(main, order, output, progress);
    if (staged != SortWriteResult::Written)
        return staged;
    return orderWindows(order, output, progress);
}

} // namespace kardeno
