// Connections over TLS against the test server (which has a certificate for 127.0.0.1 and
// localhost from a private CA) and against a server without TLS.
#include "SecureSetup.h"
#include "TestServer.h"

#include "db/Connection.h"
#include "db/Executor.h"

#include <QElapsedTimer>
#include <QTest>

#include <mysql.h>
#include <mysqld_error.h>

Q_DECLARE_METATYPE(db::TlsMode)

namespace {

// The password for the two TLS-only accounts that initTestCase creates.
const QString kPassword = QStringLiteral("Contraseña-de-prueba-1");

// How many logins the server has refused so far: a login refused before it was attempted
// leaves it as it was.
qulonglong deniedLogins(const testsupport::ServerParams &server)
{
    // Uses its own connection with the server's credentials, so counting does not depend on the
    // connection under test.
    db::Connection c;
    c.setServer(server.host);
    c.setPort(server.port);
    c.setUserName(server.user);
    c.setPassword(server.password);
    c.connect();
    qulonglong n = 0;
    db::ExecResult r;
    c.executeWithResult(QByteArrayLiteral("SHOW GLOBAL STATUS LIKE 'Access_denied_errors'"),
                        [&n](st_mysql_res *res) {
                            // Each row overwrites n with column 1, the counter's value; if no row
                            // comes back, n stays 0.
                            while (MYSQL_ROW row = mysql_fetch_row(res))
                                n = QByteArray(row[1]).toULongLong();
                        },
                        r);
    return n;
}

// The host is passed on its own, so a row can reach the same server under another name.
void setUp(db::Connection &c, const testsupport::ServerParams &server, const QString &host,
           const db::TlsOptions &tls)
{
    c.setServer(host);
    c.setPort(server.port);
    c.setUserName(server.user);
    c.setPassword(server.password);
    c.setTls(tls);
}

} // namespace

class TstTls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void modes_data();
    void modes();
    void accounts_data();
    void accounts();
    void cancelOverTls();
    void reconnectKeepsTls();

private:
    // The admin connection that creates and drops the test accounts and kills sessions.
    db::Connection m_admin;
};

void TstTls::initTestCase()
{
    DB_CHECK(testsupport::connectTo(m_admin));
    // Accounts that only log in over TLS, and only with a client certificate from the CA.
    for (const QString &require : {QStringLiteral("SSL"), QStringLiteral("X509")}) {
        // %1 is the lower-case requirement (brenlo_ssl or brenlo_x509), %2 the password, %3 the
        // REQUIRE clause; OR REPLACE clears what an earlier run left behind.
        DB_CHECK(m_admin.execute(QStringLiteral("CREATE OR REPLACE USER 'brenlo_%1'@'%' IDENTIFIED BY '%2' "
                                                "REQUIRE %3")
                                     .arg(require.toLower(), kPassword, require)));
    }
}

void TstTls::cleanupTestCase()
{
    for (const char *user : {"brenlo_ssl", "brenlo_x509"})
        DB_CHECK(m_admin.execute(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(QLatin1String(user))));
}

