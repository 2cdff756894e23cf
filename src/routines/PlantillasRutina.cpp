#include "PlantillasRutina.h"
#include "TaEditorRutina.h"

#include "db/SqlNames.h"
#include "forms/Td.h"

namespace routines {

namespace {

// "XXUSUARIOXX" stands for the definer.
const QString kUsuario = QStringLiteral("XXUSUARIOXX");

QString fTexto(TipoRutina tipo)
{
    switch (tipo) {
    case TipoRutina::Procedimiento:
        return QStringLiteral("DROP PROCEDURE IF EXISTS PNuevoProcedimiento;\n\rCREATE DEFINER=XXUSUARIOXX "
                              "PROCEDURE `PNuevoProcedimiento`()\nREADS SQL DATA\nBEGIN\n\r\n\r\n\r\n\rEND;");
    case TipoRutina::Funcion:
        return QStringLiteral("DROP FUNCTION IF EXISTS FNuevaFuncion;\n\rCREATE DEFINER=XXUSUARIOXX FUNCTION "
                              "`FNuevaFuncion`()\nRETURNS int(11)\nBEGIN\n\r\n\r\n\r\n\r RETURN 0;\nEND;");
    case TipoRutina::Trigger:
        return QStringLiteral("DROP TRIGGER IF EXISTS TRGNuevoBI;\n\rCREATE TRIGGER TRGNuevoBI\nBEFORE "
                              "INSERT\nON NombreTabla FOR EACH ROW\nBEGIN\n\r\n\r\n\r\n\rEND;");
    case TipoRutina::Evento:
        break;
    }
    return QStringLiteral("DROP EVENT IF EXISTS eNuevoEvento;\n\rCREATE DEFINER=XXUSUARIOXX "
                          "EVENT `eNuevoEvento`\nON SCHEDULE EVERY 4 HOUR STARTS '2025-01-01 01:00:00'\nON "
                          "COMPLETION NOT PRESERVE ENABLE\nDO CALL p25ProgramarNoti");
}

} // namespace

QString fPlantillaRutina(TipoRutina tipo, const QString &cuenta)
{
    QString texto = fTexto(tipo);
    if (tipo == TipoRutina::Evento) {
        const QString usuario = cuenta.left(cuenta.lastIndexOf(u'@'));
        texto.replace(kUsuario, db::fCuentaCitada(usuario + QStringLiteral("@localhost")));
    } else {
        texto.replace(kUsuario, db::fCuentaCitada(cuenta));
    }
    return Td::fLineas(texto).join(u'\n');
}

} // namespace routines
