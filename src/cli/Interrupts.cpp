/*
 * Diverts SIGINT and SIGTERM to a handler that only stores the signal's number, about all a
 * handler may do. Long-running steps poll it through caught(), and the destructor restores the
 * previous actions.
 */
#include "cli/Interrupts.h"

#include <csignal>

namespace kardeno {
namespace {

volatile std::sig_atomic_t caughtSignal = 0;
// One saved action per signal for the whole process, so the lifetimes of two catchers must not
// overlap.
struct sigaction previousInt {};
struct sigaction previousTerm {};

extern "C" void noteSignal(int signal)
{
    caughtSignal = signal;
}

} // namespace

InterruptCatcher::InterruptCatcher()
{
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

InterruptCatcher::~InterruptCatcher()
{
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

int InterruptCatcher::caught()
{
    return caughtSignal;
}

} // namespace kardeno
