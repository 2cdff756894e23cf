/*
 * Each of four text rewrites (keyword case with the editor's keyword set, the pretty printer,
 * parameter substitution and the routine editors' normaliser) is checked against the same rows of
 * texts(). compare() takes the current row's script, rewrites it, then runs the original and the
 * rewrite through outcome(), which splits each into statements and records headers, rows, errors
 * and the schema's routine definitions. All tests share one scratch schema, filled once in
 * initTestCase(), so every script must leave its tables and routines as it found them, because it
 * runs twice per test and again in each later test.
 */
#include "TestServer.h"

#include "db/Script.h"
#include "db/SqlParams.h"
#include "editor/EditorKeywords.h"
#include "editor/KeywordCase.h"
#include "editor/SqlFormatter.h"
#include "forms/Td.h"

#include <QTest>

#include <functional>

#include <mysql.h>

// Every rewrite of SQL text the program makes keeps what the server reads: only blanks and
// the case of words the server reads as keywords change. Each text runs on the server as
// written and as rewritten, and gives the same rows (with the same column names) and the
// same routines.
class TestSqlRewrite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Each data function reuses texts(), so every rewrite is tried on exactly the same scripts.
    void keywordCase_data() { texts(); }
    void keywordCase();
    void prettyPrinter_data() { texts(); }
    void prettyPrinter();
    void parameterScan_data() { texts(); }
    void parameterScan();
    void routineNormaliser_data() { texts(); }
    void routineNormaliser();

private:
    // Each row fills the single "script" column; a script that inserts rows deletes them again,
    // and one that creates routines drops them first with IF EXISTS, so a second run starts from
    // the same state.
    void texts();
    // What running the script gives: every row of every statement, with its column names,
    // then the definition of every routine of the schema (blanks taken out, case folded:
    // the body is kept as written).
    QStringList outcome(const QString &script);
    // Reads the "script" column with QFETCH, so it can only be called from a test function that
    // has a data function.
    void compare(const std::function<QString(const QString &)> &rewrite);

    // Shared by every test function and every row.
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_rewrite")};
};

// The rows here are what the scripts' expected results depend on; the third row of year has a NULL
// status so a filter on it has something to drop.
void TestSqlRewrite::initTestCase()
{
    // Tables named after words the server reads as keywords elsewhere, and columns named
    // after reserved words.
    for (const char *sql : {
             "CREATE TABLE year (id INT PRIMARY KEY, day INT, status VARCHAR(10))",
             "CREATE TABLE day (id INT PRIMARY KEY, text VARCHAR(20), name VARCHAR(20), date DATE)",
             "CREATE TABLE status (id INT PRIMARY KEY, `from` INT, `select` INT)",
             "INSERT INTO year VALUES (1, 10, 'a'), (2, 20, 'b'), (3, 30, NULL)",
             "INSERT INTO day VALUES (1, 'uno', 'Uno', '2024-01-31'), (2, 'select', 'end', '2025-02-01')",
             "INSERT INTO status VALUES (1, 7, 8), (2, 9, 10)",
         })
        DB_CHECK(m_schema.exec(QString::fromLatin1(sql)));
}

