/*
 * Exercises the data-aware navigator bar against a three-row scratch table. Each test builds a
 * navigator, binds it to a DataSource over an open Query, and checks which buttons are enabled or
 * shown and what clicks do to the dataset's position and state. Before every test, init refills
 * the rows and opens a new query and source; cleanup deletes them again, the source first. For the
 * whole run, database errors go to a display callback that appends each message to m_shown, so a
 * test can count how many reached the user.
 */
#include "forms/TDBNavigator.h"

#include "db/DataSource.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include "TestServer.h"

#include <QTest>
#include <QToolButton>

using forms::TDBNavigator;

class TstNavigator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void enabledByPosition_data();
    void enabledByPosition();
    void editingEnablesPostAndCancel();
    void postWritesAndErrorsShownOnce_data();
    void postWritesAndErrorsShownOnce();
    void visibleButtons();

private:
    QString enabledSet(const TDBNavigator &nav) const;

    // Made once in initTestCase and kept for the run; its connection serves every query the tests
    // open.
    testsupport::ScratchSchema *m_schema = nullptr;
    db::Query *m_query = nullptr;
    db::DataSource *m_source = nullptr;
    // Messages the error display received; init clears it, so each test counts only its own.
    QStringList m_shown;
};

void TstNavigator::initTestCase()
{
    m_schema = new testsupport::ScratchSchema(QStringLiteral("brenlo_tst_navigator"));
    DB_CHECK(m_schema->exec("CREATE TABLE t (id INT PRIMARY KEY, nombre VARCHAR(20) NOT NULL)"));
    // The callback captures this, so it is reset in cleanupTestCase before the test object goes
    // away.
    db::setErrorDisplay([this](const db::DbError &e) { m_shown << e.message(); });
}

void TstNavigator::cleanupTestCase()
{
    db::setErrorDisplay(nullptr);
    delete m_schema;
}

void TstNavigator::init()
{
    // The rows are reset before each test because the post test inserts id 4; a later test would
    // otherwise see four rows or a duplicate key.
    DB_CHECK(m_schema->exec("DELETE FROM t"));
    DB_CHECK(m_schema->exec("INSERT INTO t VALUES (1,'uno'),(2,'dos'),(3,'tres')"));
    m_query = new db::Query(&m_schema->connection());
    m_query->setSql(QStringLiteral("SELECT id, nombre FROM t ORDER BY id"));
    DB_CHECK(m_query->open());
    m_source = new db::DataSource(m_query);
    m_shown.clear();
}

void TstNavigator::cleanup()
{
    // The source is deleted before the query it was built on.
    delete m_source;
    delete m_query;
}

// Letters of the enabled buttons, in bar order: F P N L I D E S C R.
QString TstNavigator::enabledSet(const TDBNavigator &nav) const
{
    static const char letters[] = "FPNLIDESCR";
    QString out;
    // Button values are single bits, so bit i matches letters[i]: i = 2 gives flag 4 and the
    // letter N.
    for (int i = 0; i < TDBNavigator::ButtonCount; ++i) {
        if (nav.button(TDBNavigator::Button(1 << i))->isEnabled())
            out += QLatin1Char(letters[i]);
    }
    return out;
}

void TstNavigator::enabledByPosition_data()
{
    QTest::addColumn<int>("recNo");
    QTest::addColumn<QString>("enabled");
    // The first record turns First and Prior off, the last turns Next and Last off, and Post and
    // Cancel stay off in every row while browsing.
    QTest::newRow("first record") << 1 << "NLIDER";
    QTest::newRow("middle record") << 2 << "FPNLIDER";
    QTest::newRow("last record") << 3 << "FPIDER";
}

void TstNavigator::enabledByPosition()
{
    QFETCH(int, recNo);
    QFETCH(QString, enabled);
    TDBNavigator nav(nullptr);
    // Without a data source, no button is enabled.
    QCOMPARE(enabledSet(nav), QString());
    nav.setDataSource(m_source);
    // The position changes after binding, so the bar follows later moves of the dataset and does
    // not only read it once in setDataSource.
    m_query->setRecNo(recNo);
    QCOMPARE(enabledSet(nav), enabled);

    // The buttons move the dataset: prior/next step, first/last jump.
    if (recNo == 2) {
        // Prior from record 2 reaches record 1, which gives the same set as the "first record"
        // row.
        nav.btnClick(TDBNavigator::nbPrior);
        QCOMPARE(m_query->recNo(), 1);
        QCOMPARE(enabledSet(nav), QStringLiteral("NLIDER"));
        nav.btnClick(TDBNavigator::nbLast);
        QCOMPARE(m_query->recNo(), 3);
    }
    // Closing the dataset disables every button again.
    m_query->close();
    QCOMPARE(enabledSet(nav), QString());
}

