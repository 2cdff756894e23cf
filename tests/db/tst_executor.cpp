/*
 * Exercises db::Executor, which runs a job against a db::Connection on another thread and hands
 * its outcome back through takeResult. The tests show that a job's error, from the server or
 * thrown by the job itself, reaches the caller; that jobs on one connection never overlap and the
 * owning thread is refused while one runs; and that cancel ends a running job with error 1317 in
 * the same server session. They also show that a Query fetched inside a job changes and notifies
 * nothing until it is published on the owner's thread, that a session killed in a job closes its
 * queries only when the caller takes the result, and that the database name read from another
 * thread is always one whole name. init connects m_connection to the scratch schema before each
 * test and cleanup disconnects it.
 */
#include "TestServer.h"

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/Executor.h"
#include "db/Query.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

class TestExecutor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void errorReachesCaller_data();
    void errorReachesCaller();
    void jobsDoNotOverlap();
    void cancelKeepsSession_data();
    void cancelKeepsSession();
    void fetchNotifiesOnlyOnPublish();
    void lostSessionClosesQueriesOnOwnThread();
    void databaseNameAcrossThreads();

private:
    // The first column of the first row, as text.
    QString value(const QString &sql);

    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_executor")};
    db::Connection m_connection;
};

void TestExecutor::init()
{
    DB_CHECK(testsupport::connectTo(m_connection, m_schema.name()));
}

void TestExecutor::cleanup()
{
    m_connection.disconnect();
}

// A job switches the default database over and over while this thread reads the name and
// makes siblings, as the thread that cancels a job does: every read is one whole name.
void TestExecutor::databaseNameAcrossThreads()
{
    const QString a = m_schema.name();
    const QString b = QStringLiteral("information_schema");
    std::atomic<bool> done{false};
    // The loop alternates between the two names, with even i giving a and odd i giving b, and then
    // ends on a, so the final check can expect a.
    db::Executor run(m_connection, [&](db::Connection &c) {
        for (int i = 0; i < 2000; ++i)
            c.selectDatabase(i % 2 ? b : a);
        c.selectDatabase(a);
        done = true;
    });
    int reads = 0;
    // isFinished also ends the loop if the job throws before setting done.
    while (!done && !run.isFinished()) {
        const QString name = m_connection.database();
        const QString sibling = m_connection.sibling()->database();
        // Each read has to be one of the two names, on the connection and on its sibling alike,
        // never a mix of the two.
        QVERIFY2((name == a || name == b) && (sibling == a || sibling == b), qPrintable(name + u' ' + sibling));
        ++reads;
    }
    QTRY_VERIFY(run.isFinished());
    DB_CHECK(run.takeResult());
    // Makes sure at least one read happened while the job was running.
    QVERIFY(reads > 0);
    QCOMPARE(m_connection.database(), a);
}

QString TestExecutor::value(const QString &sql)
{
    // The query runs on this thread, so a result here also shows that the connection is free again
    // for its owner.
    std::unique_ptr<db::Query> q = std::make_unique<db::Query>(&m_connection);
    q->setSql(sql);
    q->open();
    return q->field(0).asString();
}

void TestExecutor::errorReachesCaller_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<uint>("errorNumber");
    QTest::newRow("syntax") << "SELEC 1" << 1064u;
    QTest::newRow("missing table") << "SELECT * FROM no_existe" << 1146u;
    // An empty sql makes the job throw its own DbError, whose error number is expected to be 0.
    QTest::newRow("own error") << "" << 0u;
}

void TestExecutor::errorReachesCaller()
{
    QFETCH(QString, sql);
    QFETCH(uint, errorNumber);
    db::Executor run(m_connection, [sql](db::Connection &c) {
        if (sql.isEmpty())
            throw db::DbError(QStringLiteral("fallo propio"));
        c.execute(sql);
    });
    QTRY_VERIFY(run.isFinished());
    try {
        run.takeResult();
        QFAIL("the job's error was lost");
    } catch (const db::DbError &e) {
        QCOMPARE(e.errorNumber(), errorNumber);
        QVERIFY(!e.message().isEmpty());
    }
    // The connection is free again for the caller's thread.
    QCOMPARE(value(QStringLiteral("SELECT 7")), QStringLiteral("7"));
}

void TestExecutor::jobsDoNotOverlap()
{
    std::atomic<int> active{0};
    std::atomic<int> most{0};
    const auto job = [&](db::Connection &c) {
        // A compare-exchange loop keeps the highest count of jobs seen running at once; a failed
        // compare_exchange_weak reloads seen, and the loop stops once seen is already at least
        // now.
        const int now = ++active;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // The sleep keeps each job on the connection long enough that overlapping jobs would be
        // counted.
        c.execute(QStringLiteral("SELECT SLEEP(0.2)"));
        --active;
    };
    std::vector<std::unique_ptr<db::Executor>> runs;
    for (int i = 0; i < 3; ++i)
        runs.push_back(std::make_unique<db::Executor>(m_connection, job));

    // While a job holds the connection a statement from here is refused, not interleaved.
    QTRY_VERIFY(most.load() > 0);
    // Runs while a job holds the connection, which QTRY_VERIFY above waited for.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_connection.execute(QStringLiteral("SELECT 1")));

    for (auto &run : runs) {
        QVERIFY(run->waitForFinished(5000));
        DB_CHECK(run->takeResult());
    }
    // A maximum of 1 means no two of the three jobs ever ran at the same time.
    QCOMPARE(most.load(), 1);
    QCOMPARE(value(QStringLiteral("SELECT 8")), QStringLiteral("8"));
}

