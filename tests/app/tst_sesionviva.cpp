// Reloading the lists and opening a database keep the one shared session: what a query
// window holds on it (an open transaction, temporary tables, @variables, its grid) stays.
#include "ListasPrueba.h"

#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"
#include "Hijos.h"

#include <QAction>
#include <QStackedWidget>

using namespace listasprueba;

// Each data row runs against the state left by initTestCase and by the rows before it, and
// confirmarTrasLasListas runs after all of them, so the rows must stay in this order.
class TstSesionViva : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void listasConservanLaSesion_data();
    void listasConservanLaSesion();
    void confirmarTrasLasListas();

private:
    // Runs one statement in the query window as the user does, F9, and waits for its end.
    void ejecutar(const QString &sql);
    // Reads through the connection cx, so @x and the temporary table are visible only if cx is
    // still the session the query window used. It returns an empty string when there are no
    // columns or no rows, so a missing value fails the comparison instead of reading past the
    // result.
    QString valor(const QString &sql);

    std::unique_ptr<Ventana> v;
    editor::TfQuery *consulta = nullptr;
    // Connection id recorded once the session is set up; every later check compares against it to
    // prove no new session was opened.
    quint64 sesion = 0;
    QString otraBase;
};

void TstSesionViva::initTestCase()
{
    v = std::make_unique<Ventana>(QStringLiteral("brenlo_tst_sesionviva"));
    otraBase = v->esquema.name() + QStringLiteral("_otra");
    // Dropped first so a leftover database from an earlier run cannot make CREATE fail.
    DB_CHECK(v->esquema.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + otraBase));
    DB_CHECK(v->esquema.exec(QStringLiteral("CREATE DATABASE ") + otraBase));
    // InnoDB makes the insert below transactional, so it stays invisible to other sessions until a
    // commit.
    DB_CHECK(v->esquema.exec("CREATE TABLE cuentas (id INT PRIMARY KEY) ENGINE=InnoDB"));
    DB_CHECK(v->esquema.exec("CREATE TABLE t_base (id INT PRIMARY KEY)"));
    QVERIFY(v->ingresar());
    QVERIFY(v->elegirBase(v->esquema.name()));
    v->principal->pAbrirBaseDeDatos();
    // Opening a database moves the stacked lists from the database list to pag2, the table list.
    QCOMPARE(hijo<QStackedWidget>(*v->principal, "listas")->currentWidget(), hijo<QWidget>(*v->principal, "pag2"));

    consulta = editor::pAbrirQuery(*v->datos, QString());
    QVERIFY(consulta);
    // Leaves the session with an open transaction holding row 7, a temporary table holding 42, @x
    // = 1 and a grid showing one row: everything each data row checks.
    ejecutar(QStringLiteral("START TRANSACTION"));
    ejecutar(QStringLiteral("INSERT INTO cuentas VALUES (7)"));
    ejecutar(QStringLiteral("CREATE TEMPORARY TABLE temporal (a INT)"));
    ejecutar(QStringLiteral("INSERT INTO temporal VALUES (42)"));
    ejecutar(QStringLiteral("SET @x = 1"));
    ejecutar(QStringLiteral("SELECT * FROM cuentas"));
    QVERIFY(consulta->q.isActive());
    QCOMPARE(consulta->q.recordCount(), 1);
    sesion = v->datos->sesion.connectionId();
    // Zero would mean there is no live connection to compare against.
    QVERIFY(sesion != 0);
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
}

void TstSesionViva::cleanupTestCase()
{
    if (consulta)
        consulta->pMarcarComoGuardado();
    if (v) {
        v->principal->pCerrarTodasLasVentanas();
        DB_CHECK(v->esquema.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + otraBase));
    }
}

void TstSesionViva::ejecutar(const QString &sql)
{
    consulta->m1->setText(sql);
    hijo<QAction>(*consulta, "acAplicarSql")->trigger();
    // Waits up to 60 s for the query to stop loading. A failing QVERIFY here only returns from
    // ejecutar; QTest records the failure and the caller carries on.
    QVERIFY(QTest::qWaitFor([this] { return !consulta->q.isLoading(); }, 60000));
}

QString TstSesionViva::valor(const QString &sql)
{
    db::Query q(&v->datos->cx);
    q.setSql(sql);
    q.open();
    return q.fieldCount() == 0 || q.isEmpty() ? QString() : q.field(0).asString();
}

void TstSesionViva::listasConservanLaSesion_data()
{
    QTest::addColumn<QString>("paso");
    QTest::addColumn<bool>("pendiente");
    // CREATE and RENAME would end the transaction on the server itself: the program asks
    // first, the user confirms it ("Confirmar y seguir"), so they come last.
    QTest::newRow("actualizar tablas") << "actualizar" << true;
    QTest::newRow("abrir otra base") << "otra" << true;
    QTest::newRow("volver a la base") << "volver" << true;
    // From here on, the CREATE has committed the transaction, so row 7 is visible to other
    // sessions; renombrar also expects it committed.
    QTest::newRow("crear tabla") << "crear" << false;
    QTest::newRow("renombrar tabla") << "renombrar" << false;
}