void TstTls::modes_data()
{
    QTest::addColumn<db::TlsMode>("mode");
    QTest::addColumn<bool>("plainServer");
    QTest::addColumn<QString>("host");       // empty: the test server's own address
    QTest::addColumn<QString>("ca");         // a file of the TLS folder
    QTest::addColumn<bool>("encrypted");     // when it connects
    QTest::addColumn<QString>("refusal");    // empty: it connects

    using M = db::TlsMode;
    const QString sinTls = QStringLiteral("el servidor no admite conexiones cifradas");
    const QString otraCa = QStringLiteral("no está firmado por la CA");
    const QString otroNombre = QStringLiteral("no corresponde al nombre \"127.1\"");
    // "127.1" is 127.0.0.1 written another way: the certificate names only 127.0.0.1 and
    // localhost.
    QTest::newRow("desactivado, servidor con TLS") << M::Disabled << false << "" << "" << false << "";
    QTest::newRow("desactivado, servidor sin TLS") << M::Disabled << true << "" << "" << false << "";
    QTest::newRow("preferido, servidor con TLS") << M::Preferred << false << "" << "" << true << "";
    QTest::newRow("preferido, servidor sin TLS") << M::Preferred << true << "" << "" << false << "";
    QTest::newRow("requerido, servidor con TLS") << M::Required << false << "" << "" << true << "";
    // Required does not fall back to plain text: against the server without TLS it refuses.
    QTest::newRow("requerido, servidor sin TLS") << M::Required << true << "" << "" << false << sinTls;
    QTest::newRow("verificar CA") << M::VerifyCa << false << "" << "ca.pem" << true << "";
    // VerifyCa checks the signature but not the name, so 127.1 still connects.
    QTest::newRow("verificar CA, otro nombre") << M::VerifyCa << false << "127.1" << "ca.pem" << true << "";
    QTest::newRow("verificar CA, otra CA") << M::VerifyCa << false << "" << "other-ca.pem" << false << otraCa;
    QTest::newRow("verificar CA, servidor sin TLS") << M::VerifyCa << true << "" << "ca.pem" << false << sinTls;
    QTest::newRow("verificar identidad") << M::VerifyIdentity << false << "" << "ca.pem" << true << "";
    QTest::newRow("verificar identidad, localhost")
        << M::VerifyIdentity << false << "localhost" << "ca.pem" << true << "";
    QTest::newRow("verificar identidad, otro nombre")
        << M::VerifyIdentity << false << "127.1" << "ca.pem" << false << otroNombre;
    QTest::newRow("verificar identidad, otra CA")
        << M::VerifyIdentity << false << "" << "other-ca.pem" << false << otraCa;
    QTest::newRow("verificar identidad, servidor sin TLS")
        << M::VerifyIdentity << true << "" << "ca.pem" << false << sinTls;
}

void TstTls::modes()
{
    QFETCH(db::TlsMode, mode);
    QFETCH(bool, plainServer);
    QFETCH(QString, host);
    QFETCH(QString, ca);
    QFETCH(bool, encrypted);
    QFETCH(QString, refusal);

    // Rows marked plainServer go to the server without TLS, which has its own parameters.
    const testsupport::ServerParams server = plainServer ? testsupport::plainServerParams()
                                                         : testsupport::serverParams();
    db::TlsOptions tls;
    tls.mode = mode;
    if (!ca.isEmpty())
        tls.caFile = testsupport::tlsFile(ca);
    db::Connection c;
    setUp(c, server, host.isEmpty() ? server.host : host, tls);

    if (refusal.isEmpty()) {
        DB_CHECK(c.connect());
        // Encryption is judged two ways: a cipher is reported, and the protocol version starts
        // with TLSv.
        QCOMPARE(!c.tlsCipher().isEmpty(), encrypted);
        QCOMPARE(c.tlsVersion().startsWith(QLatin1String("TLSv")), encrypted);
        return;
    }
    // A wrong password: had the login been attempted, the server would count it as refused.
    c.setPassword(QStringLiteral("no-es-la-contraseña"));
    // The counter is read just before connect; finding it the same afterwards shows the refusal
    // came before any password was sent.
    const qulonglong before = deniedLogins(server);
    try {
        c.connect();
        QFAIL("se conectó");
    } catch (const db::DbError &e) {
        QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("No se envió la contraseña")), qPrintable(e.message()));
    }
    QVERIFY(!c.isConnected());
    QCOMPARE(deniedLogins(server), before);
}

void TstTls::accounts_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<db::TlsMode>("mode");
    QTest::addColumn<bool>("clientCertificate");
    QTest::addColumn<bool>("connects");

    using M = db::TlsMode;
    // With TLS disabled, the server refuses the REQUIRE SSL account as access denied.
    QTest::newRow("REQUIRE SSL, desactivado") << "brenlo_ssl" << M::Disabled << false << false;
    QTest::newRow("REQUIRE SSL, requerido") << "brenlo_ssl" << M::Required << false << true;
    // Even verified TLS is refused for REQUIRE X509 when no client certificate is sent.
    QTest::newRow("REQUIRE X509, sin certificado") << "brenlo_x509" << M::VerifyIdentity << false << false;
    QTest::newRow("REQUIRE X509, con certificado") << "brenlo_x509" << M::VerifyIdentity << true << true;
    // Preferred still sends the client certificate, which the X509 account needs.
    QTest::newRow("REQUIRE X509, preferido con certificado") << "brenlo_x509" << M::Preferred << true << true;
}

