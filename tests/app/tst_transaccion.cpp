// An open transaction is shown and never ended behind the user's back: a query window opens
// one; the status line names that window; a column move in a table window, a procedure save
// and "Cerrar BD" each ask first. "Cancelar" leaves the transaction pending (another session
// still does not see its row) and the action undone; "Confirmar y seguir" commits it once,
// "Deshacer y seguir" rolls it back, and the action then goes on.
#include "ListasPrueba.h"

#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"
#include "forms/TransactionWatch.h"
#include "routines/TfST.h"
#include "schema/Tftabla.h"
#include "Hijos.h"

#include <QLabel>
#include <QStackedWidget>

using namespace listasprueba;

namespace {

// The three actions that may end an open transaction; each row of preguntaAntesDeTerminarla_data
// pairs one of them with a Respuesta.
enum class Accion { MoverColumna, GrabarProcedimiento, CerrarBD };
// The answer given to the transaction question. Cancelar keeps the transaction pending and the
// action undone; the other two end the transaction and let the action go on.
enum class Respuesta { Cancelar, Confirmar, Deshacer };

// The transaction question's button for an answer.
Paso responderTransaccion(Respuesta respuesta)
{
    // The returned step receives the modal dialog, maps the answer to its button's object name and
    // clicks that button. Any answer other than Confirmar or Deshacer falls through both
    // comparisons to "dtBtnCancel".
    return [respuesta](QWidget *w) {
        const char *nombre = respuesta == Respuesta::Confirmar ? "dtBtnSi"
                             : respuesta == Respuesta::Deshacer ? "dtBtnNo"
                                                                : "dtBtnCancel";
        auto *boton = w->findChild<QPushButton *>(QString::fromLatin1(nombre));
        // Inside the lambda, QVERIFY2 returns only from the lambda. It fails the test with the
        // missing button's object name as the message.
        QVERIFY2(boton, nombre);
        boton->click();
    };
}

} // namespace

// Registering both enums with the meta-type system lets QTest::addColumn and QFETCH carry them in
// data rows.
Q_DECLARE_METATYPE(Accion)
Q_DECLARE_METATYPE(Respuesta)

class TstTransaccion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void estadoVisible();
    void preguntaAntesDeTerminarla_data();
    void preguntaAntesDeTerminarla();
    void comandosConfirmarYDeshacer();

private:
    // A query window runs START TRANSACTION and an INSERT of `valor` into `pendiente`.
    editor::TfQuery *abrirTransaccion(int valor);
    // Rows with `valor` another session sees.
    int visiblesDesdeOtraSesion(int valor);
    QStringList columnas();
    QString cuerpoProcedimiento();
    void cerrarVentanas();

    // Built once in initTestCase and kept for every test. Through it the tests reach the schema,
    // the main window (principal), the session (datos) and the collected errors.
    std::unique_ptr<Ventana> v;
    // responder records the dialogs it answers here. init gives each test a fresh list, so a
    // dialog from an earlier test cannot satisfy the check that exactly one question was asked.
    std::shared_ptr<QStringList> vistos;
};

void TstTransaccion::initTestCase()
{
    // The two InnoDB tables and procedure p1 are what the actions work on. InnoDB is needed so
    // that START TRANSACTION really keeps an uncommitted INSERT from other sessions.
    v = std::make_unique<Ventana>(QStringLiteral("brenlo_tst_transaccion"));
    DB_CHECK({
        v->esquema.exec(QStringLiteral("CREATE TABLE pendiente (id INT PRIMARY KEY) ENGINE=InnoDB"));
        v->esquema.exec(QStringLiteral("CREATE TABLE mover (a INT, b INT, c INT) ENGINE=InnoDB"));
        v->esquema.exec(QStringLiteral("CREATE PROCEDURE p1() SELECT 1"));
    });
    // Every test below needs a logged-in session.
    QVERIFY(v->ingresar());
}

