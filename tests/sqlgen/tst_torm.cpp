/*
 * Exercises sqlgen::TORM against a scratch schema whose table t is dropped and recreated before
 * every test slot. Data-driven rows compare the exact SQL text built by TORM's static builders,
 * while the other slots run Insert, Update, Delete, Count, QueryFirst, Execute, Query, Select and
 * the query reload helpers on live rows. The helper values() reads column a back after each step,
 * so a test can show what reached the server. The hostile-name tests quote names with
 * db::fNombreSQL only in their own setup SQL, hand the raw names to TORM, and then check that
 * table t and table y still hold their rows.
 */
#include "TestServer.h"

#include "db/Query.h"
#include "db/SqlNames.h"
#include "sqlgen/TORM.h"

#include <QTest>

using sqlgen::TORM;

// QtTest runs the private slots in declaration order and calls init() before each one; each _data
// slot feeds its rows to the slot of the same name without the suffix.
class TestTorm : public QObject {
    Q_OBJECT

private slots:
    void init();

    void statementTexts_data();
    void statementTexts();
    void makeParams();
    void formatear_data();
    void formatear();
    void argumentErrors_data();
    void argumentErrors();

    void insertGivesId();
    void updateRows();
    void updateSameColumnInSetAndWhere();
    void updateFailureGivesFalse();
    void deleteRows();
    void count();
    void queryFirst();
    void executeWithPlaceholders();
    void executeWithNames();
    void queries();
    void cargarYRecargar();
    void hostileColumnNames_data();
    void hostileColumnNames();
    void tableNameCannotInject();

private:
    // Column a of every row, in id order.
    QStringList values();

    // Members initialise in declaration order, so the schema and its connection exist before m_orm
    // takes that connection's address; swapping these two lines would give TORM a connection that
    // is not yet built.
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_torm")};
    TORM m_orm{&m_schema.connection()};
};

// Recreating t resets AUTO_INCREMENT, so the first insert in every slot gets id 1, which
// insertGivesId and hostileColumnNames compare against. Column a is UNIQUE so tests can cause
// duplicate-key failures on purpose.
void TestTorm::init()
{
    DB_CHECK(m_schema.exec(QStringLiteral("DROP TABLE IF EXISTS t")));
    DB_CHECK(m_schema.exec(QStringLiteral("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, "
                                          "a VARCHAR(20) UNIQUE, b INT NULL)")));
}

// A server error becomes an entry in the returned list instead of an exception, so a QCOMPARE on
// the list fails and shows the message instead of aborting the slot.
QStringList TestTorm::values()
{
    QStringList list;
    try {
        const auto q = m_orm.Query(QStringLiteral("SELECT a FROM t ORDER BY id"));
        for (q->first(); !q->eof(); q->next())
            list.append(q->field(0).asString());
    } catch (const db::DbError &e) {
        list.append(QStringLiteral("error del servidor: ") + e.message());
    }
    return list;
}

