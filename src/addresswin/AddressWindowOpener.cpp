/*
 * Keeps one process-wide function for opening the address window and forwards each request to it.
 */
#include "addresswin/AddressWindowOpener.h"

#include <stdexcept>
#include <utility>

namespace kardeno {
namespace {

// The static is built on first use, so an opener can be installed even during static
// initialisation; a later one replaces it.
AddressWindowOpener& installedOpener()
{
    static AddressWindowOpener opener;
    return opener;
}

} // namespace

void setAddressWindowOpener(AddressWindowOpener opener)
{
    installedOpener() = std::move(opener);
}

std::int32_t openAddressWindow(AddressDatabase& db, const AddressWindowController::Options& options,
                               QWidget* parent)
{
    const AddressWindowOpener& opener = installedOpener();
    if (!opener)
        throw std::logic_error("no address window installed");
    return opener(db, options, parent);
}

} // namespace kardeno
