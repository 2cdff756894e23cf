// The session survives a server restart: a throwaway server of its own, started and
// restarted here with scripts/server.sh (never the shared test server).
#include "forms/Session.h"

#include "db/Query.h"

#include "TestServer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port nothing listens on now: the system's pick for a socket bound to port 0.
unsigned fPuertoLibre()
{
    // Binding to port 0 on loopback makes the system choose a free port, and getsockname reads
    // which one it chose. Returns 0 if creating, binding or reading the socket fails; initTestCase
    // rejects 0.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    unsigned puerto = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &largo) == 0)
        puerto = ntohs(a.sin_port);
    ::close(s);
    return puerto;
}

} // namespace

class TstSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reconectaTrasReiniciarElServidor();
    void sinAbrirNoReconecta();

private:
    bool servidor(const QStringList &argumentos);

    // Data folder of the throwaway server; the script gets its path and leaves the root password
    // in it.
    QTemporaryDir carpeta;
    unsigned puerto = 0;
};

bool TstSession::servidor(const QStringList &argumentos)
{
    // The script's output goes to the test's own output. The call succeeds only if the script
    // finishes within 180 s with a normal exit and code 0.
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(BRENLO_SOURCE_DIR "/scripts/server.sh"), argumentos);
    return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void TstSession::initTestCase()
{
    QVERIFY(carpeta.isValid());
    puerto = fPuertoLibre();
    QVERIFY(puerto != 0);
    QVERIFY(servidor({QStringLiteral("start"), carpeta.path(), QString::number(puerto)}));
}

void TstSession::cleanupTestCase()
{
    // The server is stopped at the end; the result is not checked here.
    servidor({QStringLiteral("stop"), carpeta.path()});
}

void TstSession::reconectaTrasReiniciarElServidor()
{
    QFile clave(carpeta.filePath(QStringLiteral("root.pass")));
    QVERIFY(clave.open(QIODevice::ReadOnly));
    Session s;
    db::Connection &cx = s.connection();
    cx.setServer(QStringLiteral("127.0.0.1"));
    cx.setPort(puerto);
    cx.setUserName(QStringLiteral("root"));
    cx.setPassword(QString::fromUtf8(clave.readAll()).trimmed());
    cx.setDatabase(QStringLiteral("mysql"));
    DB_CHECK(s.open());
    QVERIFY(s.isAlive());
    // Starts true, so the check that follows proves reconnect returned false on a session that is
    // still alive.
    bool reconectada = true;
    DB_CHECK(reconectada = s.reconnect());
    QVERIFY(!reconectada);

    db::Query lista(&cx);
    lista.setSql(QStringLiteral("SELECT 1"));
    DB_CHECK(lista.open());

    QVERIFY(servidor({QStringLiteral("stop"), carpeta.path()}));
    QVERIFY(servidor({QStringLiteral("start"), carpeta.path(), QString::number(puerto)}));

    // After the restart, reconnect reports that it opened a new session.
    DB_CHECK(reconectada = s.reconnect());
    QVERIFY(reconectada);
    QVERIFY(!lista.isActive());   // the lost session closed what was bound to it
    db::Query actual(&cx);
    DB_CHECK({
        actual.setSql(QStringLiteral("SELECT DATABASE() AS db"));
        actual.open();
    });
    // The new session is back on the database the first one used.
    QCOMPARE(actual.fieldByName(QStringLiteral("db")).asString(), QStringLiteral("mysql"));
}

void TstSession::sinAbrirNoReconecta()
{
    // A session that was never opened does not reconnect: it reports no connection and an id of 0.
    Session s;
    QVERIFY(!s.isAlive());
    QVERIFY(!s.reconnect());
    QVERIFY(!s.connection().isConnected());
    QCOMPARE(s.connectionId(), quint64(0));
}

QTEST_GUILESS_MAIN(TstSession)
#include "tst_session.moc"
