#include "TfTG.h"

#include "forms/Td.h"

#include "db/SqlNames.h"
#include "dialogs/RunWithWait.h"

namespace routines {

TfTG::TfTG(Td &datos, QWidget *parent) : TaEditorRutina(datos, TipoObjeto::Trigger, parent)
{
    setWindowTitle(QStringLiteral("Trigger"));
    acGrabarTrigger = fAccionGrabar(QStringLiteral("acGrabarTrigger"), QString(), QStringLiteral("GRABAR TRIGGER"));
}

void TfTG::pCargar(const QString &nombre)
{
    q.close();
    q.setSql(QStringLiteral("SHOW triggers from ") + db::fNombreSQL(datos().cx.database()));
    dialogs::pAbrirConEspera(q, QStringLiteral("Espere por favor"));
    // A name the database does not list leaves the editor empty.
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("Trigger")).asString() == nombre) {
            pPonerLineas(Td::fExtraerTrigger(q));
            return;
        }
    }
}

QString TfTG::fPlantilla() const
{
    return Td::fLineas(QStringLiteral("DROP TRIGGER IF EXISTS TRGNuevoBI;\n\rCREATE TRIGGER TRGNuevoBI\nBEFORE "
                                      "INSERT\nON NombreTabla FOR EACH ROW\nBEGIN\n\r\n\r\n\r\n\rEND;"))
        .join(QLatin1Char('\n'));
}

TfTG *pAbrirTrigger(Td &datos, const QString &nombre)
{
    auto *editor = new TfTG(datos);
    editor->show();
    editor->init(nombre);
    return editor;
}

} // namespace routines
