/*
 * Tests streamed loading of query results. openStream starts a load that fills the query in
 * batches while the test's event loop runs, and the QTRY macros poll isLoading and recordCount
 * until the load ends. Each test gets a fresh connection from init and drops it in cleanup.
 * initTestCase runs once and creates, in the scratch schema, a function that raises an error at a
 * chosen value and a procedure that returns three results. The cases check that kept rows, the
 * session and its variables survive a cancel, a server-side kill, an error partway through, the
 * memory limit and unread later results. After each load, value() runs a plain query to show the
 * connection still answers.
 */
#include "TestServer.h"

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/QueryLoad.h"

#include <QTest>

#include <memory>

namespace {

// Long enough to arrive in several batches: some hundreds of milliseconds of reading.
constexpr int BigRows = 600000;

// Yields ids 1..600000, each with nombre "fila <id>", so a row's text can be checked against its
// id.
QString bigSelect()
{
    return QStringLiteral("SELECT seq AS id, CONCAT('fila ', seq) AS nombre FROM seq_1_to_%1").arg(BigRows);
}

} // namespace

class TestQueryStream : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowsArriveInBatches_data();
    void rowsArriveInBatches();
    void cancelKeepsRowsAndSession();
    void sessionKilledWhileAsked();
    void errorMidwayKeepsRows();
    void memoryLimitKeepsRows();
    void laterResultsDrained();
    void editingWaitsForTheLoad();

private:
    QString value(const QString &sql);

    // Shared by every test function, so the function and procedure made in initTestCase stay for
    // the whole run.
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_querystream")};
    db::Connection m_connection;
};

void TestQueryStream::initTestCase()
{
    DB_CHECK(m_schema.exec(QStringLiteral(
        "CREATE FUNCTION falla_en(x INT, en INT) RETURNS INT DETERMINISTIC BEGIN"
        " IF x = en THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo a mitad'; END IF;"
        " RETURN x; END")));
    DB_CHECK(m_schema.exec(QStringLiteral(
        "CREATE PROCEDURE tres() BEGIN SELECT 1 AS a; SELECT 2 AS b UNION ALL SELECT 3; SELECT 4 AS c; END")));
}

void TestQueryStream::init()
{
    DB_CHECK(testsupport::connectTo(m_connection, m_schema.name()));
}

void TestQueryStream::cleanup()
{
    m_connection.disconnect();
}

// Opens a throwaway query on the test connection and returns the first column of its first row as
// text. Tests call it after a load to prove that a new statement still gets its own answer.
QString TestQueryStream::value(const QString &sql)
{
    db::Query q(&m_connection);
    q.setSql(sql);
    q.open();
    return q.field(0).asString();
}

void TestQueryStream::rowsArriveInBatches_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("firstId");
    // For example, "filtered" keeps 600000 - 100000 = 500000 rows starting at id 100001, and
    // "sorted" puts id 600000 first after first().
    QTest::newRow("all rows") << QString() << QString() << BigRows << 1;
    // Each batch is filtered as it arrives.
    QTest::newRow("filtered") << QStringLiteral("(id > 100000)") << QString() << BigRows - 100000 << 100001;
    // Rows that arrive after the sort join it when the load ends.
    QTest::newRow("sorted") << QString() << QStringLiteral("id DESC") << BigRows << BigRows;
}