void TestTorm::statementTexts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    // These rows show the builder rules. A single leading colon is stripped from each name. A name
    // that needs it is backquoted, with inner backquotes doubled: t`x becomes `t``x`. Placeholders
    // are numbered p1.. for INSERT, s1.. for SET and w1.. for WHERE.
    QTest::newRow("insert") << TORM::fSQLInsert("t", {"a", "b"})
                            << "INSERT INTO t (a,b) VALUES (:p1,:p2)";
    QTest::newRow("insert, colons removed") << TORM::fSQLInsert("t", {":a", "b"})
                                            << "INSERT INTO t (a,b) VALUES (:p1,:p2)";
    QTest::newRow("insert, odd names") << TORM::fSQLInsert("t`x", {"mi campo", "order"})
                                       << "INSERT INTO `t``x` (`mi campo`,`order`) VALUES (:p1,:p2)";
    // fSQLUpdate takes the WHERE keys before the SET keys, but the SET clause comes first in the
    // text. SET items are joined by a comma and three spaces, so a change to that spacing breaks
    // these rows.
    QTest::newRow("update one") << TORM::fSQLUpdate("t", {"id"}, {"a"})
                                << "UPDATE t SET a = :s1 WHERE id = :w1";
    QTest::newRow("update two") << TORM::fSQLUpdate("t", {":id", "b"}, {"a", ":c"})
                                << "UPDATE t SET a = :s1,   c = :s2 WHERE id = :w1 AND b = :w2";
    // A column named in both lists still gets s1 in SET and w1 in WHERE, so the two values stay
    // apart when they are bound.
    QTest::newRow("update, column in set and where")
        << TORM::fSQLUpdate("t", {"A"}, {"a", "b"}) << "UPDATE t SET a = :s1,   b = :s2 WHERE A = :w1";
    // The whole name becomes one backquoted identifier, so the :s1 and :w1 inside it are never
    // read as placeholders.
    QTest::newRow("update, table name that would inject")
        << TORM::fSQLUpdate("y SET v=:s1 WHERE :w1 OR 1 #", {"v"}, {"v"})
        << "UPDATE `y SET v=:s1 WHERE :w1 OR 1 #` SET v = :s1 WHERE v = :w1";
    QTest::newRow("delete") << TORM::fSQLDelete("t", {"id", ":b"})
                            << "DELETE FROM t WHERE id = :w1 AND b = :w2";
    // With no keys the builder still writes WHERE with nothing after it. deleteRows expects a
    // DbError for that call.
    QTest::newRow("delete without where") << TORM::fSQLDelete("t", {}) << "DELETE FROM t WHERE ";
    // Unlike delete, count with no keys adds no WHERE clause and counts every row.
    QTest::newRow("count") << TORM::fSQLCount("t", {}) << "SELECT COUNT(*) as total FROM t";
    QTest::newRow("count where") << TORM::fSQLCount("select", {"a b"})
                                 << "SELECT COUNT(*) as total FROM `select` WHERE `a b` = :w1";
    // \r\n becomes two spaces and a lone \r or \n becomes one, so "a\r\nb\nc\rd" gives "a  b c d".
    QTest::newRow("line breaks") << TORM::fLimpiarSQLDeSaltos("a\r\nb\nc\rd") << "a  b c d";
}

void TestTorm::statementTexts()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(sql, expected);
}

void TestTorm::makeParams()
{
    // Only one leading colon is removed, so "::c" keeps ":c". A null QVariant stays null in the
    // pair.
    const sqlgen::TParams params = TORM::MakeParams({":a", "b", "::c"}, {1, "x", QVariant()});
    QCOMPARE(params.size(), 3);
    QCOMPARE(params[0].Key, QStringLiteral("a"));
    QCOMPARE(params[0].Value, QVariant(1));
    QCOMPARE(params[1].Key, QStringLiteral("b"));
    QCOMPARE(params[2].Key, QStringLiteral(":c"));
    QVERIFY(params[2].Value.isNull());
    // When the key and value counts differ, MakeParams throws instead of truncating to the shorter
    // list.
    try {
        TORM::MakeParams({"a"}, {});
        QFAIL("no error");
    } catch (const db::DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("Keys and Values must be the same length"));
    }
}

void TestTorm::formatear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");

    // Formatear fills the ? marks in order with each value's text and adds no quotes, so x'y goes
    // in as it is and 7 becomes "7". A null value becomes empty text. Values left over when there
    // is no ? are ignored.
    QTest::newRow("text unquoted") << "select * from t where a = ? and b = ?"
                                   << QVariantList{"x'y", 7} << "select * from t where a = x'y and b = 7";
    QTest::newRow("null is empty") << "[?]" << QVariantList{QVariant()} << "[]";
    QTest::newRow("no place-holder") << "select 1" << QVariantList{1} << "select 1";
}

void TestTorm::formatear()
{
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);
    QCOMPARE(TORM::Formatear(text, values), expected);
}

void TestTorm::argumentErrors_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");

    // The number in each row picks a branch of the switch in argumentErrors. The three
    // WHERE-length rows expect the same message as MakeParams.
    QTest::newRow("insert, two names one value") << 0 << "Campos y valores deben tener la misma longitud";
    QTest::newRow("update, no set") << 1 << "Los campos a SETear no pueden estar vacíos en una operación UPDATE.";
    QTest::newRow("update, set lengths") << 2 << "El número de nombres y valores para SET no coincide.";
    QTest::newRow("update, no where")
        << 3
        << "La cláusula WHERE no puede estar vacía para una operación UPDATE. Esto actualizaría todos los registros.";
    QTest::newRow("update, where lengths") << 4 << "Keys and Values must be the same length";
    QTest::newRow("delete, where lengths") << 5 << "Keys and Values must be the same length";
    QTest::newRow("count, where lengths") << 6 << "Keys and Values must be the same length";
}