void TestSqlRewrite::texts()
{
    QTest::addColumn<QString>("script");

    // The join pairs ids 1 and 2, and the NULL filter removes id 3, so two rows come back.
    QTest::newRow("tables named after keywords")
        << "select year.id, year.day, day.text, day.name, year.status from year join day on day.id = year.id "
           "where year.status is not null order by year.id";
    // year, month and day are used both as functions on the date column and as aliases, with and
    // without AS; the aliases become the column headers that outcome() compares.
    QTest::newRow("functions of the same names")
        << "select year(date) as year, month(date) month, day(date) as day, count(*) as count, sum(id) sum "
           "from day group by year(date), month(date), day(date) order by 1";
    // After a qualifier, from and select are column names; outcome() records the headers, so a
    // rewrite that changed their case would show up even though the server reads the same column.
    QTest::newRow("qualified keyword columns")
        << "SELECT x.from, x.select, h.id FROM status h JOIN status AS x ON x.id = h.id "
           "LEFT OUTER JOIN year y ON y.id = h.id ORDER BY h.id";
    // The final delete removes row 9 again, so year keeps its three rows for the next run.
    QTest::newRow("insert and update on keyword tables")
        << "insert into year (id, day, status) values (9, 90, 'x');\n"
           "update year set day = day + 1, status = 'y' where id = 9;\n"
           "select id, day, status from year where id = 9;\n"
           "delete from year where id = 9";
    // The server runs the contents of these version comments; the middle one returns rows, and the
    // first and third save and restore character_set_client around it.
    QTest::newRow("executable comments")
        << "/*!40101 SET @saved = @@character_set_client */;\n"
           "/*!50003 select day.id, day.text from day order by day.id */;\n"
           "/*!40101 SET character_set_client = @saved */;";
    // Keywords sit inside a single-quoted string, a double-quoted string, a line comment and a
    // block comment, none of which a rewrite may touch.
    QTest::newRow("strings and comments holding keywords")
        << "select 'select year from day' as t, \"end body:BEGIN\" u -- from year join\n"
           "from day /* where year.id = 1 order by */ where text <> 'FROM' order by id";
    // day and year are parameters and status a local variable, named like the tables; the loops
    // take status to 3, then 8, then 10, so the call returns 10, 3, 3.
    QTest::newRow("routine with labelled blocks")
        << "DROP PROCEDURE IF EXISTS etiquetas;\n"
           "DELIMITER ;;\n"
           "CREATE PROCEDURE etiquetas(IN day INT, year INT)\n"
           "body:BEGIN\n"
           "  DECLARE status INT DEFAULT 0;\n"
           "  lbl:LOOP\n"
           "    SET status = status + 1;\n"
           "    IF status >= day THEN LEAVE lbl; END IF;\n"
           "  END LOOP lbl;\n"
           "  w:WHILE status < year DO SET status = status + 1; END WHILE w;\n"
           "  r:REPEAT SET status = status + 1; UNTIL status >= year + 2 END REPEAT r;\n"
           "  SELECT status, (SELECT count(*) FROM year) AS year, day;\n"
           "END body ;;\n"
           "DELIMITER ;\n"
           "CALL etiquetas(3, 8);";
    // The cursor sums year.day over ids up to the parameter: suma_dias(2) gives 10+20 = 30 and
    // suma_dias(3) gives 60.
    QTest::newRow("function with a label and a cursor")
        << "DROP FUNCTION IF EXISTS suma_dias;\n"
           "DELIMITER $$\n"
           "CREATE FUNCTION suma_dias(year INT) RETURNS INT READS SQL DATA\n"
           "b:BEGIN\n"
           "  DECLARE done INT DEFAULT 0;\n"
           "  DECLARE day INT;\n"
           "  DECLARE total INT DEFAULT 0;\n"
           "  DECLARE c CURSOR FOR SELECT year.day FROM year WHERE year.id <= year;\n"
           "  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;\n"
           "  OPEN c;\n"
           "  l: LOOP\n"
           "    FETCH c INTO day;\n"
           "    IF done THEN LEAVE l; END IF;\n"
           "    SET total = total + ifnull(day, 0);\n"
           "  END LOOP l;\n"
           "  CLOSE c;\n"
           "  RETURN total;\n"
           "END b$$\n"
           "DELIMITER ;\n"
           "SELECT suma_dias(2) AS total, suma_dias(3) AS year;";
    // A -- with no blank after it is a minus before a negation, not a comment: a is 5-(-1) = 6, b
    // is 7-(-2) = 9, c is 3-(-4) = 7, while "-- if" with a blank comments out the rest of the
    // line, so d is 2.
    QTest::newRow("minus a negated call")
        << "select 5--if (1, 1, 2) as a, 7--if (0, 1, 2) as b, 3--n.id as c, 2 -- if (1, 1, 2)\n as d\n"
           "from (select 4 as id) as n";
    // Here delimiter is an alias's source column, not the client command; the result header must
    // stay d.
    QTest::newRow("a column named delimiter")
        << "select id, delimiter d\nfrom (select 1 as id, 2 as delimiter) as t";
    // The temporary table is dropped at the end, and its column year is filled by the year()
    // function.
    QTest::newRow("temporary table and engine")
        << "drop temporary table if exists tmp_day;\n"
           "create temporary table tmp_day (id int, year int) engine=memory;\n"
           "insert into tmp_day (id, year) select id, year(date) from day;\n"
           "select id, year from tmp_day order by id;\n"
           "drop temporary table tmp_day;";
}

