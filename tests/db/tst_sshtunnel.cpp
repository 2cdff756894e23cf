// Connections through an SSH tunnel to the test server, by the private sshd of the test
// set-up: logins by key and by password, host keys known, unknown and changed, "Cancelar"
// and reconnecting through the tunnel.
#include "SecureSetup.h"
#include "TestServer.h"

#include "db/Connection.h"
#include "db/Executor.h"
#include "db/SshHostKeyError.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// How logins() builds the SSH credentials for each row, starting from a login by key.
enum class Login { Key, Password, KeyWrongPhrase, WrongPassword, KeyUserByPassword, Nothing };
// What known_hosts holds before connecting: the test sshd's host key, nothing, or a different key
// for the same host.
enum class KnownHosts { Known, Empty, Changed };

// The fingerprint as ssh-keygen prints it: "SHA256:...".
QString sshKeygenFingerprint(const QString &pubFile)
{
    QProcess p;
    p.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-l"), QStringLiteral("-f"), pubFile});
    p.waitForFinished();
    // The second space-separated field of ssh-keygen -l output is the fingerprint, without the bit
    // count before it or the comment after it.
    return QString::fromUtf8(p.readAllStandardOutput()).section(QLatin1Char(' '), 1, 1);
}

} // namespace

Q_DECLARE_METATYPE(Login)
Q_DECLARE_METATYPE(KnownHosts)

class TstSshTunnel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void logins_data();
    void logins();
    void hostKeys_data();
    void hostKeys();
    void acceptedKeyIsRemembered();
    void tlsThroughTunnel();
    void cancelThroughTunnel();
    void reconnectReopensTunnel();

private:
    // A connection to the test server through the tunnel (by key, host key known).
    void setUp(db::Connection &c, const db::SshTunnelOptions &ssh);
    QString knownHosts(KnownHosts kind);

    // Holds the known_hosts file that knownHosts() writes again for each test.
    QTemporaryDir m_dir;
    // The test sshd's port, users, password, host key, other key and folder, filled in once by
    // initTestCase.
    testsupport::SshServer m_ssh;
};

void TstSshTunnel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_ssh = testsupport::sshServer();
}

QString TstSshTunnel::knownHosts(KnownHosts kind)
{
    const QString path = m_dir.filePath(QStringLiteral("known_hosts"));
    // The old file is removed first, so each test starts from the state it asks for. For Empty the
    // path is left naming no file.
    QFile::remove(path);
    if (kind == KnownHosts::Known)
        testsupport::writeKnownHosts(path, m_ssh.hostKey);
    else if (kind == KnownHosts::Changed)
        testsupport::writeKnownHosts(path, m_ssh.otherKey);
    return path;
}

void TstSshTunnel::setUp(db::Connection &c, const db::SshTunnelOptions &ssh)
{
    const testsupport::ServerParams server = testsupport::serverParams();
    // The server's address as the SSH server sees it.
    c.setServer(QStringLiteral("127.0.0.1"));
    c.setPort(server.port);
    c.setUserName(server.user);
    c.setPassword(server.password);
    c.setSshTunnel(ssh);
}

void TstSshTunnel::logins_data()
{
    QTest::addColumn<Login>("login");
    QTest::addColumn<QString>("refusal");   // empty: it connects

    QTest::newRow("clave con su frase de paso") << Login::Key << "";
    QTest::newRow("contraseña") << Login::Password << "";
    QTest::newRow("frase de paso equivocada") << Login::KeyWrongPhrase << "No se pudo leer la clave privada";
    QTest::newRow("contraseña equivocada") << Login::WrongPassword << "no aceptó al usuario";
    QTest::newRow("cuenta solo de clave, con contraseña") << Login::KeyUserByPassword << "no aceptó al usuario";
    // Then the agent and the default keys are tried, none of which the server knows.
    QTest::newRow("ni clave ni contraseña") << Login::Nothing << "no aceptó al usuario";
}

