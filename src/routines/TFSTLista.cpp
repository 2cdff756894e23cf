#include "TFSTLista.h"

namespace routines {

namespace {

const QStringList kColumnas = {
    QStringLiteral("Db"),         QStringLiteral("Name"),          QStringLiteral("Type"),
    QStringLiteral("Definer"),    QStringLiteral("Modified"),      QStringLiteral("Created"),
    QStringLiteral("Security_type"), QStringLiteral("Comment"),    QStringLiteral("character_set_client"),
    QStringLiteral("collation_connection"), QStringLiteral("Database Collation")};

} // namespace

TFSTLista::TFSTLista(QWidget *parent)
    : TaListaRutinas(TipoRutina::Procedimiento, QStringLiteral("LISTA DE PROCEDIMIENTOS ALMACENADOS"),
                     QStringLiteral("grid_69551F3A-A783-46A6-A68B-953480BA97BA"), kColumnas, parent)
{
}

} // namespace routines
