#pragma once

#include <QApplication>

#include <memory>

namespace kardeno {

// What kardeno says when it is started for its windows where there is no graphical session (over SSH, on a server).
extern const char* const NoDisplayText;

// The application object of the programs with windows. Without a display to reach, Qt would end the program with
// its own English message and an abort; instead NoDisplayText goes to stderr and the program ends with exit code 1.
// argc must outlive the application.
std::unique_ptr<QApplication> createWindowApplication(int& argc, char** argv);

} // namespace kardeno
