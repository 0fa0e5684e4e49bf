#pragma once

#include "addresswin/AddressWindowController.h"

class QWidget;

namespace kardeno {

struct AppContext;

// Runs the address window on db with the desktop's services until it is closed. Returns the chosen record in
// Select mode, otherwise -1. Database failures are thrown to the command wrapper. This is the opener that the
// program installs for the windows of other subsystems (addresswin/AddressWindowOpener.h).
std::int32_t openDesktopAddressWindow(AddressDatabase& db, const AddressWindowController::Options& options,
                                      QWidget* parent);

// Opens the address window on the current database and runs it until it is closed, as above.
std::int32_t runAddressWindow(AppContext& context, const AddressWindowController::Options& options, QWidget* parent);

// "&Bearbeiten..." (F3): the address window in Edit mode on the slot that the free-slot search finds.
void runAddressEditCommand(AppContext& context, QWidget* parent);

} // namespace kardeno
