#pragma once

#include <QString>

namespace dialogs {

// True when the program carries a Qt resource of that name (":/name"; a name that already
// starts with ":" is taken as the full resource path).
bool fExisteRecurso(const QString &name);

} // namespace dialogs
