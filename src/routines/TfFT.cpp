#include "TfFT.h"

#include "forms/Td.h"

#include "db/Query.h"
#include "db/SqlNames.h"
#include "dialogs/RunWithWait.h"

namespace routines {

TfFT::TfFT(Td &datos, QWidget *parent) : TaEditorRutina(datos, TipoObjeto::Funcion, parent)
{
    setWindowTitle(QStringLiteral("fFT"));
    acGrabarFT = fAccionGrabar(QStringLiteral("acGrabarFT"), QStringLiteral("Grabar"), QString());
    pCrearReversiones(QStringLiteral("acStInicial"), QStringLiteral("Reveritr"), QString(), QString());
}

void TfFT::pCargar(const QString &nombre)
{
    db::Query datos(&this->datos().cx);
    datos.setSql(QStringLiteral("SHOW CREATE FUNCTION ") + db::fNombreSQL(nombre));
    dialogs::pAbrirConEspera(datos, QStringLiteral("Espere por favor"));
    pPonerLineas(Td::fExtraerFT(datos));
    pTomarInstantaneas();
}

QString TfFT::fPlantilla() const
{
    QString plantilla = QStringLiteral("DROP FUNCTION IF EXISTS FNuevaFuncion;\n\rCREATE DEFINER=XXUSUARIOXX FUNCTION "
                                       "`FNuevaFuncion`()\nRETURNS int(11)\nBEGIN\n\r\n\r\n\r\n\r RETURN 0;\nEND;");
    return Td::fLineas(plantilla.replace(QStringLiteral("XXUSUARIOXX"), fUsuarioActual())).join(QLatin1Char('\n'));
}

} // namespace routines
