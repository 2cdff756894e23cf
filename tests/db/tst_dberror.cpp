#include "TestServer.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Executor.h"
#include "db/SqlRun.h"

#include <QTest>

#include <vector>

// An error of the server keeps its number and SQLSTATE from the client library to the edge
// that shows it, and gathers on the way what the program was doing at each level.
class TestDbError : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void contextsReachTheEdge_data();
    void contextsReachTheEdge();

private:
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_dberror")};
    std::vector<db::DbError> m_shown;
};

void TestDbError::initTestCase()
{
    db::setErrorDisplay([this](const db::DbError &e) { m_shown.push_back(e); });
}

void TestDbError::init()
{
    m_shown.clear();
}

void TestDbError::cleanupTestCase()
{
    db::setErrorDisplay({});
}

void TestDbError::contextsReachTheEdge_data()
{
    QTest::addColumn<bool>("onJobThread");
    QTest::addColumn<bool>("throughRun");

    QTest::newRow("statement, same thread") << false << false;
    QTest::newRow("statement, job thread") << true << false;
    QTest::newRow("text run, same thread") << false << true;
    QTest::newRow("text run, job thread") << true << true;
}

void TestDbError::contextsReachTheEdge()
{
    QFETCH(bool, onJobThread);
    QFETCH(bool, throughRun);

    const QString sql = QStringLiteral("select * from no_such_table");
    const auto failing = [&](db::Connection &c) {
        if (throughRun)
            db::runSql(c, sql, db::RunPolicy::StopAtFirstFailure).raiseFailures();
        else
            c.execute(sql);
    };
    // The inner level reads, the outer one opens the window that needed it.
    const auto leer = [&] {
        db::fConContexto(QStringLiteral("al leer sus columnas"), [&] {
            if (!onJobThread) {
                failing(m_schema.connection());
                return;
            }
            db::Executor job(m_schema.connection(), failing);
            job.waitForFinished();
            job.takeResult();
        });
    };
    db::pEjecutarSeguro([&] { db::fConContexto(QStringLiteral("al abrir la tabla t1"), leer); });

    QCOMPARE(int(m_shown.size()), 1);
    const db::DbError &e = m_shown.front();
    QCOMPARE(e.errorNumber(), 1146u);
    QCOMPARE(e.sqlState(), QStringLiteral("42S02"));
    QVERIFY2(e.message().contains(QStringLiteral("no_such_table")), qPrintable(e.message()));
    QCOMPARE(e.contexts(), (QStringList{"al abrir la tabla t1", "al leer sus columnas"}));
    // Shown: both levels, outermost first, then the server's own message with its number.
    const QString texto = e.texto();
    QVERIFY2(texto.startsWith(QStringLiteral("Error al abrir la tabla t1,\nal leer sus columnas:\n") + e.message()),
             qPrintable(texto));
    QVERIFY2(texto.endsWith(QStringLiteral("(error 1146, SQLSTATE 42S02)")), qPrintable(texto));
}

QTEST_GUILESS_MAIN(TestDbError)
#include "tst_dberror.moc"