void TstSshTunnel::logins()
{
    QFETCH(Login, login);
    QFETCH(QString, refusal);

    // Every row starts from a login by key with the host key known; the switch then changes only
    // the credentials.
    db::SshTunnelOptions ssh = testsupport::sshByKey(knownHosts(KnownHosts::Known));
    switch (login) {
    case Login::Key:
        break;
    case Login::Nothing:
        // Key and phrase are cleared but the user of the key login stays, so only the agent and
        // the default keys are left to try.
        ssh.keyFile.clear();
        ssh.passPhrase.clear();
        break;
    case Login::KeyWrongPhrase:
        ssh.passPhrase = QStringLiteral("no-es-la-frase");
        break;
    case Login::Password:
    case Login::WrongPassword:
    case Login::KeyUserByPassword:
        ssh.keyFile.clear();
        ssh.passPhrase.clear();
        // KeyUserByPassword gives the key-only account the right password, which the server still
        // refuses.
        ssh.user = login == Login::KeyUserByPassword ? m_ssh.keyUser : m_ssh.passwordUser;
        ssh.password = login == Login::WrongPassword ? QStringLiteral("no-es-la-contraseña") : m_ssh.password;
        break;
    }
    db::Connection c;
    setUp(c, ssh);
    if (refusal.isEmpty()) {
        DB_CHECK(c.connect());
        DB_CHECK(c.execute(QByteArrayLiteral("DO 1")));
        QVERIFY(c.serverId() > 0);
        return;
    }
    try {
        c.connect();
        QFAIL("se conectó");
    } catch (const db::DbError &e) {
        QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("127.0.0.1:%1").arg(m_ssh.port))
                     || login == Login::KeyWrongPhrase,
                 qPrintable(e.message()));
    }
}

void TstSshTunnel::hostKeys_data()
{
    QTest::addColumn<KnownHosts>("known");
    QTest::addColumn<bool>("acceptShown");      // the fingerprint the refusal showed
    QTest::addColumn<QString>("acceptOther");   // a fingerprint of another key
    QTest::addColumn<int>("refusedAs");         // -1: connects; else SshHostKeyError::Kind

    // refusedAs holds the Kind as an int, so that -1 can stand for "connects".
    const int unknown = int(db::SshHostKeyError::Kind::Unknown);
    const int changed = int(db::SshHostKeyError::Kind::Changed);
    QTest::newRow("conocida") << KnownHosts::Known << false << "" << -1;
    QTest::newRow("desconocida") << KnownHosts::Empty << false << "" << unknown;
    QTest::newRow("desconocida, aceptada") << KnownHosts::Empty << true << "" << -1;
    QTest::newRow("cambiada") << KnownHosts::Changed << false << "" << changed;
    QTest::newRow("cambiada, aceptada") << KnownHosts::Changed << true << "" << -1;
    // A fingerprint of some other key: accepting it does not cover the real key, so the refusal
    // stays Changed.
    QTest::newRow("cambiada, aceptada otra")
        << KnownHosts::Changed << false << "ssh-ed25519 SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        << changed;
}

void TstSshTunnel::hostKeys()
{
    QFETCH(KnownHosts, known);
    QFETCH(bool, acceptShown);
    QFETCH(QString, acceptOther);
    QFETCH(int, refusedAs);

    const QString file = knownHosts(known);
    const QString before = testsupport::readText(file);
    db::SshTunnelOptions ssh = testsupport::sshByKey(file);
    // Rows without acceptOther clear acceptedFingerprint.
    ssh.acceptedFingerprint = acceptOther;
    db::Connection c;
    setUp(c, ssh);
    // Accepting the shown key takes two connects: the first must throw SshHostKeyError, and its
    // fingerprint goes into the options before the retry.
    if (acceptShown) {
        try {
            c.connect();
            QFAIL("se conectó sin aceptar la clave");
        } catch (const db::SshHostKeyError &e) {
            ssh.acceptedFingerprint = e.fingerprint();
        }
        // ssh was changed after setUp, so the options are set on c again.
        c.setSshTunnel(ssh);
    }
    if (refusedAs < 0) {
        DB_CHECK(c.connect());
        DB_CHECK(c.execute(QByteArrayLiteral("DO 1")));
        // Only an unknown key is written to known_hosts; a changed one is trusted for this
        // session alone.
        if (known == KnownHosts::Changed)
            QCOMPARE(testsupport::readText(file), before);
        return;
    }
    try {
        c.connect();
        QFAIL("se conectó");
    } catch (const db::SshHostKeyError &e) {
        QCOMPARE(int(e.kind()), refusedAs);
        QCOMPARE(e.host(), QStringLiteral("127.0.0.1:%1").arg(m_ssh.port));
        // The fingerprint reads "type SHA256:..."; the part after the first space must match what
        // ssh-keygen reports for the sshd's public host key.
        QCOMPARE(e.fingerprint().section(QLatin1Char(' '), 1),
                 sshKeygenFingerprint(m_ssh.dir + QStringLiteral("/host_ed25519.pub")));
        QVERIFY(e.fingerprint().startsWith(QLatin1String("ssh-ed25519 ")));
        QVERIFY2(e.message().contains(e.host()) && e.message().contains(e.fingerprint()),
                 qPrintable(e.message()));
    }
    // A refused key leaves the connection closed and known_hosts exactly as before.
    QVERIFY(!c.isConnected());
    QCOMPARE(testsupport::readText(file), before);
}

