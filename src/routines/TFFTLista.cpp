/*
 * Stored-function list: the shared routine list with the function kind, its title, grid name and
 * routine columns.
 */
#include "TFFTLista.h"

namespace routines {

TFFTLista::TFFTLista(Td &datos, QWidget *parent)
    : TaListaRutinas(datos, TipoObjeto::Funcion, QStringLiteral("LISTA DE FUNCIONES ALMACENADAS"),
                     QStringLiteral("grid_AC271F19-93ED-451B-8935-AC457BBD8867"), columnasRutinas(), parent)
{
}

} // namespace routines
