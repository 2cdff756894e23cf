#include "DefinicionColumna.h"

#include "db/Query.h"

namespace schema {

DefinicionColumna DefinicionColumna::fDeRegistro(const db::Query &columnas)
{
    DefinicionColumna c;
    c.nombre = columnas.fieldByName(QStringLiteral("COLUMN_NAME")).asString();
    c.tipo = columnas.fieldByName(QStringLiteral("COLUMN_TYPE")).asString();
    return c;
}

QString DefinicionColumna::fDefinicion() const
{
    return tipo;
}

} // namespace schema
