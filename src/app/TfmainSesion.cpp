// The main window's login and the lists of the server it is connected to.
#include "Tfmain.h"
#include "forms/Tamdi.h"
#include "forms/TMsgTransaccion.h"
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
#include "dialogs/TextoEspera.h"
#include "grid/tDBGrid7.h"
#include "sqlgen/TORM.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>

namespace {

// What a connect given up with the wait form's "Cancelar" fails with.
constexpr unsigned errorConexionCancelada = 1317;   // ER_QUERY_INTERRUPTED

} // namespace

void Tfmain::pConectarSiPuede()
{
    if (ac2conectar->isEnabled())
        ac2conectar->trigger();
}

void Tfmain::pConectar()
{
    // The dialog stays open until a connect succeeded (or the user gave up), with what was
    // typed; the saved logins change only after that.
    QStringList lista;
    if (!fIngresoSesion(lista, false, true, [this](const QStringList &valores) { return fConectarCon(valores); }))
        return;

    Td &datos = this->datos();
    dialogs::CursorDeEspera cursor;
    try {
        const QString servidor = fValorLista(lista, QStringLiteral("SERVIDOR"));
        const QString usuario = fValorLista(lista, QStringLiteral("USUARIO"));
        ConnectionStatusLabel::pMostrar(this, datos.cx);
        pVigilarTransaccion();
        listas->show();
        cursor.restore();
        listas->setCurrentWidget(pag1);
        Panel1->show();
        div1->show();
        datos.catalogo.pCargar(TipoObjeto::BaseDeDatos);
        GBases->setFocus();

        txtserver->setText(QStringLiteral("SERVER: ") + servidor);
        txtport->setText(QStringLiteral("PORT: ") + QString::number(datos.cx.port()));
        txtuser->setText(QStringLiteral("USER: ") + usuario);
        txtdatabase->clear();
        setWindowTitle(QStringLiteral("Brenlo Mysql - ") + servidor);

        pHabilitarAccionesPorTag(ac1, QStringLiteral(" 99  98 "), true);

        oORM = std::make_unique<sqlgen::TORM>(&datos.cx);
    } catch (const db::DbError &e) {
        cursor.restore();
        dialogs::fMsgSistema(QStringLiteral("No se pudo conectar, quizá algunos de los parámetros "
                                            "de ingreso están equivocados ...")
                                 + QStringLiteral("\n\n") + e.texto(),
                             dialogs::mbOk);
    }
}

bool Tfmain::fConectarCon(const QStringList &lista)
{
    Td &datos = this->datos();
    pEnlazarListas();
    try {
        const QString textoPuerto = fValorLista(lista, QStringLiteral("PUERTO"));
        bool esNumero = false;
        const uint puerto = textoPuerto.toUInt(&esNumero, 10);

        datos.sesion.close();
        datos.cx.setServer(fValorLista(lista, QStringLiteral("SERVIDOR")));
        datos.cx.setDatabase(QString());
        if (!esNumero)
            throw db::DbError(QStringLiteral("\"%1\" no es un número de puerto").arg(textoPuerto));
        datos.cx.setPort(puerto);
        datos.cx.setUserName(fValorLista(lista, QStringLiteral("USUARIO")));
        datos.cx.setPassword(fValorLista(lista, QStringLiteral("PASSWORD")));
        const LoginSecurity seguridad = LoginSecurity::fromResult(lista);
        datos.cx.setTls(seguridad.tlsOptions());
        datos.cx.setSshTunnel(seguridad.sshOptions());
        // Connecting and the databases list run off the GUI thread, behind the wait form,
        // whose "Cancelar" gives the connect up at once, handshake included.
        pAbrirConClaveSsh(datos.cx, [&datos] {
            dialogs::pAbrirConEspera({&datos.qdatabase}, QStringLiteral("Conectando con el servidor..."),
                                     [&datos](db::Connection &) { datos.sesion.open(); });
        });
        return true;
    } catch (const db::DbError &e) {
        // Half a login (connected, the list refused) is no login.
        datos.sesion.close();
        // The user's own "Cancelar" needs no message: the dialog is still there.
        if (e.errorNumber() == errorConexionCancelada)
            return false;
        // The reason the server or the client library gave follows the fixed text.
        dialogs::fMsgSistema(QStringLiteral("No se pudo conectar, quizá algunos de los parámetros "
                                            "de ingreso están equivocados ...")
                                 + QStringLiteral("\n\n") + e.texto(),
                             dialogs::mbOk);
        return false;
    }
}

