#pragma once

#include "db/RecordFile.h"

#include <cstdint>
#include <vector>

namespace kardeno {

// The records of a file for a run through it, read a block at a time: a record the block read last does not hold
// brings a whole block from it on when the run goes on after that block, and a few records when it jumps. Each
// record is seen as it was when its block was read.
class RecordBlocks {
public:
    static constexpr int BlockRecords = 2048;
    static constexpr int JumpRecords = 16;

    explicit RecordBlocks(RecordFile& file) : m_file(file) {}

    // The bytes of record index, or null when the file does not hold it whole (past the end, or unreadable).
    const char* record(std::int32_t index);

private:
    RecordFile& m_file;
    std::vector<char> m_block;
    std::int32_t m_first = 0;
    int m_count = 0;
};

} // namespace kardeno