void TstTransaccion::init()
{
    vistos = std::make_shared<QStringList>();
    // Cleared so that each test's final check on errores sees only its own errors.
    v->errores.clear();
    // A test that failed half way may have left one open.
    if (v->datos->cx.inTransaction())
        v->datos->cx.execute(QByteArrayLiteral("ROLLBACK"));
    // Runs after the rollback, so no transaction is pending while the windows are closed.
    cerrarVentanas();
    // A "Cerrar BD" row answered with Confirmar leaves page pag1 showing. Here the schema is
    // chosen and opened again, so every test starts with the database open on pag2.
    if (hijo<QStackedWidget>(*v->principal, "listas")->currentWidget() != hijo<QWidget>(*v->principal, "pag2")) {
        QVERIFY(v->elegirBase(v->esquema.name()));
        v->principal->pAbrirBaseDeDatos();
    }
}

void TstTransaccion::cleanupTestCase()
{
    // A transaction left open by a failed test is rolled back before the windows close, as in
    // init.
    if (v->datos->cx.inTransaction())
        v->datos->cx.execute(QByteArrayLiteral("ROLLBACK"));
    cerrarVentanas();
}

void TstTransaccion::cerrarVentanas()
{
    // Editor windows get their modified flag cleared first, so closing them does not stop on a
    // save question.
    for (Tamdi *w : v->principal->fVentanasHijas()) {
        if (auto *e = qobject_cast<editor::TaMdiEdicion *>(w))
            e->m1->setModified(false);
        w->close();
    }
    // Lets the closes take effect before the next test opens windows.
    QCoreApplication::processEvents();
}

editor::TfQuery *TstTransaccion::abrirTransaccion(int valor)
{
    // The window runs both statements on session datos. Afterwards that session is inside a
    // transaction whose inserted row is not yet committed.
    editor::TfQuery *query = editor::pAbrirQuery(*v->datos,
        QStringLiteral("START TRANSACTION; INSERT INTO pendiente VALUES (%1)").arg(valor));
    query->acAplicarSqlExecute();
    // Its text is nothing to save when the window closes.
    query->m1->setModified(false);
    return query;
}

int TstTransaccion::visiblesDesdeOtraSesion(int valor)
{
    // The number is bound to :v as a string. The count is 0 while the INSERT is pending or rolled
    // back, and 1 once it is committed.
    return v->filas(QStringLiteral("SELECT id FROM pendiente WHERE id = :v"), QString::number(valor));
}

QStringList TstTransaccion::columnas()
{
    // Reads through the schema helper's connection rather than datos->cx.
    db::Query q(&v->esquema.connection());
    // Sorting by ORDINAL_POSITION makes a column move show up as a new order, for example {"a",
    // "b", "c"} becoming {"a", "c", "b"}.
    q.setSql(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                            "AND TABLE_NAME = 'mover' ORDER BY ORDINAL_POSITION"));
    q.open();
    return Ventana::valores(q, QStringLiteral("COLUMN_NAME"));
}

