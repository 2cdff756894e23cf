/*
 * Event editor: builds its F9 save action and loads an event from SHOW CREATE EVENT, rendered
 * through Td::fTextoEvento.
 */
#include "TFEV.h"

#include "forms/Td.h"

#include "db/SqlNames.h"

namespace routines {

TFEV::TFEV(Td &datos, QWidget *parent) : TaEditorRutina(datos, TipoObjeto::Evento, parent)
{
    setWindowTitle(QStringLiteral("Eventos"));
    acGrabarEvento = fAccionGrabar(QStringLiteral("acGrabarEvento"), QString(), QStringLiteral("GRABAR EVENTO"));
}

void TFEV::pCargar(const QString &nombre)
{
    // An event the server does not return gives a null string here.
    const QString create = fValor(QStringLiteral("SHOW CREATE EVENT ") + db::fNombreSQL(nombre),
                                  QStringLiteral("Create Event"));
    pPonerLineas(Td::fLineas(Td::fTextoEvento(create, nombre)));
}

} // namespace routines