void TstSesionViva::listasConservanLaSesion()
{
    QFETCH(QString, paso);
    QFETCH(bool, pendiente);
    Tfmain &m = *v->principal;
    auto vistos = std::make_shared<QStringList>();
    if (paso == QLatin1String("actualizar")) {
        hijo<QAction>(m, "actualizar_tablas")->trigger();
    } else if (paso == QLatin1String("crear")) {
        // Clicks the transaction warning's confirm button; the dialog must be the first one shown,
        // as checked just below.
        const Paso confirmar = [](QWidget *w) {
            auto *boton = w->findChild<QPushButton *>(QStringLiteral("dtBtnSi"));
            QVERIFY(boton);
            boton->click();
        };
        // Dialogs are answered in the order they appear: first the transaction warning, then the
        // prompt for the name.
        responder(vistos, {confirmar, escribir(QStringLiteral("t_nueva"))});
        hijo<QAction>(m, "nueva_tabla")->trigger();
        QCOMPARE(vistos->value(0), QStringLiteral("TMsgTransaccion"));
        QVERIFY(v->existeTabla(QStringLiteral("t_nueva")));
    } else if (paso == QLatin1String("renombrar")) {
        // The crear row has already committed, so no transaction is open and only the name prompt
        // is answered.
        QVERIFY(v->elegirTabla(QStringLiteral("t_base")));
        responder(vistos, {escribir(QStringLiteral("t_renombrada"))});
        hijo<QAction>(m, "renombrar_tabla")->trigger();
        QVERIFY(v->existeTabla(QStringLiteral("t_renombrada")));
    } else {
        // Goes back to the database list (pag1) before choosing, as a user would; opening must
        // then switch back to pag2.
        hijo<QStackedWidget>(m, "listas")->setCurrentWidget(hijo<QWidget>(m, "pag1"));
        QVERIFY(v->elegirBase(paso == QLatin1String("otra") ? otraBase : v->esquema.name()));
        m.pAbrirBaseDeDatos();
        QCOMPARE(hijo<QStackedWidget>(m, "listas")->currentWidget(), hijo<QWidget>(m, "pag2"));
    }
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));

    // The same session, nothing said about it, the lists and the query's grid still there.
    Td &d = *v->datos;
    QCOMPARE(d.sesion.connectionId(), sesion);
    QVERIFY(d.tablas.isActive());
    QVERIFY(consulta->q.isActive());
    QCOMPARE(consulta->q.recordCount(), 1);
    QString x, temporal;
    DB_CHECK(x = valor(QStringLiteral("SELECT @x")));
    // Qualified with the test schema because in the "otra" row the default database is otraBase,
    // while the temporary table was created in the test schema.
    DB_CHECK(temporal = valor(QStringLiteral("SELECT a FROM ") + v->esquema.name() + QStringLiteral(".temporal")));
    QCOMPARE(x, QStringLiteral("1"));
    QCOMPARE(temporal, QStringLiteral("42"));
    const QString esperada = paso == QLatin1String("otra") ? otraBase : v->esquema.name();
    QString actual;
    DB_CHECK(actual = valor(QStringLiteral("SELECT DATABASE()")));
    QCOMPARE(actual, esperada);
    // The server's current database and the one the connection records must agree.
    QCOMPARE(d.cx.database(), esperada);
    // Until a statement that commits on its own, the row is still only the session's.
    QCOMPARE(v->filas(QStringLiteral("SELECT 1 FROM cuentas")), pendiente ? 0 : 1);
}

void TstSesionViva::confirmarTrasLasListas()
{
    // Runs after every data row: a new transaction adds row 8, then the lists are refreshed and
    // the database reopened.
    ejecutar(QStringLiteral("START TRANSACTION"));
    ejecutar(QStringLiteral("INSERT INTO cuentas VALUES (8)"));
    hijo<QAction>(*v->principal, "actualizar_tablas")->trigger();
    hijo<QStackedWidget>(*v->principal, "listas")->setCurrentWidget(hijo<QWidget>(*v->principal, "pag1"));
    QVERIFY(v->elegirBase(v->esquema.name()));
    v->principal->pAbrirBaseDeDatos();
    QCOMPARE(v->datos->sesion.connectionId(), sesion);
    // Row 8 is still uncommitted, so it is not yet visible from outside the session.
    QCOMPARE(v->filas(QStringLiteral("SELECT 1 FROM cuentas WHERE id = 8")), 0);
    ejecutar(QStringLiteral("COMMIT"));
    // Two rows: 7, committed by the crear row, and 8, committed here.
    QCOMPARE(v->filas(QStringLiteral("SELECT 1 FROM cuentas")), 2);
}

QTEST_MAIN(TstSesionViva)
#include "tst_sesionviva.moc"
