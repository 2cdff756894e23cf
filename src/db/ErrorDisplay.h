#pragma once

#include "DbError.h"

#include <functional>

namespace db {

// The application's standard error display. The data layer never opens a window: the GUI
// installs a handler that shows a message box, tests install one that records the errors.
using ErrorDisplay = std::function<void(const DbError &)>;

void setErrorDisplay(ErrorDisplay display);
void showError(const DbError &error);

// Runs a command at the edge (a slot, an action): a DbError or any other exception it
// raises is shown once through the display and goes no further.
void pEjecutarSeguro(const std::function<void()> &handler);

} // namespace db