void TestQueryStream::rowsArriveInBatches()
{
    QFETCH(QString, filter);
    QFETCH(QString, sort);
    QFETCH(int, expected);
    QFETCH(int, firstId);

    db::Query q(&m_connection);
    db::DataSource source(&q);
    int appends = 0;
    int appendedRows = 0;
    int resetsAmongRows = 0;
    bool rowsWhileLoading = false;
    // Batches must be contiguous: each one starts where the last ended, e.g. (0, n1) then (n1,
    // n2), so the counts summed in appendedRows equal the final row count. rowsWhileLoading proves
    // that some batch landed before the load finished.
    connect(&source, &db::DataSource::rowsAppended, this, [&](int first, int count) {
        QCOMPARE(first, appendedRows);
        appendedRows += count;
        ++appends;
        rowsWhileLoading = rowsWhileLoading || q.isLoading();
    });
    // Counts resets that come after rows were already appended and while the load is still
    // running. The unsorted cases require zero.
    connect(&source, &db::DataSource::dataSetChanged, this, [&] {
        if (appends > 0 && q.isLoading())
            ++resetsAmongRows;
    });
    int afterLoadCalls = 0;
    // Must fire once for the whole load, not once per batch.
    q.afterLoad = [&](db::Query &) { ++afterLoadCalls; };

    q.setSql(bigSelect());
    if (!filter.isEmpty()) {
        q.setFilter(filter);
        q.setFiltered(true);
    }
    q.openStream();
    QVERIFY(q.isLoading());
    // Waits for the first rows (or an early end) before setting the sort, so in the sorted case
    // later batches have to join an index that already exists.
    QTRY_VERIFY_WITH_TIMEOUT(q.recordCount() > 0 || !q.isLoading(), 20000);
    if (!sort.isEmpty())
        q.setIndexFieldNames(sort);
    QTRY_VERIFY_WITH_TIMEOUT(!q.isLoading(), 60000);

    QVERIFY(!q.loadError());
    QCOMPARE(afterLoadCalls, 1);
    QCOMPARE(q.recordCount(), expected);
    QVERIFY(rowsWhileLoading);
    if (sort.isEmpty()) {
        // Rows came as insertions, in several batches, never as a reset.
        QVERIFY2(appends > 1, qPrintable(QString::number(appends)));
        QCOMPARE(appendedRows, expected);
        QCOMPARE(resetsAmongRows, 0);
    }
    q.first();
    QCOMPARE(q.fieldByName(QStringLiteral("id")).asInteger(), firstId);
    QCOMPARE(q.fieldByName(QStringLiteral("nombre")).asString(), QStringLiteral("fila %1").arg(firstId));
    QVERIFY(q.readNotice().isEmpty());
    // A plain SELECT leaves no notice and no pending results.
    QCOMPARE(q.moreResults(), 0);
}

void TestQueryStream::cancelKeepsRowsAndSession()
{
    // The user variable and the server session id are checked after the cancel, which shows the
    // same session was kept rather than reopened.
    DB_CHECK(m_connection.execute(QStringLiteral("SET @marca = 7")));
    const quint64 session = m_connection.serverId();
    db::Query q(&m_connection);
    // Far more rows than are read before the cancel.
    q.setSql(QStringLiteral("SELECT seq, REPEAT('x', 50) FROM seq_1_to_100000000"));
    q.openStream();
    QTRY_VERIFY_WITH_TIMEOUT(q.recordCount() > 0, 20000);
    // Rows read before the cancel stay, and readNotice mentions their count. Since seq starts at 1
    // and rows keep server order, the last row's seq equals the row count.
    q.cancelLoad();
    QTRY_VERIFY_WITH_TIMEOUT(!q.isLoading(), 20000);

    QVERIFY2(!q.loadError(), q.loadError() ? qPrintable(q.loadError()->message()) : "");
    const int rows = q.recordCount();
    QVERIFY(rows > 0 && rows < 100000000);
    QVERIFY2(q.readNotice().contains(QString::number(rows)), qPrintable(q.readNotice()));
    q.last();
    QCOMPARE(q.field(0).asInteger(), rows);

    QCOMPARE(m_connection.serverId(), session);
    QCOMPARE(value(QStringLiteral("SELECT @marca")), QStringLiteral("7"));
}

// The session is killed while rows arrive, and the GUI thread keeps asking whether it is
// still connected (as "Reconectar" does): the load's thread clears the handle and the
// question turns false, the load ends, and the session can be opened again.
void TestQueryStream::sessionKilledWhileAsked()
{
    // A second connection sends KILL for the first one's server session id.
    db::Connection otra;
    DB_CHECK(testsupport::connectTo(otra, m_schema.name()));
    const quint64 session = m_connection.serverId();
    db::Query q(&m_connection);
    q.setSql(QStringLiteral("SELECT seq, REPEAT('x', 50) FROM seq_1_to_100000000"));
    q.openStream();
    QTRY_VERIFY_WITH_TIMEOUT(q.recordCount() > 0, 20000);
    DB_CHECK(otra.execute(QStringLiteral("KILL %1").arg(session)));
    int preguntas = 0;
    // The comma expression counts each poll of isConnected, and only the second operand decides
    // the check.
    QTRY_VERIFY_WITH_TIMEOUT((++preguntas, !m_connection.isConnected()), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!q.isLoading(), 20000);
    QVERIFY(preguntas > 0);
    // The same connection object must reconnect and answer a query.
    DB_CHECK(m_connection.connect());
    QCOMPARE(value(QStringLiteral("SELECT 3")), QStringLiteral("3"));
}