void TstSshTunnel::acceptedKeyIsRemembered()
{
    const QString file = knownHosts(KnownHosts::Empty);
    db::SshTunnelOptions ssh = testsupport::sshByKey(file);
    db::Connection c;
    setUp(c, ssh);
    try {
        c.connect();
        QFAIL("se conectó sin aceptar la clave");
    } catch (const db::SshHostKeyError &e) {
        ssh.acceptedFingerprint = e.fingerprint();
    }
    c.setSshTunnel(ssh);
    DB_CHECK(c.connect());
    // Disconnecting first makes the next connect open a new tunnel and check the host key again.
    c.disconnect();
    // The next login, without the accepted fingerprint, finds the key in known_hosts.
    QVERIFY(!testsupport::readText(file).isEmpty());
    ssh.acceptedFingerprint.clear();
    c.setSshTunnel(ssh);
    DB_CHECK(c.connect());
}

void TstSshTunnel::tlsThroughTunnel()
{
    db::Connection c;
    setUp(c, testsupport::sshByKey(knownHosts(KnownHosts::Known)));
    db::TlsOptions tls;
    tls.mode = db::TlsMode::VerifyIdentity;
    tls.caFile = testsupport::tlsFile(QStringLiteral("ca.pem"));
    c.setTls(tls);
    DB_CHECK(c.connect());
    QVERIFY(!c.tlsCipher().isEmpty());
}

void TstSshTunnel::cancelThroughTunnel()
{
    db::Connection c;
    setUp(c, testsupport::sshByKey(knownHosts(KnownHosts::Known)));
    DB_CHECK(c.connect());
    // Returns a time in milliseconds; it must be non-negative and under five seconds, and the
    // session must still work afterwards.
    const qint64 ms = testsupport::msHastaCancelar(c);
    QVERIFY2(ms >= 0 && ms < 5000, qPrintable(QString::number(ms)));
    QVERIFY(c.isConnected());
    DB_CHECK(c.execute(QByteArrayLiteral("DO 1")));
}

void TstSshTunnel::reconnectReopensTunnel()
{
    db::Connection c;
    setUp(c, testsupport::sshByKey(knownHosts(KnownHosts::Known)));
    DB_CHECK(c.connect());
    const quint64 first = c.serverId();
    // Restarting the sshd drops the tunnel the session was running through.
    testsupport::restartSshServer();
    // The session went with the tunnel; the next statement finds it lost.
    try {
        c.execute(QByteArrayLiteral("DO 1"));
        QFAIL("la sesión seguía");
    } catch (const db::DbError &e) {
        QVERIFY2(!c.isConnected(), qPrintable(e.message()));
    }
    DB_CHECK(c.connect());
    // A different server thread id shows that a new session was opened through a reopened tunnel.
    QVERIFY(c.serverId() != first);
    DB_CHECK(c.execute(QByteArrayLiteral("DO 1")));
}

QTEST_GUILESS_MAIN(TstSshTunnel)
#include "tst_sshtunnel.moc"
