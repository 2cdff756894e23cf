/*
 * Looks names up among the compiled-in resources; an empty name is refused first, and directories
 * do not count.
 */
#include "Resources.h"

#include <QFileInfo>

namespace dialogs {

bool fExisteRecurso(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QString path = name.startsWith(QLatin1Char(':')) ? name : QStringLiteral(":/") + name;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace dialogs
