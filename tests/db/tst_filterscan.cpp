#include "TestServer.h"

#include "db/FilterScan.h"
#include "db/Query.h"

#include <QTest>

using db::Query;

namespace {

// Enough rows that the filter runs in many chunks on several threads.
constexpr int RowCount = 150000;

// The ids the query shows, in its order.
QList<int> visibleIds(Query &q)
{
    QList<int> ids;
    ids.reserve(q.recordCount());
    for (int r = 0; r < q.rowCount(); ++r) {
        const db::Cell id = q.cellAt(r, 0);
        ids << QByteArray(id.data, qsizetype(id.size)).toInt();
    }
    return ids;
}

QList<int> serverIds(db::Connection &cx, const QString &where)
{
    Query q(&cx);
    q.setSql(QStringLiteral("SELECT id FROM t WHERE %1 ORDER BY id").arg(where));
    q.open();
    QList<int> ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.field(0).asInteger();
    return ids;
}

} // namespace

class TestFilterScan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameRowsAsTheServer_data();
    void sameRowsAsTheServer();
    void deletedAndInsertedRecords();

private:
    testsupport::ScratchSchema m_db{QStringLiteral("tst_filterscan")};
};

void TestFilterScan::initTestCase()
{
    QVERIFY(RowCount > int(db::FilterScan::ParallelFrom) * 2);
    DB_CHECK(m_db.exec(QStringLiteral(
        "CREATE TABLE t (id INT PRIMARY KEY, nombre VARCHAR(40), precio DECIMAL(10,2))")));
    DB_CHECK(m_db.exec(QStringLiteral(
        "INSERT INTO t SELECT seq, IF(seq % 9 = 0, NULL, CONCAT(ELT(seq % 3 + 1, 'Libro ', 'libro ',"
        " 'Canción '), MD5(seq))), (seq * 7919) % 100000 / 100 FROM seq_1_to_%1").arg(RowCount)));
}

void TestFilterScan::sameRowsAsTheServer_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("where");

    // Filters that keep rows scattered over the whole result, few or nearly all of them.
    QTest::newRow("contains, case-insensitive") << "(nombre LIKE '*ab*%')" << "nombre LIKE '%ab%'";
    QTest::newRow("begins with") << "(nombre LIKE 'libro*%')" << "nombre LIKE 'libro%'";
    QTest::newRow("nearly every row") << "(NOT nombre LIKE 'x*%')" << "NOT nombre LIKE 'x%'";
    QTest::newRow("decimal range or text")
        << "(precio BETWEEN 10 AND 20) OR (nombre LIKE '*ción*%')"
        << "precio BETWEEN 10 AND 20 OR nombre LIKE '%ción%'";
    QTest::newRow("no row") << "(id < 0)" << "id < 0";
}

void TestFilterScan::sameRowsAsTheServer()
{
    QFETCH(QString, filter);
    QFETCH(QString, where);
    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT id, nombre, precio FROM t ORDER BY id"));
    DB_CHECK(q.open());
    q.setFilterCaseInsensitive(true);
    DB_CHECK(q.setFilter(filter));
    q.setFiltered(true);
    QList<int> want;
    DB_CHECK(want = serverIds(m_db.connection(), where));
    QCOMPARE(visibleIds(q), want);

    // The callback, asked on this thread, sees the same records in the same order.
    QList<int> asked;
    q.setOnFilterRecord([&](const Query &r) {
        asked << r.field(0).asInteger();
        return true;
    });
    QCOMPARE(asked, want);
    QCOMPARE(visibleIds(q), want);
}

void TestFilterScan::deletedAndInsertedRecords()
{
    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT id, nombre, precio FROM t ORDER BY id"));
    DB_CHECK(q.open());
    q.setFilterCaseInsensitive(true);
    DB_CHECK(q.setFilter(QStringLiteral("(nombre LIKE 'libro*%')")));
    q.setFiltered(true);
    // Deleting the second and the last visible record, then inserting one before the
    // (new) second: the view keeps the inserted record where it went.
    DB_CHECK(q.setRecNo(2); q.remove());
    DB_CHECK(q.last(); q.remove());
    DB_CHECK(q.setRecNo(2); q.insert(); q.fieldByName(QStringLiteral("id")).setValue(RowCount + 1);
             q.fieldByName(QStringLiteral("nombre")).setValue(QStringLiteral("LIBRO nuevo")); q.post());

    QList<int> want;
    DB_CHECK(want = serverIds(m_db.connection(), QStringLiteral("nombre LIKE 'libro%' AND id <= %1").arg(RowCount)));
    want.insert(1, RowCount + 1);
    // The filter run again over the records as they now are.
    DB_CHECK(q.setFilter(QStringLiteral("(nombre LIKE 'LIBRO*%')")));
    QCOMPARE(visibleIds(q), want);
}

QTEST_GUILESS_MAIN(TestFilterScan)
#include "tst_filterscan.moc"
