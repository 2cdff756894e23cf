// The session reconnects as it was opened: over TLS after the server killed it, and through
// the SSH tunnel after the tunnel's sshd restarted (the tunnel is opened again first).
#include "forms/Session.h"

#include "SecureSetup.h"
#include "TestServer.h"

#include <QTemporaryDir>
#include <QTest>

class TstSessionSegura : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reconecta_data();
    void reconecta();

private:
    QTemporaryDir carpeta;
    // A separate connection to the shared test server, used to kill the session under test by its
    // id.
    db::Connection admin;
};

void TstSessionSegura::initTestCase()
{
    QVERIFY(carpeta.isValid());
    DB_CHECK(testsupport::connectTo(admin));
    // The tunnel checks the sshd's host key against this file.
    testsupport::writeKnownHosts(carpeta.filePath(QStringLiteral("known_hosts")),
                                 testsupport::sshServer().hostKey);
}

void TstSessionSegura::reconecta_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("tunel");
    QTest::addColumn<bool>("reiniciarSshd");   // otherwise the server kills the session

    // TLS alone, the tunnel alone, and both together; the server kills the session, or the sshd
    // behind the tunnel restarts.
    QTest::newRow("TLS, sesión eliminada") << true << false << false;
    QTest::newRow("túnel, sesión eliminada") << false << true << false;
    QTest::newRow("túnel, sshd reiniciado") << false << true << true;
    QTest::newRow("túnel y TLS, sshd reiniciado") << true << true << true;
}

void TstSessionSegura::reconecta()
{
    QFETCH(bool, tls);
    QFETCH(bool, tunel);
    QFETCH(bool, reiniciarSshd);

    const testsupport::ServerParams p = testsupport::serverParams();
    Session s;
    db::Connection &cx = s.connection();
    cx.setServer(QStringLiteral("127.0.0.1"));
    cx.setPort(p.port);
    cx.setUserName(p.user);
    cx.setPassword(p.password);
    cx.setDatabase(QStringLiteral("mysql"));
    if (tls) {
        db::TlsOptions o;
        // VerifyIdentity checks the server's certificate against the test CA file.
        o.mode = db::TlsMode::VerifyIdentity;
        o.caFile = testsupport::tlsFile(QStringLiteral("ca.pem"));
        cx.setTls(o);
    }
    if (tunel)
        cx.setSshTunnel(testsupport::sshByKey(carpeta.filePath(QStringLiteral("known_hosts"))));
    DB_CHECK(s.open());
    // Server-side id of the first session; the KILL uses it, and the new session's id must differ
    // from it.
    const quint64 antes = s.connectionId();

    if (reiniciarSshd)
        testsupport::restartSshServer();
    else
        DB_CHECK(admin.execute(QStringLiteral("KILL %1").arg(antes)));
    // A short pause so the kill or the sshd restart takes effect before reconnect.
    QTest::qWait(100);

    bool reconectada = false;
    DB_CHECK(reconectada = s.reconnect());
    QVERIFY(reconectada);
    QVERIFY(s.connectionId() != antes);
    // A cipher is reported exactly when TLS was set, so the new session keeps the first one's
    // security settings.
    QCOMPARE(!cx.tlsCipher().isEmpty(), tls);
    // A statement runs on the new connection, and the session is still on mysql.
    DB_CHECK(cx.execute(QByteArrayLiteral("DO 1")));
    QCOMPARE(s.database(), QStringLiteral("mysql"));
}

QTEST_GUILESS_MAIN(TstSessionSegura)
#include "tst_sessionsegura.moc"
