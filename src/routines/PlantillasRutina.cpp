/*
 * Builds a new object's starting text: fTexto picks the fixed DROP and CREATE text of the kind,
 * and fPlantillaRutina puts the quoted account where the marker stands, then rejoins the lines
 * Td::fLineas gives with LF.
 */
#include "PlantillasRutina.h"
#include "TaEditorRutina.h"

#include "db/SqlNames.h"
#include "forms/Td.h"

namespace routines {

namespace {

// "XXUSUARIOXX" stands for the definer.
const QString kUsuario = QStringLiteral("XXUSUARIOXX");

QString fTexto(TipoObjeto tipo)
{
    // Evento and any other kind take the event text after the switch.
    switch (tipo) {
    case TipoObjeto::Procedimiento:
        return QStringLiteral("DROP PROCEDURE IF EXISTS PNuevoProcedimiento;\n\rCREATE DEFINER=XXUSUARIOXX "
                              "PROCEDURE `PNuevoProcedimiento`()\nREADS SQL DATA\nBEGIN\n\r\n\r\n\r\n\rEND;");
    case TipoObjeto::Funcion:
        return QStringLiteral("DROP FUNCTION IF EXISTS FNuevaFuncion;\n\rCREATE DEFINER=XXUSUARIOXX FUNCTION "
                              "`FNuevaFuncion`()\nRETURNS int(11)\nBEGIN\n\r\n\r\n\r\n\r RETURN 0;\nEND;");
    case TipoObjeto::Trigger:
        return QStringLiteral("DROP TRIGGER IF EXISTS TRGNuevoBI;\n\rCREATE TRIGGER TRGNuevoBI\nBEFORE "
                              "INSERT\nON NombreTabla FOR EACH ROW\nBEGIN\n\r\n\r\n\r\n\rEND;");
    default:
        break;
    }
    return QStringLiteral("DROP EVENT IF EXISTS eNuevoEvento;\n\rCREATE DEFINER=XXUSUARIOXX "
                          "EVENT `eNuevoEvento`\nON SCHEDULE EVERY 4 HOUR STARTS '2025-01-01 01:00:00'\nON "
                          "COMPLETION NOT PRESERVE ENABLE\nDO CALL p25ProgramarNoti");
}

} // namespace

QString fPlantillaRutina(TipoObjeto tipo, const QString &cuenta)
{
    QString texto = fTexto(tipo);
    if (tipo == TipoObjeto::Evento) {
        // lastIndexOf keeps a user name that holds an "@" whole. With no "@", left(-1) keeps the
        // whole account.
        const QString usuario = cuenta.left(cuenta.lastIndexOf(u'@'));
        texto.replace(kUsuario, db::fCuentaCitada(usuario + QStringLiteral("@localhost")));
    } else {
        // The trigger text holds no marker, so for it this replace changes nothing.
        texto.replace(kUsuario, db::fCuentaCitada(cuenta));
    }
    return Td::fLineas(texto).join(u'\n');
}

} // namespace routines