QString TstTransaccion::cuerpoProcedimiento()
{
    db::Query q(&v->esquema.connection());
    q.setSql(QStringLiteral("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                            "WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = 'p1'"));
    q.open();
    // value(0) yields an empty string if no row for p1 comes back.
    return Ventana::valores(q, QStringLiteral("ROUTINE_DEFINITION")).value(0);
}

// The status line says a transaction is open, and which window opened it; the two
// commands are on only meanwhile.
void TstTransaccion::estadoVisible()
{
    Tfmain &m = *v->principal;
    // With no transaction open, the commit command starts disabled.
    QVERIFY(!hijo<QAction>(m, "acConfirmarTransaccion")->isEnabled());
    editor::TfQuery *query = abrirTransaccion(1);
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
    QVERIFY(v->datos->cx.inTransaction());
    // The owner is the query window whose statements opened the transaction; the status label
    // shows that window's title.
    QCOMPARE(v->datos->sesion.transaction().owner(), query);
    QVERIFY(hijo<QLabel>(m, "lblTransaccion"));
    // QTRY because the label may be updated only after pending events run.
    QTRY_VERIFY(hijo<QLabel>(m, "lblTransaccion")->isVisible());
    QCOMPARE(hijo<QLabel>(m, "lblTransaccion")->text(), QStringLiteral("Transacción abierta (%1)").arg(query->windowTitle()));
    QVERIFY(hijo<QAction>(m, "acConfirmarTransaccion")->isEnabled());
    QVERIFY(hijo<QAction>(m, "acDeshacerTransaccion")->isEnabled());
    QVERIFY(hijo<QAction>(*query, "acConfirmarTransaccion")->isEnabled());

    // Ending the transaction by running ROLLBACK as plain SQL, not through a command, must also
    // clear the label and both commands.
    query->m1->setText(QStringLiteral("ROLLBACK"));
    query->acAplicarSqlExecute();
    QVERIFY(!v->datos->cx.inTransaction());
    QTRY_VERIFY(!hijo<QLabel>(m, "lblTransaccion")->isVisible());
    QVERIFY(!hijo<QAction>(m, "acConfirmarTransaccion")->isEnabled());
    QVERIFY(!hijo<QAction>(*query, "acDeshacerTransaccion")->isEnabled());
    // The row was rolled back, so the other session never sees it.
    QCOMPARE(visiblesDesdeOtraSesion(1), 0);
}

void TstTransaccion::preguntaAntesDeTerminarla_data()
{
    QTest::addColumn<Accion>("accion");
    QTest::addColumn<Respuesta>("respuesta");
    QTest::newRow("column move, Cancelar") << Accion::MoverColumna << Respuesta::Cancelar;
    QTest::newRow("column move, Confirmar y seguir") << Accion::MoverColumna << Respuesta::Confirmar;
    QTest::newRow("procedure save, Cancelar") << Accion::GrabarProcedimiento << Respuesta::Cancelar;
    QTest::newRow("procedure save, Deshacer y seguir") << Accion::GrabarProcedimiento << Respuesta::Deshacer;
    QTest::newRow("Cerrar BD, Cancelar") << Accion::CerrarBD << Respuesta::Cancelar;
    QTest::newRow("Cerrar BD, Confirmar y seguir") << Accion::CerrarBD << Respuesta::Confirmar;
}

void TstTransaccion::preguntaAntesDeTerminarla()
{
    QFETCH(Accion, accion);
    QFETCH(Respuesta, respuesta);
    Tfmain &m = *v->principal;
    // Static across data rows, so the six rows insert ids 101 to 106 in turn. A row committed by
    // one case then neither clashes with nor counts toward a later case.
    static int valor = 100;
    ++valor;

    // The window acted on is ready before the transaction opens.
    schema::Tftabla *tabla = nullptr;
    routines::TfST *procedimiento = nullptr;
    // Snapshots used to show that a cancelled action changed nothing.
    const QStringList columnasAntes = columnas();
    const QString cuerpoAntes = cuerpoProcedimiento();
    if (accion == Accion::MoverColumna) {
        // Opens the structure window of table "mover" and finds it among the child windows; tabla
        // stays null, and the test fails, if none is a Tftabla.
        QVERIFY(v->elegirTabla(QStringLiteral("mover")));
        hijo<QAction>(m, "estructura_tabla")->trigger();
        const QList<Tamdi *> hijas = m.fVentanasHijas();
        for (Tamdi *w : hijas) {
            if (auto *t = qobject_cast<schema::Tftabla *>(w))
                tabla = t;
        }
        QVERIFY(tabla);
        // Waits up to 5 seconds for the structure dataset to list all three columns before a row
        // is chosen.
        QTRY_COMPARE_WITH_TIMEOUT(tabla->qestruc.recordCount(), 3, 5000);
        tabla->qestruc.setRecNo(2);   // column b
    } else if (accion == Accion::GrabarProcedimiento) {
        // The window is created directly and loaded with p1. Changing SELECT 1 to SELECT 2 gives
        // the save something to store.
        procedimiento = new routines::TfST(*v->datos);
        procedimiento->show();
        procedimiento->init(QStringLiteral("p1"));
        QVERIFY(procedimiento->m1->text().contains(QStringLiteral("SELECT 1")));
        procedimiento->m1->setText(procedimiento->m1->text().replace(QStringLiteral("SELECT 1"),
                                                                     QStringLiteral("SELECT 2")));
    }

    abrirTransaccion(valor);
    QVERIFY(v->datos->cx.inTransaction());
    // While the transaction is pending, the other session does not yet see the row.
    QCOMPARE(visiblesDesdeOtraSesion(valor), 0);

    // The answer is queued before the action because the question is modal and blocks the action
    // until a button is pressed.
    responder(vistos, {responderTransaccion(respuesta)});
    switch (accion) {
    case Accion::MoverColumna:
        // Moves column b one place down, so the order a, b, c becomes a, c, b.
        tabla->pBajar();
        break;
    case Accion::GrabarProcedimiento:
        procedimiento->pGrabar();
        break;
    case Accion::CerrarBD:
        // acSalirBaseDeDatos is the "Cerrar BD" command.
        hijo<QAction>(m, "acSalirBaseDeDatos")->trigger();
        break;
    }
    // Exactly one question was asked, and it was the transaction question.
    QCOMPARE(*vistos, QStringList{QStringLiteral("TMsgTransaccion")});

    const bool siguio = respuesta != Respuesta::Cancelar;
    // Cancelar leaves the transaction open; Confirmar and Deshacer both end it.
    QCOMPARE(v->datos->cx.inTransaction(), !siguio);
    // Committed once, or still pending, or rolled back: what another session sees says which.
    QCOMPARE(visiblesDesdeOtraSesion(valor), respuesta == Respuesta::Confirmar ? 1 : 0);
    switch (accion) {
    case Accion::MoverColumna:
        QCOMPARE(columnas(), siguio ? QStringList({"a", "c", "b"}) : columnasAntes);
        if (siguio)
            v->esquema.exec(QStringLiteral("ALTER TABLE mover MODIFY c INT AFTER b"));
        break;
    case Accion::GrabarProcedimiento:
        QCOMPARE(cuerpoProcedimiento(), siguio ? QStringLiteral("SELECT 2") : cuerpoAntes);
        if (siguio)
            DB_CHECK(v->esquema.exec(QStringLiteral("CREATE OR REPLACE PROCEDURE p1() SELECT 1")));
        break;
    case Accion::CerrarBD:
        // Closing the database brings back pag1; a cancelled close stays on pag2.
        QCOMPARE(hijo<QStackedWidget>(m, "listas")->currentWidget(), siguio ? hijo<QWidget>(m, "pag1") : hijo<QWidget>(m, "pag2"));
        break;
    }
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
}

// "Confirmar" and "Deshacer" on the ribbon and on the query window's toolbar.
void TstTransaccion::comandosConfirmarYDeshacer()
{
    Tfmain &m = *v->principal;
    // Ids 201 and 202 lie outside the 101–106 range used by preguntaAntesDeTerminarla.
    editor::TfQuery *query = abrirTransaccion(201);
    QTRY_VERIFY(hijo<QAction>(m, "acConfirmarTransaccion")->isEnabled());
    // Commits from the ribbon; the row becomes visible to the other session.
    hijo<QAction>(m, "acConfirmarTransaccion")->trigger();
    QVERIFY(!v->datos->cx.inTransaction());
    QCOMPARE(visiblesDesdeOtraSesion(201), 1);
    QTRY_VERIFY(!hijo<QAction>(m, "acConfirmarTransaccion")->isEnabled());

    // Opens a second transaction from the same window, this time to be rolled back from the
    // window's own toolbar.
    query->m1->setText(QStringLiteral("START TRANSACTION; INSERT INTO pendiente VALUES (202)"));
    query->acAplicarSqlExecute();
    QTRY_VERIFY(hijo<QAction>(*query, "acDeshacerTransaccion")->isEnabled());
    // Rolling back from the query window's toolbar, rather than the ribbon, must end the
    // transaction just the same.
    hijo<QAction>(*query, "acDeshacerTransaccion")->trigger();
    QVERIFY(!v->datos->cx.inTransaction());
    QCOMPARE(visiblesDesdeOtraSesion(202), 0);
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
}

QTEST_MAIN(TstTransaccion)
#include "tst_transaccion.moc"