void TestQueryStream::errorMidwayKeepsRows()
{
    db::Query q(&m_connection);
    int told = 0;
    // The callback must run exactly once, and the rows read before the error are kept with the
    // query still active.
    q.onLoadError = [&told](db::Query &, const db::DbError &) { ++told; };
    // falla_en signals at seq 300000, so fewer than 300000 rows arrive. Because n equals seq, the
    // last kept row's n equals recordCount.
    q.setSql(QStringLiteral("SELECT falla_en(seq, 300000) AS n FROM seq_1_to_400000"));
    q.openStream();
    QTRY_VERIFY_WITH_TIMEOUT(!q.isLoading(), 60000);

    QVERIFY(q.loadError());
    QCOMPARE(q.loadError()->message(), QStringLiteral("fallo a mitad"));
    QCOMPARE(told, 1);
    QVERIFY(q.isActive());
    QVERIFY(q.recordCount() > 0 && q.recordCount() < 300000);
    q.last();
    QCOMPARE(q.field(0).asInteger(), q.recordCount());
    QCOMPARE(value(QStringLiteral("SELECT 5")), QStringLiteral("5"));
}

void TestQueryStream::memoryLimitKeepsRows()
{
    db::Query q(&m_connection);
    // 4 << 20 is 4 MiB. At over 100 bytes a row, 100000 rows already pass 9 MiB, so reading stops
    // well before that count.
    q.setMemoryLimit(4 << 20);
    q.setSql(QStringLiteral("SELECT seq, REPEAT('x', 100) FROM seq_1_to_100000000"));
    q.openStream();
    QTRY_VERIFY_WITH_TIMEOUT(!q.isLoading(), 60000);

    QVERIFY(!q.loadError());
    QVERIFY(q.recordCount() > 0 && q.recordCount() < 100000);
    QVERIFY2(q.readNotice().contains(QStringLiteral("4 MiB")), qPrintable(q.readNotice()));
    q.last();
    QCOMPARE(q.field(0).asInteger(), q.recordCount());
    // The rest of the result was stopped on the server, not left on the connection.
    QCOMPARE(value(QStringLiteral("SELECT 9")), QStringLiteral("9"));
}

void TestQueryStream::laterResultsDrained()
{
    db::Query q(&m_connection);
    // tres returns one row (1), then two rows, then one row. Only the first result is loaded, and
    // moreResults reports the other 2.
    q.setSql(QStringLiteral("CALL tres()"));
    q.openStream();
    QTRY_VERIFY_WITH_TIMEOUT(!q.isLoading(), 20000);
    QVERIFY(!q.loadError());
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.field(0).asInteger(), 1);
    QCOMPARE(q.moreResults(), 2);
    // The connection is in step for the next statement.
    QCOMPARE(value(QStringLiteral("SELECT 6")), QStringLiteral("6"));
}

void TestQueryStream::editingWaitsForTheLoad()
{
    // IF NOT EXISTS and INSERT IGNORE let a rerun reuse the table, with 300000 rows where id = n =
    // seq.
    DB_CHECK(m_schema.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t (id INT PRIMARY KEY, n INT)")));
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT IGNORE INTO t SELECT seq, seq FROM seq_1_to_300000")));
    db::Query q(&m_connection);
    q.setSql(QStringLiteral("SELECT id, n FROM t"));
    q.openStream();
    QTRY_VERIFY_WITH_TIMEOUT(q.recordCount() > 0, 20000);
    // Editing is refused with DbError while rows still arrive. The guard exists because the load
    // may already be over once the first rows show.
    if (q.isLoading())
        QVERIFY_THROWS_EXCEPTION(db::DbError, q.edit());
    QTRY_VERIFY_WITH_TIMEOUT(!q.isLoading(), 60000);
    QCOMPARE(q.recordCount(), 300000);
    // The final check reads id 1 back through another query, so the record edited here is expected
    // to be the one with id 1.
    DB_CHECK(q.edit());
    q.fieldByName(QStringLiteral("n")).setValue(-1);
    DB_CHECK(q.post());
    QCOMPARE(value(QStringLiteral("SELECT n FROM t WHERE id = 1")), QStringLiteral("-1"));
}

QTEST_GUILESS_MAIN(TestQueryStream)
#include "tst_querystream.moc"
