/*
 * Stored-procedure list: the shared routine list with the procedure kind, its title, grid name and
 * routine columns.
 */
#include "TFSTLista.h"

namespace routines {

TFSTLista::TFSTLista(Td &datos, QWidget *parent)
    : TaListaRutinas(datos, TipoObjeto::Procedimiento, QStringLiteral("LISTA DE PROCEDIMIENTOS ALMACENADOS"),
                     QStringLiteral("grid_69551F3A-A783-46A6-A68B-953480BA97BA"), columnasRutinas(), parent)
{
}

} // namespace routines
