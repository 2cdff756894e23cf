#pragma once

#include "DbError.h"

#include <functional>

namespace db {

// The application's standard error display. The data layer never opens a window: the GUI
// installs a handler that shows a message box, tests install one that records the errors.
using ErrorDisplay = std::function<void(const DbError &)>;

void setErrorDisplay(ErrorDisplay display);
void showError(const DbError &error);

} // namespace db