void TestTorm::argumentErrors()
{
    QFETCH(int, operation);
    QFETCH(QString, message);

    // This row is the control. The last check proves that none of the rejected calls changed or
    // added data.
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO t (a) VALUES ('x')")));
    try {
        switch (operation) {
        case 0: m_orm.Insert("t", {"a", "b"}, {"y"}); break;
        case 1: m_orm.Update("t", {"a"}, {"x"}, {}, {}); break;
        case 2: m_orm.Update("t", {"a"}, {"x"}, {"a", "b"}, {"y"}); break;
        // An empty WHERE list is rejected for Update, even though its SET list is valid.
        case 3: m_orm.Update("t", {}, {}, {"a"}, {"y"}); break;
        case 4: m_orm.Update("t", {"a", "b"}, {"x"}, {"a"}, {"y"}); break;
        case 5: m_orm.Delete("t", {"a", "b"}, {"x"}); break;
        case 6: m_orm.Count("t", {"a"}, {}); break;
        }
        QFAIL("no error");
    } catch (const db::DbError &e) {
        QCOMPARE(e.message(), message);
        // An error number of 0, together with the unchanged row, is how this test shows the error
        // was raised before any statement ran.
        QCOMPARE(e.errorNumber(), 0u);
    }
    QCOMPARE(values(), QStringList{"x"});   // nothing reached the server
}

void TestTorm::insertGivesId()
{
    qint64 first = 0;
    qint64 second = 0;
    // Insert returns the new auto-increment id: 1 and then 2, because init recreated t.
    DB_CHECK(first = m_orm.Insert("t", {"a", ":b"}, {"x", 5}));
    DB_CHECK(second = m_orm.Insert("t", {"a"}, {QStringLiteral("it's")}));
    QCOMPARE(first, qint64(1));
    QCOMPARE(second, qint64(2));
    // "it's" comes back intact, so Insert binds its values instead of splicing them into the SQL
    // text.
    QCOMPARE(values(), (QStringList{"x", "it's"}));
    QCOMPARE(m_orm.QueryFirst("SELECT b FROM t WHERE id = :id", {"id"}, {1}), QVariant(5));
    // The server's own error reaches the caller.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_orm.Insert("t", {"a"}, {"x"}));
}

void TestTorm::updateRows()
{
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO t (a, b) VALUES ('x', 1), ('y', 1)")));
    bool changed = false;
    // The arguments are WHERE a='x' AND b=1, then SET b=2. Update returns true because one row
    // changed. The second call's WHERE a='nadie' matches nothing, so it returns false.
    DB_CHECK(changed = m_orm.Update("t", {":a", "b"}, {"x", 1}, {"b"}, {2}));
    QVERIFY(changed);
    DB_CHECK(changed = m_orm.Update("t", {"a"}, {"nadie"}, {"b"}, {2}));
    QVERIFY(!changed);
    QCOMPARE(m_orm.Count("t", {"b"}, {2}), qint64(1));
}

void TestTorm::updateSameColumnInSetAndWhere()
{
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO t (a) VALUES ('x'), ('y')")));
    bool changed = false;
    // WHERE a='x' SET a='z' rewrites only the first row, because the two values use separate
    // placeholders.
    DB_CHECK(changed = m_orm.Update("t", {"a"}, {"x"}, {"a"}, {"z"}));
    QVERIFY(changed);
    QCOMPARE(values(), (QStringList{"z", "y"}));
}

void TestTorm::updateFailureGivesFalse()
{
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO t (a) VALUES ('x'), ('y')")));
    bool changed = true;
    // Update reports a duplicate key and a missing table by returning false. Insert, Count and
    // QueryFirst throw in similar cases.
    DB_CHECK(changed = m_orm.Update("t", {"a"}, {"y"}, {"a"}, {"x"}));   // duplicate key
    QVERIFY(!changed);
    DB_CHECK(changed = m_orm.Update("no_such_table", {"a"}, {"y"}, {"a"}, {"w"}));
    QVERIFY(!changed);
    QCOMPARE(values(), (QStringList{"x", "y"}));
}

