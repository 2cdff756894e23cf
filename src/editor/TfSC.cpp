#include "TfSC.h"

#include "SqlEditor.h"

#include "dialogs/ModalResult.h"
#include "dialogs/SystemMessage.h"

#include <QAction>
#include <QGroupBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>


namespace editor {

TfSC::TfSC(Td &datos, QWidget *parent) : TaMdiEdicion(datos, parent)
{
    FormCreate();
}

TfSC::~TfSC() = default;

void TfSC::FormCreate()
{
    setWindowTitle(QStringLiteral("Scripts SQL"));
    RadioGroupLocal->setVisible(false);
    pSeguirCambiosDeObjetos();

    acEjecutarScript = fAccion(QStringLiteral("acEjecutarScript"), QString(), QStringLiteral("EJECUTAR SCRIPT"),
                               QKeySequence(Qt::Key_F9));
    acEjecutarScript->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    pInsertarTrasReemplazar(acEjecutarScript);
    connect(acEjecutarScript, &QAction::triggered, this, &TfSC::acEjecutarScriptExecute);
}

void TfSC::acEjecutarScriptExecute()
{
    // The run is asked for: the list of what to type next has nothing left to offer.
    pCerrarCompletado();
    if (dialogs::fMsgSistema(QStringLiteral("Confirme que desea ejecutar el SCRIPT, no hay retorno ..."),
                             dialogs::mbOkCancel)
        != dialogs::mrOk)
        return;
    pEjecutarScript();
}

void TfSC::pEjecutarScript()
{
    // The script window keeps even a failing script in its history.
    fEjecutarComoScript(true);
}

TfSC *pAbrirScript(Td &datos, const QString &text)
{
    auto *ventana = new TfSC(datos);
    ventana->m1->setText(text);
    ventana->pMarcarComoGuardado();
    ventana->show();
    return ventana;
}

} // namespace editor