bool Tfmain::fDesconectar()
{
    Td &datos = this->datos();
    if (!forms::fResolverTransaccion(datos.sesion, this))
        return false;
    if (!editor::fCerrarVentanas(fVentanasHijas(), this))
        return false;
    pOlvidarBase();
    oORM.reset();
    // Closes every result set bound to the session, the lists' with them.
    datos.sesion.close();

    Panel1->hide();
    listas->setCurrentWidget(pag1);
    BaseDatos.clear();
    for (QLineEdit *caja : {txtserver, txtport, txtuser, txtdatabase})
        caja->clear();
    ConnectionStatusLabel::pMostrar(this, datos.cx);
    pMostrarTransaccion();
    setWindowTitle(QStringLiteral("Brenlo Mysql"));
    pHabilitarAccionesPorTag(ac1, QStringLiteral(" 1   99 "), true);
    return true;
}

void Tfmain::pOlvidarBase()
{
    Td &datos = this->datos();
    datos.stablasel.clear();
    datos.catalogo.pCerrarBase();
    for (grid::tDBGrid7 *g : {gTablas, gFunc, gEventos})
        g->pQuitarFiltros();
    for (db::Query *q : {&datos.tablas, &datos.proc, &datos.func, &datos.eventos}) {
        q->setFiltered(false);
        q->setFilter(QString());
    }
}

void Tfmain::pVigilarTransaccion()
{
    if (!lblTransaccion) {
        lblTransaccion = new QLabel(this);
        lblTransaccion->setObjectName(QStringLiteral("lblTransaccion"));
        lblTransaccion->setContentsMargins(6, 0, 6, 0);
        QFont negrita = lblTransaccion->font();
        negrita.setBold(true);
        lblTransaccion->setFont(negrita);
        lblTransaccion->setStyleSheet(QStringLiteral("color: #b00000;"));
        statusBar()->addWidget(lblTransaccion);
        connect(&datos().sesion.transaction(), &TransactionWatch::changed, this, &Tfmain::pMostrarTransaccion);
    }
    pMostrarTransaccion();
}

void Tfmain::pMostrarTransaccion()
{
    const TransactionWatch &transaccion = datos().sesion.transaction();
    const bool abierta = transaccion.isOpen();
    if (lblTransaccion) {
        lblTransaccion->setText(transaccion.statusText());
        lblTransaccion->setVisible(abierta);
    }
    acConfirmarTransaccion->setEnabled(abierta);
    acDeshacerTransaccion->setEnabled(abierta);
}

void Tfmain::pCerrarBaseDeDatos()
{
    // Before a login, or with the databases page shown, there is no database to close: the
    // commands stay as they are (switching them would leave "Conectar" off for good).
    const bool habiaBase = listas->currentWidget() == pag2;

    // Closing the database ends what the windows were doing in it: an open transaction too.
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;

    // A window the user chose to keep (CANCELAR) keeps the database open too.
    if (!editor::fCerrarVentanas(fVentanasHijas(), this))
        return;

    Td &datos = this->datos();
    datos.tablas.close();
    pOlvidarBase();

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
    if (datos().cx.isConnected())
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
        if (datos().cx.isConnected())
            throw;
    }
    fRecuperarConexion();
    carga();
}

bool Tfmain::fRecuperarConexion()
{
    // The check, and a reconnect to a server that may be slow to answer, run off the GUI thread.
    if (!dialogs::fEjecutarConEspera(datos().cx, dialogs::fTextoEspera(),
                                     [this](db::Connection &) { return datos().pReconectar(); }))
        return false;
    ConnectionStatusLabel::pMostrar(this, datos().cx);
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
    datos().catalogo.pRestaurar(listas->currentWidget() == pag2);
}