void TestTorm::deleteRows()
{
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO t (a) VALUES ('x'), ('y')")));
    bool deleted = false;
    // Delete returns true when it removes a row and false when the WHERE matches nothing. An empty
    // key list throws, and row y survives all three calls.
    DB_CHECK(deleted = m_orm.Delete("t", {":a"}, {"x"}));
    QVERIFY(deleted);
    DB_CHECK(deleted = m_orm.Delete("t", {"a"}, {"x"}));
    QVERIFY(!deleted);
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_orm.Delete("t", {}, {}));
    QCOMPARE(values(), QStringList{"y"});
}

void TestTorm::count()
{
    // Count with only a table name counts all rows. Several keys are joined with AND, so b=1 AND
    // a='y' gives 1.
    QCOMPARE(m_orm.Count("t"), qint64(0));
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO t (a, b) VALUES ('x', 1), ('y', 1), ('z', 2)")));
    QCOMPARE(m_orm.Count("t"), qint64(3));
    QCOMPARE(m_orm.Count("t", {"b"}, {1}), qint64(2));
    QCOMPARE(m_orm.Count("t", {":b", "a"}, {1, "y"}), qint64(1));
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_orm.Count("no_such_table"));
}

void TestTorm::queryFirst()
{
    // v starts as 1, so a null result proves QueryFirst assigned a null QVariant for "no rows".
    QVariant v = 1;
    DB_CHECK(v = m_orm.QueryFirst("SELECT a FROM t WHERE b = :b", {"b"}, {1}));
    QVERIFY(v.isNull());
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO t (a, b) VALUES ('x', 1), ('y', 1)")));
    // QueryFirst returns the first column of the first row. With ORDER BY id DESC that row is y.
    DB_CHECK(v = m_orm.QueryFirst("SELECT a FROM t WHERE b = :b ORDER BY id DESC", {":b"}, {1}));
    QCOMPARE(v, QVariant(QStringLiteral("y")));
    // A key that does not appear in the SQL gives a null result, not an exception. Bad SQL still
    // throws.
    DB_CHECK(v = m_orm.QueryFirst("SELECT a FROM t WHERE b = :b", {"c"}, {1}));   // not a parameter
    QVERIFY(v.isNull());
    DB_CHECK(v = m_orm.QueryFirst("SELECT b FROM t WHERE a = 'x'", {}, {}));
    QCOMPARE(v.toInt(), 1);
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_orm.QueryFirst("SELECT nope FROM t", {}, {}));
}

void TestTorm::executeWithPlaceholders()
{
    QString message = QStringLiteral("antes");
    // The quoted '?' is replaced as well, so the statement becomes VALUES ('x', 3). message starts
    // as "antes" to prove Execute overwrites it with "OK".
    QVERIFY(m_orm.Execute("INSERT INTO t (a, b) VALUES ('?', ?)", {"x", 3}, message));
    QCOMPARE(message, QStringLiteral("OK"));
    QCOMPARE(m_orm.Count("t", {"b"}, {3}), qint64(1));
    QCOMPARE(values(), QStringList{"x"});

    // Text values arrive unquoted: here the value reads as a column name.
    QVERIFY(!m_orm.Execute("UPDATE t SET a = ?", {"sin_comillas"}, message));
    QVERIFY2(message.contains(QStringLiteral("sin_comillas")), qPrintable(message));

    // This overload takes no values. It still returns a bool and writes "OK" or the server's
    // message.
    QVERIFY(m_orm.Execute("DELETE FROM t", message));
    QCOMPARE(message, QStringLiteral("OK"));
    QVERIFY(!m_orm.Execute("DELETE FROM no_such_table", message));
    QVERIFY2(message.contains(QStringLiteral("no_such_table")), qPrintable(message));
}

void TestTorm::executeWithNames()
{
    // Names given with colons still bind. The three failing calls cover a count mismatch, a name
    // missing from the SQL, and a duplicate key. Each returns false instead of throwing, and the
    // count stays at 1.
    QVERIFY(m_orm.Execute("INSERT INTO t (a, b) VALUES (:a, :b)", {"a", ":b:"}, {"x'y", 4}));
    QCOMPARE(values(), QStringList{"x'y"});   // bound, not spliced
    QVERIFY(!m_orm.Execute("INSERT INTO t (a) VALUES (:a)", {"a", "b"}, {"z"}));
    QVERIFY(!m_orm.Execute("INSERT INTO t (a) VALUES (:a)", {"c"}, {"z"}));
    QVERIFY(!m_orm.Execute("INSERT INTO t (a) VALUES (:a)", {"a"}, {"x'y"}));   // duplicate key
    QCOMPARE(m_orm.Count("t"), qint64(1));
}

