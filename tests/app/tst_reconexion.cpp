// The session recovers after the server dropped it: the "Reconectar" command and any list
// reload connect again, with the default database, and reload the lists, telling once.
#include "ListasPrueba.h"
#include "Hijos.h"

#include <QAction>
#include <QStackedWidget>

using namespace listasprueba;

namespace {

// The single message every reconnecting command must show; it is compared whole against what the
// box showed, while reconectarConSesionViva expects a different text.
const QString kAviso = QStringLiteral("Se perdió la conexión con el servidor; se volvió a conectar.");

} // namespace

// Test functions run in declaration order on one shared Ventana: initTestCase logs in and opens
// the schema, each reconectaTrasKill row kills the live session and triggers one command, and
// reconectarConSesionViva runs last, on the session the final row left.
class TstReconexion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reconectaTrasKill_data();
    void reconectaTrasKill();
    void reconectarConSesionViva();

private:
    QAction *accion(const QString &nombre) const
    {
        // Looks the action up by object name under the main window; callers dereference the result
        // directly, so a missing name would crash the test instead of failing it.
        return v->principal->findChild<QAction *>(nombre);
    }
    // Ends the program's session from the scratch connection, as another client would.
    void matarSesion();

    // Created once in initTestCase and kept for every test function; its esquema connection is
    // separate from the program's session, which is why it can issue the KILL.
    std::unique_ptr<Ventana> v;
};

void TstReconexion::initTestCase()
{
    v = std::make_unique<Ventana>(QStringLiteral("brenlo_tst_reconexion"));
    // One table and one procedure give the reloaded lists a known content, checked after each
    // reconnection.
    DB_CHECK(v->esquema.exec("CREATE TABLE clientes (id INT PRIMARY KEY)"));
    DB_CHECK(v->esquema.exec("CREATE PROCEDURE p_uno() SELECT 1"));
    QVERIFY(v->ingresar());
    QVERIFY(accion(QStringLiteral("acReconectar"))->isEnabled());
    // The lists switching to pag2 proves the database was opened before any session is killed.
    QVERIFY(v->elegirBase(v->esquema.name()));
    v->principal->pAbrirBaseDeDatos();
    QCOMPARE(hijo<QStackedWidget>(*v->principal, "listas")->currentWidget(), hijo<QWidget>(*v->principal, "pag2"));
}

void TstReconexion::matarSesion()
{
    // A zero id would mean there is no session to kill, so the KILL below would not test anything.
    const quint64 id = v->datos->sesion.connectionId();
    QVERIFY(id != 0);
    // The server closes the program's session; the program only notices when one of its commands
    // next uses it.
    DB_CHECK(v->esquema.exec(QStringLiteral("KILL %1").arg(id)));
}

void TstReconexion::reconectaTrasKill_data()
{
    // Five commands, each named by its action's object name, must all take the same recovery path.
    QTest::addColumn<QString>("comando");
    QTest::newRow("Reconectar") << "acReconectar";
    QTest::newRow("recargar procedimientos") << "acRefrescarST";
    QTest::newRow("recargar triggers") << "acRefrescarTG";
    QTest::newRow("actualizar bases") << "acActualizarBases";
    QTest::newRow("actualizar tablas") << "actualizar_tablas";
}

void TstReconexion::reconectaTrasKill()
{
    QFETCH(QString, comando);
    Td &d = *v->datos;
    const quint64 antes = d.sesion.connectionId();
    matarSesion();
    // Clears errors left by earlier rows so only this command's errors count.
    v->errores.clear();

    auto vistos = std::make_shared<QStringList>();
    // Registered before the trigger because the box is modal: it presses OK and records the text
    // into vistos.
    responder(vistos, {pulsar(QMessageBox::Ok)});
    accion(comando)->trigger();

    // One message, no error, and a new session on the same default database.
    QCOMPARE(*vistos, QStringList{kAviso});
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
    QVERIFY(d.cx.isConnected());
    // A different id proves a new session was made rather than the old one kept.
    QVERIFY(d.sesion.connectionId() != antes);
    // Checked twice, on the connection's setting and by asking the server, so the default database
    // is known to be applied to the new session.
    QCOMPARE(d.cx.database(), v->esquema.name());
    db::Query actual(&d.cx);
    DB_CHECK({
        actual.setSql(QStringLiteral("SELECT DATABASE() AS db"));
        actual.open();
    });
    QCOMPARE(actual.fieldByName(QStringLiteral("db")).asString(), v->esquema.name());

    // The lists the lost session closed are back.
    for (db::Query *q : {&d.qdatabase, &d.tablas, &d.proc, &d.trig})
        QVERIFY(q->isActive());
    QCOMPARE(Ventana::valores(d.tablas, QStringLiteral("TABLE_NAME")), QStringList{"clientes"});
    QCOMPARE(Ventana::valores(d.proc, QStringLiteral("ROUTINE_NAME")), QStringList{"p_uno"});
    QVERIFY(accion(QStringLiteral("acReconectar"))->isEnabled());
}

void TstReconexion::reconectarConSesionViva()
{
    // The last row left a live session, so the command only reports it and must keep the same id.
    const quint64 antes = v->datos->sesion.connectionId();
    auto vistos = std::make_shared<QStringList>();
    responder(vistos, {pulsar(QMessageBox::Ok)});
    accion(QStringLiteral("acReconectar"))->trigger();
    QCOMPARE(*vistos, QStringList{QStringLiteral("La conexión con el servidor está activa")});
    QCOMPARE(v->datos->sesion.connectionId(), antes);
}

QTEST_MAIN(TstReconexion)
#include "tst_reconexion.moc"
