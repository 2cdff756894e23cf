// The main window's login and the lists of the server it is connected to.
#include "Tfmain.h"
#include "Tamdi.h"
#include "Td.h"
#include "tMsgPassword.h"

#include "db/DbError.h"
#include "dialogs/SystemMessage.h"
#include "sqlgen/TORM.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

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

void Tfmain::pCrearPanelListas()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumWidth(200);
    Panel1->resize(360, Panel1->height());

    listas = new QStackedWidget(Panel1);
    listas->setObjectName(QStringLiteral("listas"));

    pag1 = new QWidget;
    pag1->setObjectName(QStringLiteral("pag1"));
    GBases = new QListWidget(pag1);
    GBases->setObjectName(QStringLiteral("GBases"));
    GBases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *bases = new QVBoxLayout(pag1);
    bases->setContentsMargins(0, 0, 0, 0);
    bases->addWidget(GBases);

    pag2 = new QWidget;
    pag2->setObjectName(QStringLiteral("pag2"));

    listas->addWidget(pag1);
    listas->addWidget(pag2);

    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listas);

    Panel1->setVisible(false);
}

// The databases list follows the shared result set of the server's databases. It is told
// through the result set's data source, also while the data module is being destroyed at
// the end of the run, so it reads the set through the source rather than through d().
void Tfmain::pLlenarBases()
{
    GBases->clear();
    auto *fuente = qobject_cast<db::DataSource *>(sender());
    const db::Query *bases = fuente ? fuente->dataSet() : nullptr;
    if (!bases || !bases->isActive())
        return;
    const db::Field *campo = bases->findField(QStringLiteral("Database"));
    if (!campo)
        return;
    for (int fila = 0; fila < bases->rowCount(); ++fila)
        GBases->addItem(campo->textOf(bases->cellAt(fila, campo->index())));
    if (GBases->count() > 0 && bases->currentRow() >= 0)
        GBases->setCurrentRow(bases->currentRow());
}

void Tfmain::pConectar()
{
    QStringList lista;
    if (!fIngresoSesion(lista, false, true))
        return;

    Td &datos = d();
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

        connect(&datos.dsqdatabase, &db::DataSource::dataSetChanged, this, &Tfmain::pLlenarBases,
                Qt::UniqueConnection);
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
    for (db::Query *q : {&datos.tablas, &datos.proc, &datos.func, &datos.eventos}) {
        q->setFiltered(false);
        q->setFilter(QString());
    }

    listas->setCurrentWidget(pag1);
    GBases->setFocus();
    setWindowTitle(QStringLiteral("Brenlo Mysql - ") + datos.cx.server());
    pHabilitarAccionesPorTag(ac1, QStringLiteral(" 0  1  "), false);
}
