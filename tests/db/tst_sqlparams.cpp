/*
 * Checks how db::SqlParams finds named :parameters in SQL text and rewrites them. names() runs
 * each snippet from the table through parse() and compares names() with the list expected.
 * substitute() parses a text and then hands that same text to substitute(), with a callback that
 * gives the bytes for a parameter index. manyDistinctNames() checks counts, order and indices on a
 * large input. Every case builds a fresh SqlParams, and parse() runs before names(),
 * occurrences(), indexOf() or substitute().
 */
#include "db/SqlParams.h"

#include <QTest>

using db::SqlParams;

class TestSqlParams : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void substitute();
    void manyDistinctNames();
};

void TestSqlParams::names_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("plain") << "select * from t where a = :a and b = :b" << QStringList{"a", "b"};
    // Names match without regard to case, and the spelling seen first (db) is the one kept.
    QTest::newRow("repeated, case-insensitive") << "where a = :db or b = :DB" << QStringList{"db"};
    // A doubled quote stays inside the single-quoted literal, so :y is still string text and only
    // :z counts.
    QTest::newRow("in single quotes") << "select ':x', 'it''s :y' from t where c = :z" << QStringList{"z"};
    // The backslash escapes the double quote, so the literal runs on past :y and nothing is found.
    QTest::newRow("in double quotes") << "select \":x\" , \"a\\\":y\"" << QStringList{};
    QTest::newRow("in backquotes") << "select `a:b` from t" << QStringList{};
    QTest::newRow("line comment") << "select 1 -- :x\n, :y" << QStringList{"y"};
    QTest::newRow("hash comment") << "select 1 # :x\n, :y" << QStringList{"y"};
    QTest::newRow("block comment") << "select /* :x */ :y" << QStringList{"y"};
    QTest::newRow("double colon") << "select a::b" << QStringList{};
    // The colon of := is not the start of a name; :v after the space is.
    QTest::newRow("assignment") << "set @a:=1, @b := :v" << QStringList{"v"};
    QTest::newRow("time literal") << "select '10:00:00', :t" << QStringList{"t"};
    QTest::newRow("lone colon") << "select : from" << QStringList{};
    QTest::newRow("underscore and digits") << "where x = :p_1 and y=:2b" << QStringList{"p_1", "2b"};
    QTest::newRow("executable comment is code") << "/*!50001 select :a */ /* :b */" << QStringList{"a"};
    // A name ends at a delimiter character such as ; or $.
    QTest::newRow("before a delimiter") << "select :a;select :b$$" << QStringList{"a", "b"};
    // A colon after a label, backquoted or not, does not start a parameter.
    QTest::newRow("labels") << "body:BEGIN lbl:LOOP w:WHILE r:REPEAT `q`:BEGIN END body" << QStringList{};
    QTest::newRow("label and parameter") << "b1:BEGIN select :id; END b1" << QStringList{"id"};
    // Folding covers non-ASCII letters, so :ñU joins :Ñu, which keeps its first spelling.
    QTest::newRow("unicode, case-folded") << QString::fromUtf8("select :Ñu, :ñU, :straße") << QStringList{QString::fromUtf8("Ñu"), QString::fromUtf8("straße")};
}

void TestSqlParams::names()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    SqlParams p;
    p.parse(sql);
    QCOMPARE(p.names(), names);
}

void TestSqlParams::substitute()
{
    SqlParams p;
    const QString sql = QStringLiteral("select :a, 'ñ:a', :b, :A");
    p.parse(sql);
    // Index 0 is a and index 1 is b, so :a and :A both become 1 and :b becomes 'x', while 'ñ:a'
    // stays as it is.
    const QByteArray out = p.substitute(sql, [](int i) { return i == 0 ? QByteArray("1") : QByteArray("'x'"); });
    QCOMPARE(QString::fromUtf8(out), QStringLiteral("select 1, 'ñ:a', 'x', 1"));
}

// Names are looked up by hash: a text of 40,000 distinct names (twice each) parses in one
// pass. The old scan compared each name with every earlier one and took seconds here.
void TestSqlParams::manyDistinctNames()
{
    constexpr int count = 40000;
    QString sql;
    for (int i = 0; i < count; ++i)
        sql += QStringLiteral("select :n%1, :N%1;\n").arg(i);
    SqlParams p;
    p.parse(sql);
    QCOMPARE(p.names().size(), count);
    QCOMPARE(int(p.occurrences().size()), 2 * count);
    // Lookup is case-insensitive: N39999 finds n39999, the last of the 40,000 names added, at
    // index 39999.
    QCOMPARE(p.indexOf(QStringLiteral("N39999")), count - 1);
    // The last occurrence is :N39999 in the final line, and it points at the same index as
    // :n39999.
    QCOMPARE(p.occurrences().back().param, count - 1);
}

QTEST_GUILESS_MAIN(TestSqlParams)
#include "tst_sqlparams.moc"
