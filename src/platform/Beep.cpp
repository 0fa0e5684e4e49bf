/*
 * Routes the default beep through one process-wide replaceable handler; until one is set, beeping
 * does nothing.
 */
#include "platform/Beep.h"

#include <utility>

namespace kardeno {
namespace {

std::function<void()>& beepHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void defaultBeep()
{
    if (beepHandler())
        beepHandler()();
}

void setBeepHandler(std::function<void()> handler)
{
    beepHandler() = std::move(handler);
}

} // namespace kardeno
