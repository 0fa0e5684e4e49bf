/*
 * Keeps one process-wide hooks pointer, null until set; storing it takes no ownership.
 */
#include "addresswin/AddressPrintHooks.h"

namespace kardeno {

namespace {
AddressPrintHooks* installedHooks = nullptr;
} // namespace

AddressPrintHooks* addressPrintHooks()
{
    return installedHooks;
}

void setAddressPrintHooks(AddressPrintHooks* hooks)
{
    installedHooks = hooks;
}

} // namespace kardeno
