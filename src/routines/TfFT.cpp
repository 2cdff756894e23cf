#include "TfFT.h"

#include "forms/Td.h"

#include "db/Query.h"
#include "db/SqlNames.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

namespace routines {

TfFT::TfFT(QWidget *parent) : TaEditorRutina(TipoRutina::Funcion, parent)
{
    setWindowTitle(QStringLiteral("fFT"));
    acGrabarFT = fAccionGrabar(QStringLiteral("acGrabarFT"), QStringLiteral("Grabar"), QString());
    pCrearReversiones(QStringLiteral("acStInicial"), QStringLiteral("Reveritr"), QString(), QString());
}

void TfFT::pCargar(const QString &nombre)
{
    db::Query datos(&d().cx);
    datos.setSql(QStringLiteral("SHOW CREATE FUNCTION ") + db::fNombreSQL(nombre));
    dialogs::pAbrirConEspera(datos, dialogs::fTextoEspera());
    pPonerLineas(Td::fExtraerFT(datos));
    pTomarInstantaneas();
}

} // namespace routines
