/*
 * Trigger list: the shared routine list with the trigger kind, its title and grid name, but with
 * columns of its own.
 */
#include "TFTGLista.h"

namespace routines {

namespace {

// These eleven column names are used instead of columnasRutinas(), which the function and
// procedure lists share.
const QStringList kColumnas = {
    QStringLiteral("Trigger"),  QStringLiteral("Event"),    QStringLiteral("Table"),
    QStringLiteral("Statement"), QStringLiteral("Timing"),  QStringLiteral("Created"),
    QStringLiteral("sql_mode"), QStringLiteral("Definer"),  QStringLiteral("character_set_client"),
    QStringLiteral("collation_connection"), QStringLiteral("Database Collation")};

} // namespace

TFTGLista::TFTGLista(Td &datos, QWidget *parent)
    : TaListaRutinas(datos, TipoObjeto::Trigger, QStringLiteral("LISTA DE TRIGGERS"),
                     QStringLiteral("grid_730EA424-3484-4770-92BB-991A972AD933"), kColumnas, parent)
{
}

} // namespace routines
