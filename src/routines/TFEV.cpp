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
    const QString create = fValor(QStringLiteral("SHOW CREATE EVENT ") + db::fNombreSQL(nombre),
                                  QStringLiteral("Create Event"));
    pPonerLineas(Td::fLineas(Td::fTextoEvento(create, nombre)));
}

QString TFEV::fPlantilla() const
{
    QString plantilla = QStringLiteral("DROP EVENT IF EXISTS eNuevoEvento;\n\rCREATE DEFINER=`XXUSUARIOXX`@`localhost` "
                                       "EVENT `eNuevoEvento`\nON SCHEDULE EVERY 4 HOUR STARTS '2025-01-01 01:00:00'\nON "
                                       "COMPLETION NOT PRESERVE ENABLE\nDO CALL p25ProgramarNoti");
    return Td::fLineas(plantilla.replace(QStringLiteral("XXUSUARIOXX"), fNombreUsuarioActual().replace(QLatin1Char('`'), QStringLiteral("``")))).join(QLatin1Char('\n'));
}

} // namespace routines