void TestTorm::queries()
{
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO t (a, b) VALUES ('x', 1), ('y', 2)")));
    std::unique_ptr<db::Query> q;
    // Query with positional values returns an active query already on its first record. Each later
    // assignment to the unique_ptr releases the previous query.
    DB_CHECK(q = m_orm.Query("SELECT a FROM t WHERE b = ?", {2}));
    QVERIFY(q->isActive());
    QCOMPARE(q->recordCount(), 1);
    QCOMPARE(q->field(0).asString(), QStringLiteral("y"));
    DB_CHECK(q = m_orm.Select("SELECT a FROM t WHERE a = :a", {"::a"}, {"x"}));
    QVERIFY(q);
    QCOMPARE(q->recordCount(), 1);
    DB_CHECK(q = m_orm.Select("SELECT a FROM t ORDER BY id"));
    QCOMPARE(q->recordCount(), 2);
    // An unknown key or a count mismatch makes Query return a null pointer. Bad SQL throws
    // instead.
    DB_CHECK(q = m_orm.Query("SELECT a FROM t WHERE a = :a", {"b"}, {"x"}));
    QVERIFY(!q);
    DB_CHECK(q = m_orm.Query("SELECT a FROM t WHERE a = :a", {"a", "b"}, {"x"}));
    QVERIFY(!q);
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_orm.Query("SELECT nope FROM t"));
}

void TestTorm::cargarYRecargar()
{
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO t (a, b) VALUES ('x', 1), ('y', 1), ('z', 2)")));
    db::Query q(&m_schema.connection());
    q.setSql(QStringLiteral("SELECT a FROM t WHERE b = :b ORDER BY id"));
    // CargarQuery binds the named values into a query whose SQL was set beforehand, opens it, and
    // returns true.
    DB_CHECK(QVERIFY(TORM::CargarQuery(q, {"b"}, {1})));
    QCOMPARE(q.recordCount(), 2);
    q.next();
    QCOMPARE(q.field(0).asString(), QStringLiteral("y"));

    DB_CHECK(m_schema.exec(QStringLiteral("UPDATE t SET a = 'w' WHERE a = 'y'")));
    // After one next() recNo is 2, so record numbers start at 1. RecargarQuery reopens the query,
    // stays on record 2, and shows the updated value w. refrescar also keeps the position.
    DB_CHECK(TORM::RecargarQuery(q));
    QCOMPARE(q.recNo(), 2);
    QCOMPARE(q.field(0).asString(), QStringLiteral("w"));
    DB_CHECK(TORM::refrescar(q));
    QCOMPARE(q.recNo(), 2);

    DB_CHECK(m_schema.exec(QStringLiteral("DELETE FROM t")));
    DB_CHECK(TORM::RecargarQuery(q));
    // Once every row is deleted, reloading gives an empty query.
    QVERIFY(q.isEmpty());
}

void TestTorm::hostileColumnNames_data()
{
    QTest::addColumn<QString>("name");

    // Each name is a quoting hazard. "w1" matches a WHERE placeholder name, "a:b" contains a colon
    // that could be read as a parameter marker, and "1e5" reads like a number.
    QTest::newRow("blank") << "mi campo";
    QTest::newRow("quote") << "o'k";
    QTest::newRow("double quote") << "di\"jo";
    QTest::newRow("backquote") << "a`b";
    QTest::newRow("semicolon") << "x; DROP TABLE t";
    QTest::newRow("reserved word") << "order";
    QTest::newRow("number-like") << "1e5";
    QTest::newRow("a positional name") << "w1";
    QTest::newRow("colon inside") << "a:b";
    QTest::newRow("comment") << "c -- d #";
    QTest::newRow("unicode") << QStringLiteral("a\u00F1o \u20AC");
}

