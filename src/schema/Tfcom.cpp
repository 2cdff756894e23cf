/*
 * Wires the single link-styled button to a deletion flow. The flow resolves any pending
 * transaction, asks for two confirmations, then runs fVaciarBase on the connection under a wait
 * dialog while a progress bar follows its callbacks. The bar is shown only while the run lasts,
 * and a message reports the outcome built by fTextoVaciado.
 */
#include "Tfcom.h"

#include "VaciadoBase.h"

#include "forms/TMsgTransaccion.h"
#include "forms/Td.h"

#include "db/ErrorDisplay.h"
#include "dialogs/ModalResult.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/SystemMessage.h"
#include "dialogs/TextoEspera.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace schema {

Tfcom::Tfcom(Td &datos, QWidget *parent) : Tamdi(datos, parent)
{
    setWindowTitle(QStringLiteral("Comandos especiales"));
    btnEliminarInformacion = new QPushButton(QStringLiteral("Eliminar toda la información de la base de datos"), this);
    btnEliminarInformacion->setObjectName(QStringLiteral("btnEliminarInformacion"));
    btnEliminarInformacion->setFlat(true);
    btnEliminarInformacion->setCursor(Qt::PointingHandCursor);
    // Hot-tracking: the caption underlined in blue under the mouse.
    btnEliminarInformacion->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 12px; } QPushButton:hover { color: #1f5fbf; "
                       "text-decoration: underline; }"));
    g1 = new QProgressBar(this);
    g1->setObjectName(QStringLiteral("g1"));
    g1->setVisible(false);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(btnEliminarInformacion);
    columna->addStretch(1);
    columna->addWidget(g1);
    // Exceptions from the whole flow are handed to db::pEjecutarSeguro instead of escaping the
    // click handler.
    connect(btnEliminarInformacion, &QPushButton::clicked, this,
            [this] { db::pEjecutarSeguro([this] { pEliminarInformacion(); }); });
}

void Tfcom::pEliminarInformacion()
{
    // A false answer, such as the user declining to settle an open transaction, ends the flow
    // before any question is asked.
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    if (dialogs::fMsgSistema(QStringLiteral("Confirme que desea ejecutar este comando.  Es muy importante que esté "
                                            "CONSCIENTE de este proceso.  DE NINGUNA MANERA PODRÁ RECUPERAR LA "
                                            "INFORMACIÓN ELIMINADA.  Primero ejecute un BACK UP por favor"),
                             dialogs::mbOkCancel)
        != dialogs::mrOk)
        return;
    if (dialogs::fMsgSistema(QStringLiteral("Por ÚLTIMA VEZ CONFIRME POR FAVOR que desea ELIMINAR toda la información "
                                            "de la base de datos..."),
                             dialogs::mbOkCancel)
        != dialogs::mrOk)
        return;
    // The bar is reset before it is shown, and the guard hides and resets it on every exit from
    // here, including an exception thrown by the run.
    g1->setValue(0);
    g1->setVisible(true);
    const auto ocultar = qScopeGuard([this] {
        g1->setVisible(false);
        g1->setValue(0);
    });
    // The progress lambdas capture a QPointer, so updates still queued after the window is
    // destroyed find a null pointer and do nothing.
    QPointer<QProgressBar> barra = g1;
    const ResultadoVaciado r = dialogs::fEjecutarConEspera(
        datos().cx, dialogs::fTextoEspera(), [barra](db::Connection &c) {
            return fVaciarBase(c, [barra](int hechas, int total) {
                // The gauge lives on the GUI thread, which keeps its event loop during the run.
                QMetaObject::invokeMethod(barra, [barra, hechas, total] {
                    if (barra) {
                        barra->setMaximum(total);
                        barra->setValue(hechas);
                    }
                });
            });
        });
    // The result of the run, whatever it is, is reported in a single OK-only message.
    dialogs::fMsgSistema(fTextoVaciado(r), dialogs::mbOk);
}

} // namespace schema
