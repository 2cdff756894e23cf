// What the session tells of itself: whether it holds an open transaction after each
// statement, and a connect that the job's "Cancelar" gives up at once, also in the middle
// of a handshake with a server that accepted the connection and never answers.
#include "SilentListener.h"
#include "TestServer.h"

#include "db/Connection.h"
#include "db/Executor.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>

class TstConexion : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void transaccionAbierta_data();
    void transaccionAbierta();
    void avisaCadaCambio();
    void cancelarDuranteElSaludo();
    void errorEnCastellano();

private:
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_conexion")};
    db::Connection m_cx;
};

void TstConexion::init()
{
    DB_CHECK(testsupport::connectTo(m_cx, m_schema.name()));
    DB_CHECK(m_cx.execute(QByteArrayLiteral("CREATE TABLE IF NOT EXISTS t (id INT) ENGINE=InnoDB")));
}

void TstConexion::cleanup()
{
    m_cx.disconnect();
}

void TstConexion::transaccionAbierta_data()
{
    QTest::addColumn<QStringList>("sentencias");
    QTest::addColumn<bool>("abierta");
    QTest::newRow("nothing") << QStringList{"SELECT 1"} << false;
    QTest::newRow("START TRANSACTION") << QStringList{"START TRANSACTION"} << true;
    QTest::newRow("BEGIN and an INSERT") << QStringList{"BEGIN", "INSERT INTO t VALUES (1)"} << true;
    QTest::newRow("then COMMIT") << QStringList{"START TRANSACTION", "INSERT INTO t VALUES (1)", "COMMIT"} << false;
    QTest::newRow("then ROLLBACK") << QStringList{"START TRANSACTION", "ROLLBACK"} << false;
    QTest::newRow("autocommit off and an INSERT")
        << QStringList{"SET autocommit = 0", "INSERT INTO t VALUES (1)"} << true;
    QTest::newRow("DDL commits it") << QStringList{"START TRANSACTION", "INSERT INTO t VALUES (1)",
                                                   "CREATE TABLE IF NOT EXISTS u (id INT)"}
                                    << false;
    QTest::newRow("in one text of two statements") << QStringList{"START TRANSACTION; INSERT INTO t VALUES (1)"}
                                                   << true;
    QTest::newRow("a failed statement leaves it open")
        << QStringList{"START TRANSACTION", "INSERT INTO t VALUES (1)", "INSERT INTO no_existe VALUES (1)"} << true;
}

void TstConexion::transaccionAbierta()
{
    QFETCH(QStringList, sentencias);
    QFETCH(bool, abierta);
    m_cx.setMultiStatements(true);
    for (const QString &sql : std::as_const(sentencias)) {
        try {
            m_cx.execute(sql);
        } catch (const db::DbError &e) {
            QVERIFY2(sql.contains(QStringLiteral("no_existe")), qPrintable(e.message()));
        }
    }
    QCOMPARE(m_cx.inTransaction(), abierta);
    // The session ending ends the transaction the program knows of.
    m_cx.disconnect();
    QVERIFY(!m_cx.inTransaction());
}

// The listener hears each change once, from the thread that ran the statement.
void TstConexion::avisaCadaCambio()
{
    std::atomic<int> avisos{0};
    m_cx.setTransactionListener([&avisos] { ++avisos; });
    for (const char *sql : {"START TRANSACTION", "INSERT INTO t VALUES (2)", "COMMIT", "SELECT 1"}) {
        db::Executor job(m_cx, [sql](db::Connection &c) { c.execute(QByteArray(sql)); });
        QVERIFY(job.waitForFinished(10000));
        DB_CHECK(job.takeResult());
    }
    QCOMPARE(avisos.load(), 2);
    m_cx.setTransactionListener({});
}

// "Cancelar" on a connect to a server that never sends its greeting ends it at once, not
// after the connect timeout.
void TstConexion::cancelarDuranteElSaludo()
{
    testsupport::SilentListener oyente;
    QVERIFY(oyente.port() != 0);
    db::Connection cx;
    cx.setServer(QStringLiteral("127.0.0.1"));
    cx.setPort(oyente.port());
    cx.setUserName(QStringLiteral("root"));
    db::Executor job(cx, [](db::Connection &c) { c.connect(); });
    QTest::qWait(400);
    QVERIFY(!job.isFinished());
    QElapsedTimer reloj;
    reloj.start();
    job.cancel();
    QVERIFY(job.waitForFinished(10000));
    QVERIFY2(reloj.elapsed() < 1000, qPrintable(QString::number(reloj.elapsed())));
    try {
        job.takeResult();
        QFAIL("the connect was not cancelled");
    } catch (const db::DbError &e) {
        QCOMPARE(e.errorNumber(), 1317u);
    }
    QVERIFY(!cx.isConnected());
}

// A refused login says what failed in Spanish, before the server's own message.
void TstConexion::errorEnCastellano()
{
    const testsupport::ServerParams p = testsupport::serverParams();
    db::Connection cx;
    cx.setServer(p.host);
    cx.setPort(p.port);
    cx.setUserName(QStringLiteral("usuario_que_no_existe"));
    cx.setPassword(QStringLiteral("x"));
    try {
        cx.connect();
        QFAIL("the login was accepted");
    } catch (const db::DbError &e) {
        QCOMPARE(e.errorNumber(), 1045u);
        QVERIFY2(e.context().contains(QStringLiteral("el servidor rechazó el usuario o el password")),
                 qPrintable(e.context()));
        QVERIFY2(e.message().contains(QStringLiteral("usuario_que_no_existe")), qPrintable(e.message()));
        QVERIFY(e.texto().startsWith(QStringLiteral("Error al iniciar sesión en ")));
    }
}

QTEST_GUILESS_MAIN(TstConexion)
#include "tst_conexion.moc"