void TstTls::accounts()
{
    QFETCH(QString, user);
    QFETCH(db::TlsMode, mode);
    QFETCH(bool, clientCertificate);
    QFETCH(bool, connects);

    db::TlsOptions tls;
    tls.mode = mode;
    tls.caFile = testsupport::tlsFile(QStringLiteral("ca.pem"));
    if (clientCertificate) {
        tls.certFile = testsupport::tlsFile(QStringLiteral("client.pem"));
        tls.keyFile = testsupport::tlsFile(QStringLiteral("client-key.pem"));
    }
    db::Connection c;
    setUp(c, testsupport::serverParams(), testsupport::serverParams().host, tls);
    c.setUserName(user);
    c.setPassword(kPassword);
    try {
        c.connect();
        QVERIFY2(connects, "se conectó");
        QVERIFY(!c.tlsCipher().isEmpty());
    } catch (const db::DbError &e) {
        QVERIFY2(!connects, qPrintable(e.message()));
        // Refusals from this account come back as the server's access-denied error number.
        QCOMPARE(e.errorNumber(), uint(ER_ACCESS_DENIED_ERROR));
    }
}

void TstTls::cancelOverTls()
{
    // The account takes TLS only, so the KILL's own connection must be encrypted too.
    db::TlsOptions tls;
    tls.mode = db::TlsMode::VerifyIdentity;
    tls.caFile = testsupport::tlsFile(QStringLiteral("ca.pem"));
    db::Connection c;
    setUp(c, testsupport::serverParams(), testsupport::serverParams().host, tls);
    c.setUserName(QStringLiteral("brenlo_ssl"));
    c.setPassword(kPassword);
    DB_CHECK(c.connect());

    // Same as for the tunnel: non-negative, under five seconds, and the session must survive.
    const qint64 ms = testsupport::msHastaCancelar(c);
    QVERIFY2(ms >= 0 && ms < 5000, qPrintable(QString::number(ms)));
    // SLEEP stopped by KILL QUERY returns 1; the session is still there and still encrypted.
    QVERIFY(c.isConnected());
    DB_CHECK(c.execute(QByteArrayLiteral("DO 1")));
    QVERIFY(!c.tlsCipher().isEmpty());
}

void TstTls::reconnectKeepsTls()
{
    // Required with no CA file: encryption without checking the certificate.
    db::TlsOptions tls;
    tls.mode = db::TlsMode::Required;
    db::Connection c;
    setUp(c, testsupport::serverParams(), testsupport::serverParams().host, tls);
    c.setUserName(QStringLiteral("brenlo_ssl"));
    c.setPassword(kPassword);
    DB_CHECK(c.connect());
    const quint64 first = c.serverId();
    // The admin connection kills the whole session, and the short wait gives the server time to
    // close it before the next statement.
    DB_CHECK(m_admin.execute(QStringLiteral("KILL %1").arg(first)));
    QTest::qWait(100);
    try {
        c.execute(QByteArrayLiteral("DO 1"));
        QFAIL("la sesión seguía");
    } catch (const db::DbError &e) {
        QVERIFY2(!c.isConnected(), qPrintable(QStringLiteral("%1 %2").arg(e.errorNumber()).arg(e.message())));
    }
    DB_CHECK(c.connect());
    // A new thread id together with a cipher shows that the reconnect opened a new session and
    // applied the TLS options again.
    QVERIFY(c.serverId() != first);
    QVERIFY(!c.tlsCipher().isEmpty());
}

QTEST_GUILESS_MAIN(TstTls)
#include "tst_tls.moc"
