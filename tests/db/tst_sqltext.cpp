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
    void cambiosDdl_data();
    void cambiosDdl();

private:
    // Declared before m_cx, so it is built before the connection and destroyed after it.
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_sqltext")};
    db::Connection m_cx;
};

void TestSqlText::initTestCase()
{
    // The connection opened here on the scratch schema serves literalReadBack. The other slots
    // only parse text.
    DB_CHECK(testsupport::connectTo(m_cx, m_schema.name()));
}

void TestSqlText::literalReadBack_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QChar>("comilla");
    // Each text tests quoting in its own way: a quote of one kind or the other, backslashes (one
    // of them at the very end), control characters, a character outside the BMP next to doubled
    // quotes, and an embedded NUL.
    const QString dificiles[] = {QStringLiteral("O'Neil"), QStringLiteral("dice \"hola\""), QStringLiteral("a\\b\\'c"),
                                 QStringLiteral("fin\\"), QStringLiteral("línea\nnueva\ttab"),
                                 QString::fromUtf8("año 😀 ''"), QStringLiteral("nul:") + QChar(0) + QStringLiteral(":")};
    // Each text makes two rows, one for each quote character, with the same number; i moves on
    // only after the second row.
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
    // The server parses the literal from fLiteralCadena and returns its value, so equality shows
    // the quoting survives the trip for that quote character.
    q.setSql(QStringLiteral("SELECT ") + db::fLiteralCadena(texto, comilla) + QStringLiteral(" AS v"));
    DB_CHECK(q.open());
    QCOMPARE(q.field(0).asString(), texto);
}

void TestSqlText::tablaDelFrom_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("tabla");
    // The offset in sql where the name token begins, counting its opening backquote. For example,
    // in "SELECT `a b`.x FROM `a b`" it is 20. A value of -1 means no table was found.
    QTest::addColumn<int>("inicio");
    QTest::newRow("plain") << "SELECT a FROM pedidos WHERE x" << "pedidos" << 14;
    QTest::newRow("backquoted") << "SELECT `a b`.x FROM `a b`" << "a b" << 20;
    QTest::newRow("doubled backquote") << "select * from `x``y`" << "x`y" << 14;
    // The FROM inside the string is skipped; "t" sits at offset 24, after the 11-character literal
    // at offsets 7 to 17 and " FROM ".
    QTest::newRow("from in a string first") << "SELECT 'from nada' FROM t" << "t" << 24;
    // The comment is skipped, and so are the newline and space after FROM: the name starts at 28.
    QTest::newRow("from in a comment first") << "SELECT /* from c */ 1 FROM\n t2" << "t2" << 28;
    // An unclosed backquote takes the rest of the text as the name.
    QTest::newRow("unterminated backquote") << "select * from `ab" << "ab" << 14;
    // The doubled backquotes still fold to single ones before the text runs out, which gives a`b`.
    QTest::newRow("unterminated after a doubled backquote") << "select * from `a``b``" << "a`b`" << 14;
    QTest::newRow("none") << "SELECT 1" << "" << -1;
}

void TestSqlText::tablaDelFrom()
{
    QFETCH(QString, sql);
    QFETCH(QString, tabla);
    QFETCH(int, inicio);
    const std::optional<db::NombreEnTexto> t = db::fTablaDelFrom(sql);
    // A missing result compares as an empty name with start -1.
    QCOMPARE(t ? t->nombre : QString(), tabla);
    QCOMPARE(t ? int(t->inicio) : -1, inicio);
}

void TestSqlText::tablasLeidas_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("tablas");
    // The view text the server stores: backquoted names, the alias p, a string holding "from", and
    // a join inside parentheses. Only v_b and padre are read.
    QTest::newRow("server's view text")
        << "select `v_b`.`id` AS `v_c`,'from v_d' AS `s` from (`v_b` join `padre` `p` on(`p`.`id` = `v_b`.`id`))"
        << QStringList{"v_b", "padre"};
    // The word after AS is an alias, even when it looks like a table name.
    QTest::newRow("alias named like a table") << "SELECT id AS otra FROM t AS otra2" << QStringList{"t"};
    // A schema-qualified name comes back with esquema set, whether it is quoted or not.
    QTest::newRow("schema") << "select * from `db`.`t` left join db2.u on 1" << QStringList{"db.t", "db2.u"};
    // In a comma list the aliases x and y are skipped and the table c in parentheses is read.
    QTest::newRow("comma list") << "SELECT * FROM a x, `b`, (c) AS y WHERE 1" << QStringList{"a", "b", "c"};
    // The comma after the subquery does not continue s's FROM list, so x is not taken as a table.
    QTest::newRow("comma after a subquery") << "SELECT (SELECT 1 FROM s), x FROM t" << QStringList{"s", "t"};
    QTest::newRow("subqueries") << "SELECT (SELECT 1 FROM s) FROM (SELECT * FROM d) q WHERE x IN (SELECT y FROM e)"
                                << QStringList{"s", "d", "e"};
    // The FROM inside extract() and trim() is function syntax, not a table source.
    QTest::newRow("function FROM") << "select extract(year from `f`) AS y, trim(both 'x' from g) from h"
                                   << QStringList{"h"};
    // The CTE names w and z are not tables, but their bodies are scanned, so k is found.
    QTest::newRow("WITH names") << "WITH w AS (SELECT 1 FROM k), z (a) AS (SELECT 2) SELECT * FROM w JOIN z JOIN m"
                                << QStringList{"k", "m"};
    // "t" in double quotes is a string here, so no table is read.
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
    // INSERT INTO, UPDATE IGNORE with a schema, DELETE FROM, and REPLACE without INTO all count as
    // writes.
    QTest::newRow("trigger body") << "BEGIN\n  INSERT INTO `log` (x) VALUES (OLD.id);\n  UPDATE IGNORE db.cuenta SET n = 1;\n"
                                     "  DELETE FROM tmp WHERE 1;\n  REPLACE r VALUES (1);\nEND"
                                  << QStringList{"log", "db.cuenta", "tmp", "r"};
    // The REPLACE() function, FOR UPDATE, ON DUPLICATE KEY UPDATE and a string that looks like an
    // insert are not writes; only u is written.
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

