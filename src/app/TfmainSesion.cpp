// The main window's login and the lists of the server it is connected to.
#include "Tfmain.h"
#include "forms/Tamdi.h"
#include "forms/Td.h"
#include "ConnectionStatusLabel.h"
#include "LoginSecurity.h"
#include "editor/CierreVentanas.h"
#include "SessionStore.h"
#include "SshHostKeyPrompt.h"
#include "tMsgPassword.h"

#include "db/DbError.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/SystemMessage.h"
#include "dialogs/WaitCursor.h"
#include "grid/tDBGrid7.h"
#include "sqlgen/TORM.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedWidget>


void Tfmain::pConectar()
{
    // What was saved before the dialog saves this login: a password that fails to connect
    // must not replace the one saved for the same login.
    const QString guardadas = SessionStore::savedSessions();
    QStringList lista;
    if (!fIngresoSesion(lista, false, true))
        return;

    Td &datos = d();
    pEnlazarListas();
    dialogs::CursorDeEspera cursor;
    try {
        const QString servidor = fValorLista(lista, QStringLiteral("SERVIDOR"));
        const QString usuario = fValorLista(lista, QStringLiteral("USUARIO"));
        const QString textoPuerto = fValorLista(lista, QStringLiteral("PUERTO"));
        bool esNumero = false;
        const uint puerto = textoPuerto.toUInt(&esNumero, 10);

        datos.cx.disconnect();
        datos.cx.setServer(servidor);
        datos.cx.setDatabase(QString());
        if (!esNumero)
            throw db::DbError(QStringLiteral("\"%1\" no es un número de puerto").arg(textoPuerto));
        datos.cx.setPort(puerto);
        datos.cx.setUserName(usuario);
        datos.cx.setPassword(fValorLista(lista, QStringLiteral("PASSWORD")));
        const LoginSecurity seguridad = LoginSecurity::fromResult(lista);
        datos.cx.setTls(seguridad.tlsOptions());
        datos.cx.setSshTunnel(seguridad.sshOptions());
        // Connecting and the databases list run off the GUI thread, behind the wait form.
        pAbrirConClaveSsh(datos.cx, [&datos] {
            dialogs::pAbrirConEspera({&datos.qdatabase}, QStringLiteral("Espere por favor"),
                                     [&datos](db::Connection &) { datos.sesion.open(); });
        });
        ConnectionStatusLabel::pMostrar(this, datos.cx);
        listas->show();
        cursor.restore();
        listas->setCurrentWidget(pag1);
        Panel1->show();
        div1->show();
        datos.catalogo.pCargar(ListaObjetos::Bases);
        GBases->setFocus();

        txtserver->setText(QStringLiteral("SERVER: ") + servidor);
        txtport->setText(QStringLiteral("PORT: ") + QString::number(puerto));
        txtuser->setText(QStringLiteral("USER: ") + usuario);
        txtdatabase->clear();
        setWindowTitle(QStringLiteral("Brenlo Mysql - ") + servidor);

        pHabilitarAccionesPorTag(ac1, QStringLiteral(" 99  98 "), true);

        oORM = std::make_unique<sqlgen::TORM>(&datos.cx);
    } catch (const db::DbError &e) {
        cursor.restore();
        if (!datos.cx.isConnected())
            pConservarPasswordGuardado(guardadas);
        // The reason the server or the client library gave follows the fixed text.
        dialogs::fMsgSistema(QStringLiteral("No se pudo conectar, quizá algunos de los parámetros "
                                            "de ingreso están equivocados ...")
                                 + QStringLiteral("\n\n") + e.message(),
                             dialogs::mbOk);
    }
}

void Tfmain::pCerrarBaseDeDatos()
{
    // Before a login, or with the databases page shown, there is no database to close: the
    // commands stay as they are (switching them would leave "Conectar" off for good).
    const bool habiaBase = listas->currentWidget() == pag2;

    // A window the user chose to keep (CANCELAR) keeps the database open too.
    if (!editor::fCerrarVentanas(fVentanasHijas(), this))
        return;

    Td &datos = d();
    datos.tablas.close();
    datos.stablasel.clear();
    datos.catalogo.pCerrarBase();
    for (grid::tDBGrid7 *g : {gTablas, gFunc, gEventos})
        g->pQuitarFiltros();
    for (db::Query *q : {&datos.tablas, &datos.proc, &datos.func, &datos.eventos}) {
        q->setFiltered(false);
        q->setFilter(QString());
    }

    listas->setCurrentWidget(pag1);
    GBases->setFocus();
    setWindowTitle(QStringLiteral("Brenlo Mysql - ") + datos.cx.server());
    if (habiaBase) {
        txtdatabase->clear();
        pHabilitarAccionesPorTag(ac1, QStringLiteral(" 0  1  "), false);
    }
}

void Tfmain::pReconectar()
{
    dialogs::CursorDeEspera cursor;
    if (fRecuperarConexion())
        return;
    cursor.restore();
    if (d().cx.isConnected())
        dialogs::fMsgSistema(QStringLiteral("La conexión con el servidor está activa"), dialogs::mbOk);
}

void Tfmain::pRefrescar(const std::function<void()> &carga)
{
    try {
        carga();
        return;
    } catch (const db::DbError &) {
        // A statement the server refused leaves the session as it was; only a lost session
        // (the connection has closed itself) is recovered here.
        if (d().cx.isConnected())
            throw;
    }
    fRecuperarConexion();
    carga();
}

bool Tfmain::fRecuperarConexion()
{
    // The check, and a reconnect to a server that may be slow to answer, run off the GUI thread.
    if (!dialogs::fEjecutarConEspera(d().cx, QStringLiteral("Espere por favor"),
                                     [](db::Connection &) { return d().pReconectar(); }))
        return false;
    ConnectionStatusLabel::pMostrar(this, d().cx);
    pRestaurarListas();
    dialogs::fMsgSistema(QStringLiteral("Se perdió la conexión con el servidor; se volvió a conectar."),
                         dialogs::mbOk);
    return true;
}

void Tfmain::pRestaurarListas()
{
    if (!Panel1->isVisibleTo(this))
        return;
    // The lost session closed every result set bound to it.
    d().catalogo.pRestaurar(listas->currentWidget() == pag2);
}
