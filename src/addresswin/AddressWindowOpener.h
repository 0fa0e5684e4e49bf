#pragma once

#include "addresswin/AddressWindowController.h"

#include <cstdint>
#include <functional>

class QWidget;

namespace kardeno {

// How the windows of other subsystems open the address window (the appointment dialog picks an address in
// Select mode, the export chooses its addresses in Export mode) without using the address window's own library:
// the program installs the real window once at start-up, a test installs the real window or a script.
//
// An opener runs the window on db until it is closed and returns the chosen record in Select mode, otherwise -1;
// db.address then holds the address last shown. Database failures are thrown.
using AddressWindowOpener = std::function<std::int32_t(
    AddressDatabase& db, const AddressWindowController::Options& options, QWidget* parent)>;

void setAddressWindowOpener(AddressWindowOpener opener);

// Runs the installed opener. Without one no window can open: std::logic_error, which the command wrapper reports.
std::int32_t openAddressWindow(AddressDatabase& db, const AddressWindowController::Options& options,
                               QWidget* parent);

} // namespace kardeno
