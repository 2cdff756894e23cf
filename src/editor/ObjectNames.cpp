/*
 * Editor-side names for the db library's two routine-name lookups, which they simply forward.
 */
#include "ObjectNames.h"

#include "db/SqlText.h"

namespace editor {

QString ObtenerNombreObjetoSQL_Regex(const QString &sql)
{
    return db::fNombreObjetoRutina(sql);
}

QString createdRoutineName(const QString &texto)
{
    return db::fNombreRutinaCreada(texto);
}

} // namespace editor
