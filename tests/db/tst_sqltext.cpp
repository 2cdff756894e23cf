// The SQL-text toolkit: string literals the server reads back unchanged, the FROM's table
// found only in code, and the tables a query reads.
#include "TestServer.h"

#include "db/Query.h"
#include "db/SqlText.h"

#include <QTest>

#include <memory>

class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void literalReadBack_data();
    void literalReadBack();
    void tablaDelFrom_data();
    void tablaDelFrom();
    void tablasLeidas_data();
    void tablasLeidas();
    void tablasEscritas_data();
    void tablasEscritas();

private:
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_sqltext")};
    db::Connection m_cx;
};

void TestSqlText::initTestCase()
{
    DB_CHECK(testsupport::connectTo(m_cx, m_schema.name()));
}

void TestSqlText::literalReadBack_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QChar>("comilla");
    const QString dificiles[] = {QStringLiteral("O'Neil"), QStringLiteral("dice \"hola\""), QStringLiteral("a\\b\\'c"),
                                 QStringLiteral("fin\\"), QStringLiteral("línea\nnueva\ttab"),
                                 QString::fromUtf8("año 😀 ''"), QStringLiteral("nul:") + QChar(0) + QStringLiteral(":")};
    int i = 0;
    for (const QString &t : dificiles) {
        QTest::addRow("simples %d", i) << t << QChar(u'\'');
        QTest::addRow("dobles %d", i++) << t << QChar(u'"');
    }
}

void TestSqlText::literalReadBack()
{
    QFETCH(QString, texto);
    QFETCH(QChar, comilla);
    db::Query q(&m_cx);
    q.setSql(QStringLiteral("SELECT ") + db::fLiteralCadena(texto, comilla) + QStringLiteral(" AS v"));
    DB_CHECK(q.open());
    QCOMPARE(q.field(0).asString(), texto);
}

void TestSqlText::tablaDelFrom_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<int>("inicio");
    QTest::newRow("plain") << "SELECT a FROM pedidos WHERE x" << "pedidos" << 14;
    QTest::newRow("backquoted") << "SELECT `a b`.x FROM `a b`" << "a b" << 20;
    QTest::newRow("doubled backquote") << "select * from `x``y`" << "x`y" << 14;
    QTest::newRow("from in a string first") << "SELECT 'from nada' FROM t" << "t" << 24;
    QTest::newRow("from in a comment first") << "SELECT /* from c */ 1 FROM\n t2" << "t2" << 28;
    QTest::newRow("unterminated backquote") << "select * from `ab" << "ab" << 14;
    QTest::newRow("unterminated after a doubled backquote") << "select * from `a``b``" << "a`b`" << 14;
    QTest::newRow("none") << "SELECT 1" << "" << -1;
}

void TestSqlText::tablaDelFrom()
{
    QFETCH(QString, sql);
    QFETCH(QString, tabla);
    QFETCH(int, inicio);
    const std::optional<db::NombreEnTexto> t = db::fTablaDelFrom(sql);
    QCOMPARE(t ? t->nombre : QString(), tabla);
    QCOMPARE(t ? int(t->inicio) : -1, inicio);
}

void TestSqlText::tablasLeidas_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("tablas");
    QTest::newRow("server's view text")
        << "select `v_b`.`id` AS `v_c`,'from v_d' AS `s` from (`v_b` join `padre` `p` on(`p`.`id` = `v_b`.`id`))"
        << QStringList{"v_b", "padre"};
    QTest::newRow("alias named like a table") << "SELECT id AS otra FROM t AS otra2" << QStringList{"t"};
    QTest::newRow("schema") << "select * from `db`.`t` left join db2.u on 1" << QStringList{"db.t", "db2.u"};
    QTest::newRow("comma list") << "SELECT * FROM a x, `b`, (c) AS y WHERE 1" << QStringList{"a", "b", "c"};
    QTest::newRow("comma after a subquery") << "SELECT (SELECT 1 FROM s), x FROM t" << QStringList{"s", "t"};
    QTest::newRow("subqueries") << "SELECT (SELECT 1 FROM s) FROM (SELECT * FROM d) q WHERE x IN (SELECT y FROM e)"
                                << QStringList{"s", "d", "e"};
    QTest::newRow("function FROM") << "select extract(year from `f`) AS y, trim(both 'x' from g) from h"
                                   << QStringList{"h"};
    QTest::newRow("WITH names") << "WITH w AS (SELECT 1 FROM k), z (a) AS (SELECT 2) SELECT * FROM w JOIN z JOIN m"
                                << QStringList{"k", "m"};
    QTest::newRow("comments and strings") << "SELECT 1 /* FROM x */ -- FROM y\n FROM \"t\"" << QStringList{};
    QTest::newRow("straight_join") << "select 1 from a straight_join b" << QStringList{"a", "b"};
}

void TestSqlText::tablasLeidas()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, tablas);
    QStringList leidas;
    for (const db::TablaLeida &t : db::fTablasLeidas(sql))
        leidas << (t.esquema.isEmpty() ? t.nombre : t.esquema + QLatin1Char('.') + t.nombre);
    QCOMPARE(leidas, tablas);
}

void TestSqlText::tablasEscritas_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("tablas");
    QTest::newRow("trigger body") << "BEGIN\n  INSERT INTO `log` (x) VALUES (OLD.id);\n  UPDATE IGNORE db.cuenta SET n = 1;\n"
                                     "  DELETE FROM tmp WHERE 1;\n  REPLACE r VALUES (1);\nEND"
                                  << QStringList{"log", "db.cuenta", "tmp", "r"};
    QTest::newRow("not a write") << "SELECT REPLACE(a, 'b', 'c') FROM t FOR UPDATE; "
                                    "INSERT INTO u VALUES (1) ON DUPLICATE KEY UPDATE v = 2; SET @s = 'insert into x'"
                                 << QStringList{"u"};
}

void TestSqlText::tablasEscritas()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, tablas);
    QStringList escritas;
    for (const db::TablaLeida &t : db::fTablasEscritas(sql))
        escritas << (t.esquema.isEmpty() ? t.nombre : t.esquema + QLatin1Char('.') + t.nombre);
    QCOMPARE(escritas, tablas);
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
