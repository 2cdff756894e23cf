/*
 * Stored function editor: the constructor adds the save and revert actions to the routine editor
 * base, and pCargar fills the text from SHOW CREATE FUNCTION.
 */
#include "TfFT.h"

#include "forms/Td.h"

#include "db/Query.h"
#include "db/SqlNames.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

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
    dialogs::pAbrirConEspera(datos, dialogs::fTextoEspera());
    // The lines go in before pTomarInstantaneas, so the snapshot the revert actions return to
    // holds the text just loaded.
    pPonerLineas(Td::fExtraerFT(datos));
    pTomarInstantaneas();
}

} // namespace routines