// Each operation works on a table and a column of the same odd name; the other table is
// never touched.
void TestTorm::hostileColumnNames()
{
    QFETCH(QString, name);
    // Only this test's own setup SQL uses the quoted name q; TORM always receives the raw name.
    // The column w2 shares its name with the second WHERE placeholder.
    const QString q = db::fNombreSQL(name);
    DB_CHECK(m_schema.exec("DROP TABLE IF EXISTS " + q));
    DB_CHECK(m_schema.exec("CREATE TABLE " + q + " (id INT AUTO_INCREMENT PRIMARY KEY, " + q
                           + " VARCHAR(20), w2 INT)"));
    // This row in t must still be alone at the end, which shows that no statement reached table t.
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO t (a, b) VALUES ('x', 1)")));

    qint64 id = 0;
    DB_CHECK(id = m_orm.Insert(name, {name, "w2"}, {"uno", 1}));
    QCOMPARE(id, qint64(1));
    DB_CHECK(m_orm.Insert(name, {name, "w2"}, {"dos", 2}));
    QCOMPARE(m_orm.Count(name), qint64(2));
    QCOMPARE(m_orm.Count(name, {name}, {"dos"}), qint64(1));

    bool done = false;
    // The column in both lists: the SET value and the WHERE value stay apart.
    DB_CHECK(done = m_orm.Update(name, {name, "w2"}, {"uno", 1}, {name}, {"tres"}));
    QVERIFY(done);
    // The raw text is written by hand here, so it needs the quoted q, while the id parameter is
    // bound by name.
    QCOMPARE(m_orm.QueryFirst("SELECT " + q + " FROM " + q + " WHERE id = :id", {"id"}, {1}),
             QVariant(QStringLiteral("tres")));
    QCOMPARE(m_orm.Count(name, {name}, {"dos"}), qint64(1));

    // Deleting by the odd column removes only the "dos" row, leaving one row in the table.
    DB_CHECK(done = m_orm.Delete(name, {name}, {"dos"}));
    QVERIFY(done);
    QCOMPARE(m_orm.Count(name), qint64(1));
    QCOMPARE(values(), QStringList{"x"});
    DB_CHECK(m_schema.exec("DROP TABLE " + q));
}

// A table name written bare used to become part of the statement: this one made Update
// rewrite every row of table y.
void TestTorm::tableNameCannotInject()
{
    const QString hostil = QStringLiteral("y SET v=:s1 WHERE :w1 OR 1 #");
    DB_CHECK(m_schema.exec(QStringLiteral("DROP TABLE IF EXISTS y")));
    DB_CHECK(m_schema.exec(QStringLiteral("CREATE TABLE y (v VARCHAR(20))")));
    DB_CHECK(m_schema.exec(QStringLiteral("INSERT INTO y VALUES ('intacto'), ('intacto')")));
    // The table with the hostile name is created beside a real table y holding two 'intacto' rows.
    // Those two rows must stay unchanged after every TORM call on the hostile name.
    DB_CHECK(m_schema.exec("DROP TABLE IF EXISTS " + db::fNombreSQL(hostil)));
    DB_CHECK(m_schema.exec("CREATE TABLE " + db::fNombreSQL(hostil) + " (v VARCHAR(20))"));
    DB_CHECK(m_schema.exec("INSERT INTO " + db::fNombreSQL(hostil) + " VALUES ('a')"));

    bool done = false;
    DB_CHECK(done = m_orm.Update(hostil, {"v"}, {"a"}, {"v"}, {"b"}));
    QVERIFY(done);
    QCOMPARE(m_orm.Count(hostil, {"v"}, {"b"}), qint64(1));
    // Table y still has both 'intacto' rows, so the Update touched only the backquoted table.
    QCOMPARE(m_orm.Count("y", {"v"}, {"intacto"}), qint64(2));
    DB_CHECK(m_orm.Insert(hostil, {"v"}, {"c"}));
    DB_CHECK(done = m_orm.Delete(hostil, {"v"}, {"b"}));
    QVERIFY(done);
    QCOMPARE(m_orm.Count(hostil), qint64(1));
    // Insert, then Delete of the updated row, leave one row in the hostile table and two in y.
    QCOMPARE(m_orm.Count("y"), qint64(2));
    DB_CHECK(m_schema.exec("DROP TABLE " + db::fNombreSQL(hostil)));
    DB_CHECK(m_schema.exec(QStringLiteral("DROP TABLE y")));
}

// QTEST_GUILESS_MAIN builds a main() without a GUI application object. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTorm)
#include "tst_torm.moc"
