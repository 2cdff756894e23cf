/*
 * Relabels a yes/no/cancel question box for an open transaction, and commits or rolls back the
 * session's transaction behind the wait form. fResolverTransaccion asks the question only while a
 * transaction is open on a connected session, and returns whether the caller may go on.
 */
#include "TMsgTransaccion.h"

#include "Session.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "dialogs/ModalResult.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

#include <QPushButton>

#include <algorithm>

TMsgTransaccion::TMsgTransaccion(const QString &texto, QWidget *parent) : dialogs::tMsgST(parent)
{
    setObjectName(QStringLiteral("msgTransaccion"));
    setTipoForm(dialogs::dtSi | dialogs::dtNo | dialogs::dtCancelar | dialogs::dtPregunta);
    setTexto(texto);
}

void TMsgTransaccion::setVisible(bool visible)
{
    // The buttons exist once the box has built itself for its first show.
    dialogs::tMsgST::setVisible(visible);
    if (!visible)
        return;
    // A missing button is skipped. The width takes the larger of the current width and the one the
    // text needs, so a button never shrinks.
    const auto rotular = [](QPushButton *boton, const QString &texto) {
        if (!boton)
            return;
        boton->setText(texto);
        // The box's buttons are made for one word: these take the width their text needs.
        boton->setFixedWidth(std::max(boton->width(), boton->sizeHint().width()));
    };
    rotular(dtBtnSi, QStringLiteral("Confirmar y seguir"));
    rotular(dtBtnNo, QStringLiteral("Deshacer y seguir"));
    rotular(dtBtnCancel, QStringLiteral("Cancelar"));
}

namespace forms {

namespace {

void pTerminar(Session &sesion, const QByteArray &sql)
{
    // The statement runs with a TransactionWatch::RunningWindow that names no window, held until
    // the run ends.
    TransactionWatch::RunningWindow nadie(sesion.transaction(), nullptr);
    dialogs::pEjecutarConEspera(sesion.connection(), dialogs::fTextoEspera(),
                                [sql](db::Connection &c) { c.execute(sql); });
}

} // namespace

void pConfirmarTransaccion(Session &sesion)
{
    db::fConContexto(QStringLiteral("al confirmar la transacción"),
                     [&sesion] { pTerminar(sesion, QByteArrayLiteral("COMMIT")); });
}

void pDeshacerTransaccion(Session &sesion)
{
    db::fConContexto(QStringLiteral("al deshacer la transacción"),
                     [&sesion] { pTerminar(sesion, QByteArrayLiteral("ROLLBACK")); });
}

// The watch is refreshed first so the check reads its current state. Yes commits, No rolls back,
// and any other result returns false. A DbError is shown here and also gives false, so the caller
// stops after a failed COMMIT or ROLLBACK.
bool fResolverTransaccion(Session &sesion, QWidget *padre)
{
    TransactionWatch &transaccion = sesion.transaction();
    transaccion.refresh();
    if (!transaccion.isOpen() || !sesion.connection().isConnected())
        return true;
    TMsgTransaccion pregunta(QStringLiteral("Hay una transacción abierta en %1, sin confirmar.\n"
                                            "Lo que va a hacer la terminaría sin preguntar.\n\n"
                                            "¿Desea confirmarla o deshacerla antes de seguir?")
                                 .arg(transaccion.ownerName()),
                             padre);
    try {
        switch (pregunta.exec()) {
        case dialogs::mrYes:
            pConfirmarTransaccion(sesion);
            return true;
        case dialogs::mrNo:
            pDeshacerTransaccion(sesion);
            return true;
        default:
            return false;
        }
    } catch (const db::DbError &error) {
        db::showError(error);
        return false;
    }
}

} // namespace forms
