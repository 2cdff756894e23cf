#pragma once

#include <QString>

namespace dialogs {

// What the wait form says while the server works, unless a request says more.
inline QString fTextoEspera()
{
    return QStringLiteral("Espere por favor");
}

} // namespace dialogs