namespace {

QString fTexto(const db::CambioDdl &c)
{
    // Both arrays are indexed by the integer value of c.accion and c.objeto, so their order has to
    // follow the order of those enums.
    static const char *const acciones[] = {"crear", "modificar", "eliminar", "renombrar"};
    static const char *const objetos[] = {"base", "tabla", "vista", "procedimiento", "funcion", "trigger", "evento"};
    const auto nombre = [](const QString &esquema, const QString &n) {
        return esquema.isEmpty() ? n : esquema + QLatin1Char('.') + n;
    };
    QString texto = QLatin1String(acciones[int(c.accion)]) + QLatin1Char(' ') + QLatin1String(objetos[int(c.objeto)])
        + QLatin1Char(' ');
    // Only a rename carries a previous name, printed before the arrow, as in "renombrar tabla a ->
    // s.b".
    if (c.accion == db::AccionDdl::Renombrar)
        texto += nombre(c.esquemaAnterior, c.anterior) + QStringLiteral(" -> ");
    return texto + nombre(c.esquema, c.nombre);
}

} // namespace

void TestSqlText::cambiosDdl_data()
{
    QTest::addColumn<QString>("sql");
    // The delimiter in force when the text starts; an empty one means only the first statement is
    // read.
    QTest::addColumn<QString>("delimitador");
    QTest::addColumn<QStringList>("cambios");
    const QString pc = QStringLiteral(";");
    QTest::newRow("create table") << "CREATE TABLE t (id INT)" << pc << QStringList{"crear tabla t"};
    // A backquoted name holding ;, -- and doubled backquotes stays one name, with each doubled
    // backquote folded to one.
    QTest::newRow("hostile name") << "create table `drop table x; -- ``y``` (a int)" << pc
                                  << QStringList{"crear tabla drop table x; -- `y`"};
    QTest::newRow("qualified, quoted") << "CREATE TABLE IF NOT EXISTS `mi db`.`t.1` LIKE otra" << pc
                                       << QStringList{"crear tabla mi db.t.1"};
    QTest::newRow("or replace") << "CREATE OR REPLACE TABLE s.t AS SELECT 1" << pc << QStringList{"crear tabla s.t"};
    QTest::newRow("comments and strings")
        << "/* DROP TABLE a; */ -- DROP TABLE b\n CREATE /* x */ VIEW v AS SELECT 'DROP TABLE c'" << pc
        << QStringList{"crear vista v"};
    // DELIMITER lines change the delimiter partway through, so DROP TABLE inside the body is not
    // reported; after DELIMITER ; the DROP PROCEDURE is read.
    QTest::newRow("delimiter lines")
        << "DELIMITER //\nCREATE PROCEDURE p() BEGIN DROP TABLE t; END//\nDELIMITER ;\nDROP PROCEDURE IF EXISTS p;"
        << pc << QStringList{"crear procedimiento p", "eliminar procedimiento p"};
    // The body's own statements are not reported, even though ; ends each of them.
    QTest::newRow("body under ;") << "CREATE PROCEDURE p() BEGIN DROP TABLE t; CREATE TABLE u (a INT); END" << pc
                                  << QStringList{"crear procedimiento p"};
    // A DEFINER clause, here a backquoted user@host, is skipped before the kind of object.
    QTest::newRow("definer quoted") << "CREATE DEFINER=`root`@`localhost` TRIGGER `db`.`tr` BEFORE INSERT ON t "
                                       "FOR EACH ROW SET @a = 1"
                                    << pc << QStringList{"crear trigger db.tr"};
    QTest::newRow("definer strings") << "CREATE DEFINER='a'@'%' EVENT IF NOT EXISTS ev ON SCHEDULE EVERY 1 DAY "
                                        "DO DELETE FROM t"
                                     << pc << QStringList{"crear evento ev"};
    QTest::newRow("view options") << "CREATE OR REPLACE ALGORITHM=MERGE DEFINER=CURRENT_USER() SQL SECURITY INVOKER "
                                     "VIEW s.v AS SELECT 1"
                                  << pc << QStringList{"crear vista s.v"};
    // Executable comments in a dump are read as code, even when one statement spans three of them.
    QTest::newRow("dump's executable comments")
        << "/*!50001 CREATE ALGORITHM=UNDEFINED */\n/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */\n"
           "/*!50001 VIEW `v1` AS select 1 AS `a` */;"
        << pc << QStringList{"crear vista v1"};
    QTest::newRow("aggregate function") << "CREATE OR REPLACE AGGREGATE FUNCTION f(x INT) RETURNS INT BEGIN RETURN 1; END"
                                        << pc << QStringList{"crear funcion f"};
    QTest::newRow("drop list") << "DROP TABLE IF EXISTS a, `b`, s.c CASCADE" << pc
                               << QStringList{"eliminar tabla a", "eliminar tabla b", "eliminar tabla s.c"};
    // Temporary tables are not reported.
    QTest::newRow("temporary tables") << "DROP TEMPORARY TABLE t; CREATE TEMPORARY TABLE u (a INT)" << pc
                                      << QStringList{};
    QTest::newRow("databases") << "DROP DATABASE IF EXISTS `x``y`; CREATE SCHEMA s" << pc
                               << QStringList{"eliminar base x`y", "crear base s"};
    // Each pair in the list is a separate rename; the WAIT clause between names is skipped.
    QTest::newRow("rename table") << "RENAME TABLE a TO b, s.c WAIT 3 TO s.d" << pc
                                  << QStringList{"renombrar tabla a -> b", "renombrar tabla s.c -> s.d"};
    QTest::newRow("alter rename") << "ALTER TABLE a RENAME TO s.b" << pc << QStringList{"renombrar tabla a -> s.b"};
    // RENAME COLUMN is a modification of the table, and the RENAME TO inside the COMMENT string is
    // ignored.
    QTest::newRow("alter a column") << "ALTER TABLE t RENAME COLUMN a TO b, ADD c INT COMMENT 'RENAME TO z'" << pc
                                    << QStringList{"modificar tabla t"};
    QTest::newRow("alter event rename") << "ALTER EVENT e ON SCHEDULE EVERY 2 DAY RENAME TO e2" << pc
                                        << QStringList{"renombrar evento e -> e2"};
    QTest::newRow("alter view") << "ALTER DEFINER=root@localhost VIEW v AS SELECT 2" << pc
                                << QStringList{"modificar vista v"};
    // ALTER DATABASE without a name reports nothing; only the named one is reported.
    QTest::newRow("alter database") << "ALTER DATABASE CHARACTER SET utf8mb4; ALTER DATABASE d COLLATE utf8mb4_bin" << pc
                                    << QStringList{"modificar base d"};
    // Creating or dropping an index counts as modifying its table.
    QTest::newRow("indexes") << "CREATE UNIQUE INDEX IF NOT EXISTS i ON s.t (a); DROP INDEX i ON t" << pc
                             << QStringList{"modificar tabla s.t", "modificar tabla t"};
    // Strings, an INSERT into a table whose name starts with drop, users, TRUNCATE and servers are
    // not reported.
    QTest::newRow("not ddl") << "SELECT 'CREATE TABLE x'; INSERT INTO drop_log VALUES ('DROP TABLE y'); CREATE USER u; "
                                "DROP USER u; TRUNCATE t; CREATE SERVER s FOREIGN DATA WRAPPER mysql "
                                "OPTIONS (DATABASE 'd')"
                             << pc << QStringList{};
    QTest::newRow("delimiter in a string") << "CREATE TABLE t (a VARCHAR(5) DEFAULT ';'); DROP VIEW u" << pc
                                           << QStringList{"crear tabla t", "eliminar vista u"};
    // With no delimiter only the first statement is read, so DROP TABLE b is ignored.
    QTest::newRow("one statement") << "CREATE TABLE a (x INT); DROP TABLE b" << QString() << QStringList{"crear tabla a"};
    QTest::newRow("other delimiter") << "CREATE TABLE a (x INT)$$ DROP FUNCTION IF EXISTS f $$" << "$$"
                                     << QStringList{"crear tabla a", "eliminar funcion f"};
}

void TestSqlText::cambiosDdl()
{
    QFETCH(QString, sql);
    QFETCH(QString, delimitador);
    QFETCH(QStringList, cambios);
    QStringList leidos;
    for (const db::CambioDdl &c : db::fCambiosDdl(sql, delimitador))
        leidos << fTexto(c);
    QCOMPARE(leidos, cambios);
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
