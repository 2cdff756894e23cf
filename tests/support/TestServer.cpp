/*
 * Connects tests to the private test server. The address comes from environment variables with
 * local defaults, and the password is read from a file. ScratchSchema recreates an empty database
 * and keeps a connection to it, then drops the database in its destructor. msHastaCancelar times
 * how long a running query takes to give control back after a cancel.
 */
#include "TestServer.h"

#include "db/Executor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace testsupport {

ServerParams serverParams()
{
    ServerParams p;
    p.host = qEnvironmentVariable("BRENLO_TEST_HOST", QStringLiteral("127.0.0.1"));
    // A port that is not a number becomes 0.
    p.port = qEnvironmentVariable("BRENLO_TEST_PORT", QStringLiteral("3313")).toUInt();
    p.user = qEnvironmentVariable("BRENLO_TEST_USER", QStringLiteral("root"));
    QString file = qEnvironmentVariable("BRENLO_TEST_PASSWORD_FILE",
                                        QStringLiteral(BRENLO_SOURCE_DIR "/.brenlo/test-server/root.pass"));
    QFile f(file);
    // An unreadable password file leaves the password empty instead of failing.
    if (f.open(QIODevice::ReadOnly))
        p.password = QString::fromUtf8(f.readAll()).trimmed();
    return p;
}

void connectTo(db::Connection &connection, const QString &database)
{
    ServerParams p = serverParams();
    connection.setServer(p.host);
    connection.setPort(p.port);
    connection.setUserName(p.user);
    connection.setPassword(p.password);
    connection.setDatabase(database);
    connection.connect();
}

ScratchSchema::ScratchSchema(const QString &name) : m_name(name)
{
    try {
        connectTo(m_connection);
        // Dropping first clears a schema left behind by a run that was cut short, which would make
        // CREATE fail.
        m_connection.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        m_connection.execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(name));
        m_connection.disconnect();
        // Reconnects with the new schema as the default database, so tests can use unqualified
        // table names.
        connectTo(m_connection, name);
    } catch (const db::DbError &e) {
        qFatal("No se pudo preparar el servidor de pruebas (%s:%u): %s",
               qPrintable(serverParams().host), serverParams().port, qPrintable(e.message()));
    }
}

ScratchSchema::~ScratchSchema()
{
    try {
        // Reconnects if the test left the connection closed. Any DbError is swallowed, so nothing
        // escapes the destructor.
        if (!m_connection.isConnected())
            connectTo(m_connection);
        m_connection.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
    } catch (const db::DbError &) {
    }
}

void ScratchSchema::exec(const QString &sql)
{
    m_connection.execute(sql);
}

qint64 msHastaCancelar(db::Connection &connection)
{
    QElapsedTimer timer;
    timer.start();
    db::Executor job(connection, [](db::Connection &c) { c.execute(QByteArrayLiteral("SELECT SLEEP(30)")); });
    // Keeps the event loop running so the query is underway on the server before the cancel.
    QTest::qWait(300);
    job.cancel();
    if (!job.waitForFinished(10000))
        return -1;
    try {
        // Any DbError from the job is discarded, so only the elapsed time decides the result.
        job.takeResult();
    } catch (const db::DbError &) {
        // The server's interruption is what a cancel is expected to give.
    }
    // The 300 ms wait is included: a cancel that takes 50 ms returns about 350.
    return timer.elapsed();
}

} // namespace testsupport
