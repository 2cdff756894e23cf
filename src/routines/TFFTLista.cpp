#include "TFFTLista.h"

namespace routines {

namespace {

const QStringList kColumnas = {
    QStringLiteral("Db"),         QStringLiteral("Name"),          QStringLiteral("Type"),
    QStringLiteral("Definer"),    QStringLiteral("Modified"),      QStringLiteral("Created"),
    QStringLiteral("Security_type"), QStringLiteral("Comment"),    QStringLiteral("character_set_client"),
    QStringLiteral("collation_connection"), QStringLiteral("Database Collation")};

} // namespace

TFFTLista::TFFTLista(QWidget *parent)
    : TaListaRutinas(TipoRutina::Funcion, QStringLiteral("LISTA DE FUNCIONES ALMACENADAS"),
                     QStringLiteral("grid_AC271F19-93ED-451B-8935-AC457BBD8867"), kColumnas, parent)
{
}

} // namespace routines