void TstNavigator::editingEnablesPostAndCancel()
{
    TDBNavigator nav(nullptr);
    nav.setDataSource(m_source);
    nav.btnClick(TDBNavigator::nbEdit);
    QCOMPARE(m_query->state(), db::DataSetState::Edit);
    // On record 1 in Edit state: First, Prior and Edit are off, and Post and Cancel join Next,
    // Last, Insert, Delete and Refresh.
    QCOMPARE(enabledSet(nav), QStringLiteral("NLIDSCR"));
    nav.btnClick(TDBNavigator::nbCancel);
    QCOMPARE(m_query->state(), db::DataSetState::Browse);

    nav.btnClick(TDBNavigator::nbInsert);
    QCOMPARE(m_query->state(), db::DataSetState::Insert);
    QVERIFY(nav.button(TDBNavigator::nbPost)->isEnabled());
    QVERIFY(!nav.button(TDBNavigator::nbEdit)->isEnabled());
}

void TstNavigator::postWritesAndErrorsShownOnce_data()
{
    QTest::addColumn<bool>("hooked");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("logged");
    // Id 1 already exists, so posting it fails. The last row sets an onPostError hook; the error
    // then reaches the hook only and the global display shows nothing.
    QTest::newRow("a new record is written") << false << 4 << 0 << 0;
    QTest::newRow("a duplicate key goes to the error display") << false << 1 << 1 << 0;
    QTest::newRow("a duplicate key goes to the owner's hook only") << true << 1 << 0 << 1;
}

void TstNavigator::postWritesAndErrorsShownOnce()
{
    QFETCH(bool, hooked);
    QFETCH(int, id);
    QFETCH(int, shown);
    QFETCH(int, logged);
    int hookCalls = 0;
    if (hooked)
        m_query->onPostError = [&](db::Query &, const db::DbError &) { ++hookCalls; };
    TDBNavigator nav(nullptr);
    nav.setDataSource(m_source);
    nav.btnClick(TDBNavigator::nbInsert);
    m_query->fieldByName("id").setValue(id);
    m_query->fieldByName("nombre").setValue(QStringLiteral("nuevo"));
    nav.btnClick(TDBNavigator::nbPost);
    QCOMPARE(m_shown.size(), shown);
    QCOMPARE(hookCalls, logged);
    // With no error, the insert went through: the query is back in Browse and a separate query
    // reads the row back. After an error it stays in Insert with the values kept.
    if (shown + logged == 0) {
        QCOMPARE(m_query->state(), db::DataSetState::Browse);
        db::Query check(&m_schema->connection());
        // Id 4 is hard-coded; only the first data row posts id 4, and that row is the only one
        // where no error is expected.
        check.setSql(QStringLiteral("SELECT nombre FROM t WHERE id = 4"));
        DB_CHECK(check.open());
        QCOMPARE(check.field(0).asString(), QStringLiteral("nuevo"));
    } else {
        QCOMPARE(m_query->state(), db::DataSetState::Insert);
    }
}

void TstNavigator::visibleButtons()
{
    TDBNavigator nav(nullptr);
    // Flags combine with |; each button not named in the set is hidden.
    nav.setVisibleButtons(TDBNavigator::nbFirst | TDBNavigator::nbPost);
    QVERIFY(!nav.button(TDBNavigator::nbFirst)->isHidden());
    QVERIFY(!nav.button(TDBNavigator::nbPost)->isHidden());
    QVERIFY(nav.button(TDBNavigator::nbEdit)->isHidden());
    QCOMPARE(nav.button(TDBNavigator::nbDelete)->toolTip(), QStringLiteral("Eliminar registro"));
}

QTEST_MAIN(TstNavigator)
#include "tst_navigator.moc"