void TestExecutor::cancelKeepsSession_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("one statement") << QStringList{QStringLiteral("SELECT SLEEP(30)")};
    // Once cancelled, the job's later statements are refused too: the whole job ends.
    QTest::newRow("several statements")
        << QStringList{QStringLiteral("SELECT SLEEP(30)"), QStringLiteral("SELECT SLEEP(30)"),
                       QStringLiteral("SET @despues = 1")};
}

void TestExecutor::cancelKeepsSession()
{
    QFETCH(QStringList, statements);
    // A user variable, a temporary table and its rows live only in this server session; if
    // cancelling reconnected, they would be gone and serverId would differ.
    DB_CHECK(m_connection.execute(QStringLiteral("SET @x = 1")));
    DB_CHECK(m_connection.execute(QStringLiteral("CREATE TEMPORARY TABLE tmp (n INT)")));
    DB_CHECK(m_connection.execute(QStringLiteral("INSERT INTO tmp VALUES (1), (2)")));
    const quint64 session = m_connection.serverId();

    db::Executor run(m_connection, [statements](db::Connection &c) {
        for (const QString &s : statements)
            c.execute(s);
    });
    // Gives the job time to start its first SLEEP(30), so cancel interrupts a running statement.
    QTest::qWait(300);
    QVERIFY(!run.isFinished());
    QElapsedTimer clock;
    clock.start();
    run.cancel();
    // One second against a 30-second sleep shows that the statement was cut short, not waited out.
    QVERIFY(run.waitForFinished(1000));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    try {
        run.takeResult();
        QFAIL("a cancelled job ended without error");
    } catch (const db::DbError &e) {
        QCOMPARE(e.errorNumber(), 1317u);
    }

    QVERIFY(m_connection.isConnected());
    QCOMPARE(m_connection.serverId(), session);
    QCOMPARE(value(QStringLiteral("SELECT @x")), QStringLiteral("1"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tmp")), QStringLiteral("2"));
    // @despues IS NULL gives 1 because the statement after the cancelled sleeps never ran.
    QCOMPARE(value(QStringLiteral("SELECT @despues IS NULL")), QStringLiteral("1"));
}

void TestExecutor::fetchNotifiesOnlyOnPublish()
{
    db::Query q(&m_connection);
    q.setSql(QStringLiteral("SELECT 1 AS n"));
    DB_CHECK(q.open());
    std::vector<QThread *> notifiedOn;
    db::DataSource source(&q);
    connect(&source, &db::DataSource::dataSetChanged, this,
            [&notifiedOn] { notifiedOn.push_back(QThread::currentThread()); }, Qt::DirectConnection);
    connect(&source, &db::DataSource::stateChanged, this,
            [&notifiedOn] { notifiedOn.push_back(QThread::currentThread()); }, Qt::DirectConnection);
    int afterOpenCalls = 0;
    // Counts how many times afterOpen is called, which happens only once the fetched rows are
    // published.
    q.afterOpen = [&afterOpenCalls](db::Query &) { ++afterOpenCalls; };

    q.setSql(QStringLiteral("SELECT :a AS n UNION ALL SELECT 2 UNION ALL SELECT 3"));
    q.setParam(QStringLiteral("a"), 10);
    std::unique_ptr<db::Query> fetched;
    // fetch runs on the job thread and returns a new Query with the three rows, leaving q's rows
    // and listeners untouched.
    db::Executor run(m_connection, [&q, &fetched](db::Connection &) { fetched = q.fetch(); });
    QVERIFY(run.waitForFinished(5000));
    DB_CHECK(run.takeResult());

    // Fetched, not shown: the query still shows its old rows and nobody was told.
    QVERIFY(notifiedOn.empty());
    QCOMPARE(afterOpenCalls, 0);
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.field(0).asString(), QStringLiteral("1"));

    // Publishing on this thread swaps in the fetched rows, calls afterOpen once and sends the
    // signals here.
    q.publish(std::move(fetched));
    QVERIFY(!notifiedOn.empty());
    for (QThread *thread : notifiedOn)
        QCOMPARE(thread, QThread::currentThread());
    QCOMPARE(afterOpenCalls, 1);
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(q.field(0).asString(), QStringLiteral("10"));
    q.last();
    // The last of the three rows has n = 3.
    QCOMPARE(q.fieldByName(QStringLiteral("n")).asInteger(), 3);
}

void TestExecutor::lostSessionClosesQueriesOnOwnThread()
{
    db::Query q(&m_connection);
    q.setSql(QStringLiteral("SELECT 1"));
    DB_CHECK(q.open());
    std::vector<QThread *> notifiedOn;
    db::DataSource source(&q);
    connect(&source, &db::DataSource::dataSetChanged, this,
            [&notifiedOn] { notifiedOn.push_back(QThread::currentThread()); }, Qt::DirectConnection);

    // The job ends its own session.
    db::Executor run(m_connection, [](db::Connection &c) {
        // KILL with the job's own server id ends the session under the running statement, so the
        // job fails.
        c.execute(QByteArrayLiteral("KILL ") + QByteArray::number(c.serverId()));
    });
    QVERIFY(run.waitForFinished(5000));
    // Until takeResult runs on this thread, q stays active and no signal has been sent.
    QVERIFY(q.isActive());
    QVERIFY(notifiedOn.empty());
    QVERIFY_THROWS_EXCEPTION(db::DbError, run.takeResult());
    QVERIFY(!m_connection.isConnected());
    QVERIFY(!q.isActive());
    // The close of q was signalled once, and on this thread.
    QCOMPARE(notifiedOn, std::vector<QThread *>{QThread::currentThread()});
}

QTEST_GUILESS_MAIN(TestExecutor)
#include "tst_executor.moc"
