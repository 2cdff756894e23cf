/*
 * Stored procedure editor: the constructor adds the save and revert actions, a bold warning label
 * under the top panel and two run actions on the pop-up menu. pCargar fills the text from SHOW
 * CREATE PROCEDURE and then takes the snapshots.
 */
#include "TfST.h"

#include "editor/SqlEditor.h"
#include "forms/Td.h"

#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "db/SqlNames.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>

namespace routines {

TfST::TfST(Td &datos, QWidget *parent) : TaEditorRutina(datos, TipoObjeto::Procedimiento, parent)
{
    setWindowTitle(QStringLiteral("Stored Procedure"));
    acGrabarST = fAccionGrabar(QStringLiteral("acGrabarST"), QStringLiteral("Grabar"),
                               QStringLiteral("Grabar Stored Procedure"));
    pCrearReversiones(QStringLiteral("acSTInicial"), QStringLiteral("Reveritr"), QStringLiteral("Revertir al Inicial"),
                      QStringLiteral("Revertir al Actual"));

    lblImportante = new QLabel(QStringLiteral("IMPORTANTE:\r\nNo debes colocar SET DELIMITER  dentro de la "
                                              "instrucción SQL, \r\nGenera Error."),
                               this);
    lblImportante->setObjectName(QStringLiteral("lblImportante"));
    QFont negrita = lblImportante->font();
    negrita.setBold(true);
    lblImportante->setFont(negrita);
    // The label is placed right below PanelTop only when the window's layout is a box layout; with
    // any other layout it stays a child of the window with no place in it.
    if (auto *columna = qobject_cast<QBoxLayout *>(layout()))
        columna->insertWidget(columna->indexOf(PanelTop) + 1, lblImportante);

    // The separator keeps the two run actions apart from what pop1 already holds.
    pop1->addSeparator();
    pop1->addAction(acEjecutar);
    pop1->addAction(acEjecutarComoQuery);
}

void TfST::pCargar(const QString &nombre)
{
    db::Query datos(&this->datos().cx);
    datos.setSql(QStringLiteral("show create procedure ") + db::fNombreSQL(nombre));
    dialogs::pAbrirConEspera(datos, dialogs::fTextoEspera());
    pPonerLineas(Td::fExtraerST(datos));
    pTomarInstantaneas();
}

} // namespace routines