QStringList TestSqlRewrite::outcome(const QString &script)
{
    QStringList lines;
    db::Connection &connection = m_schema.connection();
    // Each statement runs on its own, so a rewrite that merged or split statements changes the
    // lines.
    for (const QString &statement : db::Script::split(script)) {
        db::ExecResult result;
        try {
            connection.executeWithResult(statement.toUtf8(), [&](st_mysql_res *res) {
                const unsigned columns = mysql_num_fields(res);
                QStringList names;
                for (unsigned i = 0; i < columns; ++i)
                    names << QString::fromUtf8(mysql_fetch_field_direct(res, i)->name);
                // The header is bracketed so it cannot equal a data row of the same values.
                lines << u'[' + names.join(u'|') + u']';
                while (MYSQL_ROW row = mysql_fetch_row(res)) {
                    QStringList fields;
                    for (unsigned i = 0; i < columns; ++i)
                        fields << (row[i] ? QString::fromUtf8(row[i]) : QStringLiteral("NULL"));
                    lines << fields.join(u'|');
                }
            }, result);
        } catch (const db::DbError &e) {
            // A failing statement is recorded rather than ending the run, so the rest of the
            // script still runs and the error shows up in the comparison.
            lines << QStringLiteral("error: ") + e.message();
        }
    }
    db::ExecResult routines;
    connection.executeWithResult(
        QStringLiteral("SELECT ROUTINE_NAME, ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                       "WHERE ROUTINE_SCHEMA = '%1' ORDER BY 1").arg(m_schema.name()).toUtf8(),
        [&](st_mysql_res *res) {
            while (MYSQL_ROW row = mysql_fetch_row(res)) {
                // Blanks and case of the stored body are taken out because the rewrites may change
                // exactly those.
                QString body = QString::fromUtf8(row[1]).toCaseFolded();
                body.removeIf([](QChar c) { return c.isSpace(); });
                lines << QString::fromUtf8(row[0]) + u' ' + body;
            }
        },
        routines);
    return lines;
}

void TestSqlRewrite::compare(const std::function<QString(const QString &)> &rewrite)
{
    QFETCH(QString, script);
    const QString rewritten = rewrite(script);
    // The original runs first; its DROP ... IF EXISTS statements then let the rewrite recreate the
    // same routines.
    const QStringList before = outcome(script);
    for (const QString &line : before)
        QVERIFY2(!line.startsWith(QLatin1String("error: ")), qPrintable(line));
    // More than one line means there is at least a header and something more to compare.
    QVERIFY(before.size() > 1);
    const QStringList after = outcome(rewritten);
    // On failure the message shows the rewritten text and what it gave.
    QVERIFY2(after == before, qPrintable(rewritten + QStringLiteral("\n---\n") + after.join(u'\n')));
}

void TestSqlRewrite::keywordCase()
{
    compare([](const QString &sql) {
        return editor::fNormalizarTexto(sql, editor::KeywordSet(editor::palabrasClave()));
    });
}

void TestSqlRewrite::prettyPrinter()
{
    compare([](const QString &sql) { return editor::fFormatearStringSql(sql); });
}

// The script window offers a value for every parameter it finds and writes it in: texts
// without parameters must reach the server as they are.
void TestSqlRewrite::parameterScan()
{
    QFETCH(QString, script);
    db::SqlParams params;
    params.parse(script);
    // None of the texts holds a parameter; the comment spans, strings and the -- minus cases must
    // not be taken for one.
    QCOMPARE(params.names(), QStringList());
    compare([&](const QString &sql) {
        // The value given would appear in the text only if some span were taken for a parameter.
        return QString::fromUtf8(params.substitute(sql, [](int) { return QByteArray("\"\""); }));
    });
}

// The keyword normaliser of the routine editors' texts (Td::fNormalizarLinea).
void TestSqlRewrite::routineNormaliser()
{
    compare([](const QString &sql) { return Td::fNormalizarTexto(sql); });
}

QTEST_GUILESS_MAIN(TestSqlRewrite)
#include "tst_sqlrewrite.moc"
