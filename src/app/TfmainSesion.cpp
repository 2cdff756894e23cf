// The main window's login and the lists of the server it is connected to.
#include "Tfmain.h"
#include "forms/Tamdi.h"
#include "forms/Td.h"
#include "tMsgPassword.h"

#include "db/DbError.h"
#include "dialogs/SystemMessage.h"
#include "grid/tDBGrid7.h"
#include "sqlgen/TORM.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedWidget>

namespace {

// The hourglass while the block runs; restore() ends it early.
class CursorEspera {
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { restore(); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
    void restore()
    {
        if (FActivo)
            QApplication::restoreOverrideCursor();
        FActivo = false;
    }

private:
    bool FActivo = true;
};

} // namespace

void Tfmain::pConectar()
{
    QStringList lista;
    if (!fIngresoSesion(lista, false, true))
        return;

    Td &datos = d();
    pEnlazarListas();
    CursorEspera cursor;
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
        datos.cx.open();

        datos.qdatabase.open();
        listas->show();
        cursor.restore();
        listas->setCurrentWidget(pag1);
        Panel1->show();
        div1->show();
        datos.qdatabase.close();
        datos.qdatabase.open();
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
        // The reason the server or the client library gave follows the fixed text.
        dialogs::fMsgSistema(QStringLiteral("No se pudo conectar, quizá algunos de los parámetros "
                                            "de ingreso están equivocados ...")
                                 + QStringLiteral("\n\n") + e.message(),
                             dialogs::mbOk);
    }
}

void Tfmain::pCerrarBaseDeDatos()
{
    // The first child window, as many times as there were windows.
    const qsizetype abiertas = fVentanasHijas().size();
    for (qsizetype i = 0; i < abiertas; ++i) {
        const QList<Tamdi *> ventanas = fVentanasHijas();
        if (ventanas.isEmpty())
            break;
        ventanas.first()->close();
    }

    Td &datos = d();
    datos.tablas.close();
    datos.stablasel.clear();
    for (grid::tDBGrid7 *g : {gTablas, gFunc, gEventos})
        g->pQuitarFiltros();
    for (db::Query *q : {&datos.tablas, &datos.proc, &datos.func, &datos.eventos}) {
        q->setFiltered(false);
        q->setFilter(QString());
    }

    listas->setCurrentWidget(pag1);
    GBases->setFocus();
    setWindowTitle(QStringLiteral("Brenlo Mysql - ") + datos.cx.server());
    pHabilitarAccionesPorTag(ac1, QStringLiteral(" 0  1  "), false);
}
