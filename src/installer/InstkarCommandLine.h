#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace kardeno {

// How instkar was called:
//   instkar                                             the installation dialog
//   instkar --target DIR [--source DIR] [--no-menu]     installs without windows
//   instkar --expand IN OUT                             expands one file as the installation does
struct InstkarCall {
    enum class Kind { Window, Install, Expand, Wrong };
    Kind kind = Kind::Window;
    QString target;
    QString source; // empty: the directory of instkar itself
    bool withMenu = true;
    QString input;
    QString output;
    QString problem; // what is wrong with a Wrong call
};

// Exit codes of the windowless runs.
namespace InstkarExit {
constexpr int Success = 0;
constexpr int FileFailed = 1;
constexpr int WrongCall = 2;
} // namespace InstkarExit

// arguments: without the program name.
InstkarCall parseInstkarCall(const QStringList& arguments);

// Runs an Install, Expand or Wrong call and returns its exit code; the German texts of the dialog (the files
// copied, the closing message, what failed) and any usage error go to messages.
int runWindowless(const InstkarCall& call, const QString& programDir, QTextStream& messages);

QString instkarUsage();

} // namespace kardeno
