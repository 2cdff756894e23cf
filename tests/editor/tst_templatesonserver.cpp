/*
 * Checks what the editor inserts for the user: the fixed list of completion templates, the
 * temporary-table snippet pair run as inserted, and that fFormatearStringSql leaves a statement's
 * rows unchanged. One scratch schema with table t is made in initTestCase() and destroyed in
 * cleanupTestCase(). rows() reads every row of a statement through db::Query as field values
 * joined with "|", which is what the comparisons use.
 */
#include "TestServer.h"

#include "db/Query.h"
#include "editor/CompletionTemplates.h"
#include "editor/SqlFormatter.h"

#include <QtTest>

using namespace editor;

// What the editor writes for the user runs on the server as it should.
class TestTemplatesOnServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void plantillas();
    void temporaryTable();
    void formattedRunsTheSame_data();
    void formattedRunsTheSame();

private:
    QString insertedText(const QString &shown) const;
    QStringList rows(const QString &sql);

    // Held by pointer so the schema is made in initTestCase() and dropped in cleanupTestCase(),
    // not at construction.
    std::unique_ptr<testsupport::ScratchSchema> m_db;
};

void TestTemplatesOnServer::initTestCase()
{
    m_db = std::make_unique<testsupport::ScratchSchema>(QStringLiteral("brenlo_tst_plantillas"));
    // The column name holds a comma and a keyword, so a formatter that split on either outside
    // backquotes would break the statements below; x = 2 has two rows for the grouping.
    DB_CHECK(m_db->exec(QStringLiteral("CREATE TABLE t (x INT, `from,x` VARCHAR(20))")));
    DB_CHECK(m_db->exec(QStringLiteral("INSERT INTO t VALUES (1,'a'),(2,'b'),(2,'c')")));
}

void TestTemplatesOnServer::cleanupTestCase()
{
    m_db.reset();
}

// Linear search by the shown label; returns an empty string when no template matches.
QString TestTemplatesOnServer::insertedText(const QString &shown) const
{
    for (const PlantillaSql &item : plantillasSql()) {
        if (item.mostrado == shown)
            return item.insertado;
    }
    return {};
}

QStringList TestTemplatesOnServer::rows(const QString &sql)
{
    db::Query query(&m_db->connection());
    query.setSql(sql);
    query.open();
    QStringList result;
    for (query.first(); !query.eof(); query.next()) {
        QStringList values;
        for (int i = 0; i < query.fieldCount(); ++i)
            values.append(query.field(i).asString());
        result.append(values.join(u'|'));
    }
    return result;
}

void TestTemplatesOnServer::plantillas()
{
    QCOMPARE(tituloPlantillas(), QStringLiteral("COMANDOS"));
    // The count and the indices below pin the template list's order.
    QCOMPARE(plantillasSql().size(), 42);
    QCOMPARE(plantillasSql().first().mostrado, QStringLiteral("CREATE TABLE"));
    QCOMPARE(plantillasSql().at(35).mostrado, QStringLiteral("CREATE TEMPORARY TABLE(snippet)"));
    QCOMPARE(plantillasSql().at(36).mostrado, QStringLiteral("DROP TEMPORARY TABLE"));
    QCOMPARE(plantillasSql().last().insertado,
             QStringLiteral("CASE variable\nWHEN 1 THEN \nWHEN 2 THEN \nWHEN 3 THEN \nELSE \nEND\n"));
}

// The temporary-table pair, run as inserted: the table exists between the two.
void TestTemplatesOnServer::temporaryTable()
{
    DB_CHECK(m_db->exec(insertedText(QStringLiteral("CREATE TEMPORARY TABLE(snippet)"))));
    DB_CHECK(m_db->exec(QStringLiteral("INSERT INTO temp_clientes (cliente_id, nombre) VALUES (7, 'x')")));
    // The row inserted with only cliente_id reads back with id 1, so the snippet's id column fills
    // itself.
    QCOMPARE(rows(QStringLiteral("SELECT id, cliente_id FROM temp_clientes")), QStringList{"1|7"});
    DB_CHECK(m_db->exec(insertedText(QStringLiteral("DROP TEMPORARY TABLE"))));
    // After the drop the table is gone, so the select must throw.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_db->exec(QStringLiteral("SELECT 1 FROM temp_clientes")));
    // Dropping what is no longer there is no error either.
    DB_CHECK(m_db->exec(insertedText(QStringLiteral("DROP TEMPORARY TABLE"))));
}

void TestTemplatesOnServer::formattedRunsTheSame_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("aggregates") << "select x, count(*), sum(x), max(`from,x`) from t group by x order by x";
    // Commas, parentheses and keywords sit inside a string and a backquoted name.
    QTest::newRow("strings and names") << "select 'a,b (from) where', `from,x` from t where x in (1,2) order by `from,x`";
    // The line comment hides "from, where" up to the line break, which the formatter must keep.
    QTest::newRow("comment") << "select x -- from, where\nfrom t where x=2 order by 1";
    // 1--(2) is 1 minus -2, giving 3; a blank between the minus signs would turn the rest into a
    // comment.
    QTest::newRow("double minus") << "select 1--(2), substring('abc',2), cast(x as char) from t order by x";
    QTest::newRow("join") << "select a.x from t a join t b on a.x=b.x where a.`from,x`='a'";
}

// Formatting changes the layout, never what the statement returns.
void TestTemplatesOnServer::formattedRunsTheSame()
{
    QFETCH(QString, sql);
    QStringList expected;
    QStringList formatted;
    // DB_CHECK around the assignment turns a server error into a test failure.
    DB_CHECK(expected = rows(sql));
    DB_CHECK(formatted = rows(fFormatearStringSql(sql)));
    // A non-empty result keeps the comparison from passing on two empty lists.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(formatted, expected);
}

QTEST_GUILESS_MAIN(TestTemplatesOnServer)
#include "tst_templatesonserver.moc"
