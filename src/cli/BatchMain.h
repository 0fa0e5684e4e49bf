#pragma once

namespace kardeno {

// True when the first argument names one of the batch commands.
bool isBatchCommand(const char* name);

// Runs one batch command without windows. Exit status: 0 success, 1 reported error, 2 wrong usage.
int runBatch(int argc, char** argv);

} // namespace kardeno
