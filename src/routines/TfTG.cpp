/*
 * Trigger editor and its opener. pCargar lists the current database's triggers and takes the DROP
 * and CREATE text from the row whose Trigger column equals the name.
 */
#include "TfTG.h"

#include "forms/Td.h"

#include "db/SqlNames.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

namespace routines {

TfTG::TfTG(Td &datos, QWidget *parent) : TaEditorRutina(datos, TipoObjeto::Trigger, parent)
{
    setWindowTitle(QStringLiteral("Trigger"));
    acGrabarTrigger = fAccionGrabar(QStringLiteral("acGrabarTrigger"), QString(), QStringLiteral("GRABAR TRIGGER"));
}

void TfTG::pCargar(const QString &nombre)
{
    // q is a member that is reused on every load, so it is closed before it is given the new SQL.
    q.close();
    q.setSql(QStringLiteral("SHOW triggers from ") + db::fNombreSQL(datos().cx.database()));
    dialogs::pAbrirConEspera(q, dialogs::fTextoEspera());
    // A name the database does not list leaves the editor empty.
    for (q.first(); !q.eof(); q.next()) {
        // The match is exact and case-sensitive.
        if (q.fieldByName(QStringLiteral("Trigger")).asString() == nombre) {
            pPonerLineas(Td::fExtraerTrigger(q));
            return;
        }
    }
}

TfTG *pAbrirTrigger(Td &datos, const QString &nombre)
{
    auto *editor = new TfTG(datos);
    editor->show();
    editor->init(nombre);
    return editor;
}

} // namespace routines
