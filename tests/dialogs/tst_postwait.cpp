/*
 * An integration test on a live MySQL server, using a ScratchSchema from the test support code. A
 * second connection locks row 1 with SELECT ... FOR UPDATE, so posting or deleting that row
 * through db::Query blocks on the server. Under the edit runner installed in initTestCase, the
 * write runs behind the wait form tFrmWait, whose Cancelar a 5 ms timer clicks as soon as it is
 * visible. The test checks the cancel was quick, the event loop kept ticking and error 1317 was
 * raised and reported once. It also checks that the query kept its rows and edit, and that the
 * same session with its variables survived. After the locker rolls back, the same write is
 * repeated and must succeed.
 */
#include "TestServer.h"

#include "db/EditRunner.h"
#include "db/Query.h"
#include "dialogs/FrmWait.h"
#include "dialogs/RunWithWait.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

using namespace dialogs;

// Posting and deleting a record that another session holds locked: the program keeps
// painting, the wait form offers "Cancelar", and a cancelled post loses nothing typed.
class TestPostWait : public QObject {
    Q_OBJECT
private:
    // Runs a query on the test connection and returns its first field as a string.
    QString value(const QString &sql);

    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_postwait")};

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lockedRecord_data();
    void lockedRecord();
};

QString TestPostWait::value(const QString &sql)
{
    db::Query q(&m_schema.connection());
    q.setSql(sql);
    q.open();
    return q.field(0).asString();
}

void TestPostWait::initTestCase()
{
    // The runner installed here serves every row; cleanupTestCase swaps it for an empty one.
    installEditRunner();
    // A cancel that did not work would wait this long for the lock instead of 50 s.
    DB_CHECK(m_schema.connection().execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 20")));
}

void TestPostWait::cleanupTestCase()
{
    db::setEditRunner({});
}

void TestPostWait::lockedRecord_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("post") << false << " Guardando el registro... ";
    QTest::newRow("remove") << true << " Borrando el registro... ";
}

void TestPostWait::lockedRecord()
{
    QFETCH(bool, deleting);
    QFETCH(QString, prompt);
    db::Connection &cx = m_schema.connection();
    m_schema.exec(QStringLiteral("DROP TABLE IF EXISTS t"));
    m_schema.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, nombre VARCHAR(20)) ENGINE=InnoDB"));
    m_schema.exec(QStringLiteral("INSERT INTO t VALUES (1, 'uno'), (2, 'dos')"));
    // A session variable that a reconnect would lose; it is read back at the end to show the
    // cancel kept the same session.
    DB_CHECK(cx.execute(QStringLiteral("SET @marca = 7")));
    // The server's id for this session, compared again after the cancel.
    const quint64 session = cx.serverId();

    db::Query q(&cx);
    q.setSql(QStringLiteral("SELECT id, nombre FROM t ORDER BY id"));
    DB_CHECK(q.open());
    int errorsTold = 0;
    q.onPostError = [&errorsTold](db::Query &, const db::DbError &) { ++errorsTold; };
    // Post and delete errors share one counter; each cancelled write must report exactly once.
    q.onDeleteError = q.onPostError;

    db::Connection locker;
    testsupport::connectTo(locker, m_schema.name());
    // The transaction holds the row lock until the ROLLBACK further down.
    DB_CHECK(locker.execute(QStringLiteral("START TRANSACTION")));
    DB_CHECK(locker.execute(QStringLiteral("SELECT * FROM t WHERE id = 1 FOR UPDATE")));

    const auto write = [&] {
        if (deleting) {
            q.remove();
        } else {
            q.edit();
            q.fieldByName(QStringLiteral("nombre")).setAsString(QStringLiteral("cambiado"));
            q.post();
        }
    };

    // "Cancelar" is clicked as soon as the form is up; the timer's ticks show that the event
    // loop went on meanwhile.
    int ticks = 0;
    QString shownPrompt;
    QElapsedTimer sinceCancel;
    QTimer watcher;
    watcher.setInterval(5);
    connect(&watcher, &QTimer::timeout, this, [&] {
        ++ticks;
        tFrmWait *form = tFrmWait::find();
        // Once sinceCancel is started, later ticks only count, so Cancelar is clicked once.
        if (sinceCancel.isValid() || !form || !form->isVisible())
            return;
        shownPrompt = form->prompt();
        sinceCancel.start();
        form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
    });
    watcher.start();
    unsigned errorNumber = 0;
    try {
        write();
    } catch (const db::DbError &e) {
        errorNumber = e.errorNumber();
    }
    watcher.stop();
    QVERIFY(sinceCancel.isValid());
    // The write must end well within the 20 s lock wait set in initTestCase, which shows the
    // cancel cut the wait short.
    QVERIFY2(sinceCancel.elapsed() < 5000, qPrintable(QString::number(sinceCancel.elapsed())));
    // More than 10 ticks at 5 ms means the event loop ran for over 50 ms while the write was
    // blocked.
    QVERIFY(ticks > 10);
    QCOMPARE(shownPrompt, prompt);
    QCOMPARE(errorNumber, 1317u);
    QCOMPARE(errorsTold, 1);
    QVERIFY(!tFrmWait::find());
    // Both rows are still in the dataset; a cancelled post also stays in Edit with the typed
    // value.
    QCOMPARE(q.recordCount(), 2);
    if (deleting) {
        QCOMPARE(q.state(), db::DataSetState::Browse);
    } else {
        QCOMPARE(q.state(), db::DataSetState::Edit);
        QCOMPARE(q.fieldByName(QStringLiteral("nombre")).asString(), QStringLiteral("cambiado"));
    }
    QCOMPARE(cx.serverId(), session);
    QCOMPARE(value(QStringLiteral("SELECT @marca")), QStringLiteral("7"));
    QCOMPARE(value(QStringLiteral("SELECT @@innodb_lock_wait_timeout")), QStringLiteral("20"));

    DB_CHECK(locker.execute(QStringLiteral("ROLLBACK")));
    if (deleting) {
        DB_CHECK(q.remove());
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(id) FROM t")), QStringLiteral("2"));
    } else {
        DB_CHECK(q.post());
        QCOMPARE(q.state(), db::DataSetState::Browse);
        QCOMPARE(q.fieldByName(QStringLiteral("nombre")).asString(), QStringLiteral("cambiado"));
        QCOMPARE(value(QStringLiteral("SELECT nombre FROM t WHERE id = 1")), QStringLiteral("cambiado"));
    }
    // The successful retry does not call the error handler again.
    QCOMPARE(errorsTold, 1);
}

QTEST_MAIN(TestPostWait)
#include "tst_postwait.moc"
