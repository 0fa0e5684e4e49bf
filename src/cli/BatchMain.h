#pragma once

#include <QStringList>

class QIODevice;

namespace kardeno {

// True when the first argument names a batch command (any word that is no option) or asks for help.
bool isBatchCommand(const char* name);

// Runs one batch command without windows. Exit status: 0 success, 1 reported error, 2 wrong usage.
int runBatch(int argc, char** argv);

// The same without process set-up: arguments after the program name; output for the caller and German messages.
int runBatchCommand(const QStringList& arguments, QIODevice& out, QIODevice& err);

} // namespace kardeno
