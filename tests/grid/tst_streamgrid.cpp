/*
 * Checks that a query opened as a stream fills a tDBGrid7 only through row insertions and never
 * through a model reset, and that the grid already has rows while the rest of the result is still
 * loading. initTestCase creates an SQL function that raises an error at a chosen value and sends
 * every displayed database error into m_shown, which cleanup empties after each data row. The
 * second data row fails at seq 700000, so its load must stop early with exactly one message shown.
 */
#include "TestServer.h"

#include "db/DataSource.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "dialogs/RunWithWait.h"
#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <vector>

// A result streamed into a grid: the grid shows the first rows while the rest arrives.
class TestStreamGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void gridGrowsByInsertions_data();
    void gridGrowsByInsertions();

private:
    testsupport::ScratchSchema m_db{QStringLiteral("tst_grid_stream")};
    // Messages passed to the error display during the current data row, in order. The whole vector
    // is compared, so showing the same error twice fails the test.
    std::vector<QString> m_shown;
};

void TestStreamGrid::initTestCase()
{
    // The function returns x unchanged except when x equals en, where it signals SQLSTATE 45000
    // with the message the error data row expects; this lets a plain SELECT fail partway through
    // its rows.
    DB_CHECK(m_db.exec(QStringLiteral(
        "CREATE FUNCTION falla_en(x INT, en INT) RETURNS INT DETERMINISTIC BEGIN"
        " IF x = en THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo a mitad'; END IF;"
        " RETURN x; END")));
    db::setErrorDisplay([this](const db::DbError &e) { m_shown.push_back(e.message()); });
}

void TestStreamGrid::cleanup()
{
    m_shown.clear();
}

void TestStreamGrid::gridGrowsByInsertions_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error");
    const QString rows = QStringLiteral("seq_1_to_1000000");
    QTest::newRow("whole result") << QStringLiteral("SELECT seq AS id, CONCAT('fila ', seq) AS texto FROM %1").arg(rows)
                                  << QString();
    // A failure after the window got its first rows is shown once, when it comes.
    QTest::newRow("error midway")
        << QStringLiteral("SELECT falla_en(seq, 700000) AS id, CONCAT('fila ', seq) AS texto FROM %1").arg(rows)
        << QStringLiteral("fallo a mitad");
}

void TestStreamGrid::gridGrowsByInsertions()
{
    QFETCH(QString, sql);
    QFETCH(QString, error);
    db::Query q(&m_db.connection());
    q.setSql(sql);
    db::DataSource ds(&q);
    grid::tDBGrid7 g;
    g.setDataSource(&ds);
    g.resize(800, 500);
    g.show();
    grid::DataSetModel *model = g.dataSetModel();
    // Checks the model's signals and indexes for consistency during the whole load and reports any
    // problem as a test failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    DB_CHECK(dialogs::pAbrirEnFlujo(q, QStringLiteral("Espere por favor")));
    // Back with the first rows while the rest is still being read.
    QVERIFY(model->rowCount() > 0);
    QVERIFY(q.isLoading());
    QVERIFY2(g.fTextoEstado().contains(QStringLiteral("leyendo filas")), qPrintable(g.fTextoEstado()));
    // The spies are made only after the first rows have arrived, so they count just what the rest
    // of the load does: it must insert rows and never reset the model.
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QTRY_VERIFY_WITH_TIMEOUT(!q.isLoading(), 60000);

    QVERIFY(inserted.count() > 0);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model->rowCount(), q.recordCount());
    // Once loading has ended, the status text no longer mentions reading and shows record 1 of the
    // final count.
    QCOMPARE(g.fTextoEstado(), QStringLiteral("  Registro: 1/%1").arg(q.recordCount()));
    if (error.isEmpty()) {
        QCOMPARE(q.recordCount(), 1000000);
        QVERIFY(m_shown.empty());
    } else {
        // The failing value is seq 700000, so at most rows 1 to 699999 can have reached the grid.
        QVERIFY(q.recordCount() < 700000);
        QCOMPARE(m_shown, std::vector<QString>{error});
    }
}

QTEST_MAIN(TestStreamGrid)
#include "tst_streamgrid.moc"
