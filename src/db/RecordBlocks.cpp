/*
 * Serves records out of a cached block, so that a run in index order costs one read for each 2048
 * records.
 */
#include "db/RecordBlocks.h"

namespace kardeno {

const char* RecordBlocks::record(std::int32_t index)
{
    if (index < 0)
        return nullptr;
    if (index < m_first || index >= m_first + m_count) {
        // After a block of 2048 from index 0, index 2048 brings another 2048 records and index
        // 5000 only 16. The empty start state makes index 0 count as onwards.
        const bool onwards = index == m_first + m_count;
        const int wanted = onwards ? BlockRecords : JumpRecords;
        m_block.resize(std::size_t(wanted) * std::size_t(m_file.recordSize()));
        m_first = index;
        m_count = m_file.read(index, m_block.data(), wanted);
        if (m_count == 0)
            return nullptr;
    }
    return m_block.data() + std::size_t(index - m_first) * std::size_t(m_file.recordSize());
}

} // namespace kardeno
