/*
 * Exercises the script layer against a live server in a scratch schema. db::Script::split and
 * splitWithOffsets cut text into statements, and db::runSql sends them over a db::Connection under
 * a RunPolicy, returning a db::SqlRunResult with one entry per statement sent. Before each test
 * the table t is recreated, so row ids start anew and "order by id" lists rows in insertion order.
 * A hook installed once for the whole case collects into m_shown any error the data layer would
 * display. Most tests check that m_shown stays empty, so failures travel only through the result
 * or an exception.
 */
#include "TestServer.h"

#include "db/Connection.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "db/Script.h"
#include "db/SharedOperations.h"
#include "db/SqlRun.h"

#include <QTest>

#include <vector>

#include <mysql.h>

using db::RunPolicy;

// Registers RunPolicy with Qt's meta-type system so policies_data can use it as a QTest column
// type and policies can fetch it.
Q_DECLARE_METATYPE(RunPolicy)

class TestScript : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void split_data();
    void split();

    void splitWithOffsets();

    void runsInOrder();
    void reconnectsBeforeRunning();
    void policies_data();
    void policies();
    void executableCommentsRun();
    void severalInOneStatement_data();
    void severalInOneStatement();

    void goOnReportsFailures();
    void unreachable();
    void abrirConsulta();

private:
    // The first column of every row of a statement, as text.
    QStringList column(const QString &sql);

    // Scratch schema on the test server: its exec runs setup statements, and its connection() is
    // the session most tests run scripts on.
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_script")};
    // Every error the display hook received since init last cleared it.
    std::vector<db::DbError> m_shown;
};

void TestScript::initTestCase()
{
    // Installed before any test so that errors routed to the display land in m_shown instead of
    // being shown; the lambda captures this, so cleanupTestCase removes it again.
    db::setErrorDisplay([this](const db::DbError &e) { m_shown.push_back(e); });
}

void TestScript::init()
{
    // Cleared per test so each emptiness check covers only that test's own run.
    m_shown.clear();
    // Recreating t gives every test an empty table whose AUTO_INCREMENT ids restart, which the
    // ordered reads of v depend on; v being NOT NULL makes inserting null a sure failing
    // statement.
    DB_CHECK(m_schema.exec(QStringLiteral("DROP TABLE IF EXISTS t")));
    DB_CHECK(m_schema.exec(QStringLiteral(
        "CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, v VARCHAR(20) NOT NULL)")));
}

void TestScript::cleanupTestCase()
{
    // An empty function detaches the hook, since the lambda holds a pointer to this object.
    db::setErrorDisplay({});
}

QStringList TestScript::column(const QString &sql)
{
    QStringList values;
    db::ExecResult result;
    // The callback receives the result set and appends each row's first field, turning a SQL NULL
    // into a null QString; the ExecResult out-parameter is filled but not checked here.
    m_schema.connection().executeWithResult(sql.toUtf8(), [&](st_mysql_res *res) {
        while (MYSQL_ROW row = mysql_fetch_row(res))
            values.append(row[0] ? QString::fromUtf8(row[0]) : QString());
    }, result);
    return values;
}

// Each row gives a script, the delimiter it starts with, and the expected statements: trimmed,
// without their delimiter, in order, with empty and comment-only chunks dropped.
void TestScript::split_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QStringList>("statements");

    const QString semi = QStringLiteral(";");
    QTest::newRow("plain") << "select 1; select 2;" << semi << QStringList{"select 1", "select 2"};
    QTest::newRow("last without delimiter")
        << "select 1;\n  select 2  \n" << semi << QStringList{"select 1", "select 2"};
    // Chunks holding only blanks between delimiters yield nothing, so of this whole text only
    // "select 1" survives.
    QTest::newRow("empty statements")
        << " ; ;\n;select 1;;  ;\n" << semi << QStringList{"select 1"};
    QTest::newRow("only blanks") << " \r\n\t " << semi << QStringList{};
    // Line ends inside a statement, \r\n included, are kept; only the blanks around the statement
    // are trimmed.
    QTest::newRow("crlf")
        << "select 1;\r\nselect\r\n 2;\r\n" << semi << QStringList{"select 1", "select\r\n 2"};
    QTest::newRow("single quotes")
        << "insert into t values ('a;b');select 'x'" << semi
        << QStringList{"insert into t values ('a;b')", "select 'x'"};
    QTest::newRow("double quotes") << "select \"a;b\";select 2" << semi
                                   << QStringList{"select \"a;b\"", "select 2"};
    QTest::newRow("backquotes") << "select 1 as `a;b`; select 2" << semi
                                << QStringList{"select 1 as `a;b`", "select 2"};
    // A doubled quote stays inside its string, so the ';' that follows it does not split.
    QTest::newRow("doubled quotes") << "select 'it''s;';select \"x\"\";\";select 3" << semi
                                    << QStringList{"select 'it''s;'", "select \"x\"\";\"", "select 3"};
    // Inside single and double quotes a backslash escapes the next character, so \' and \" do not
    // close the string.
    QTest::newRow("backslash escapes") << "select 'a\\';b';select \"\\\";\";select 3" << semi
                                       << QStringList{"select 'a\\';b'", "select \"\\\";\"", "select 3"};
    // Inside backquotes a backslash is plain, so the backquote right after it closes the name.
    QTest::newRow("backslash in backquotes") << "select 1 as `a\\`;select 2" << semi
                                             << QStringList{"select 1 as `a\\`", "select 2"};
    // A '--' comment runs to the end of its line and hides its ';'; the comment stays part of the
    // statement text.
    QTest::newRow("dash comment")
        << "select 1 -- one; two\n;select 2" << semi
        << QStringList{"select 1 -- one; two", "select 2"};
    // '--' glued to the next character is two minus signs, so the ';' after "1--1" splits as
    // usual.
    QTest::newRow("dashes without blank are no comment")
        << "select 1--1;select 2" << semi << QStringList{"select 1--1", "select 2"};
    QTest::newRow("hash comment") << "select 1 # a;b\n;select 2" << semi
                                  << QStringList{"select 1 # a;b", "select 2"};
    QTest::newRow("block comment") << "select /* a;\n b; */ 1;select 2" << semi
                                   << QStringList{"select /* a;\n b; */ 1", "select 2"};
    // A comment between statements goes with the statement after it.
    QTest::newRow("comment before a statement is kept")
        << "select 1;\n-- next one\nselect 2;" << semi
        << QStringList{"select 1", "-- next one\nselect 2"};
    QTest::newRow("comment-only chunks are skipped")
        << "select 1; -- done\n/* end */" << semi << QStringList{"select 1"};
    // One character of a longer operator or of a number ends the statement when it is the
    // delimiter, as in the mariadb client.
    QTest::newRow("delimiter inside an operator")
        << "DELIMITER |\nselect 'a'||'b'|\nDELIMITER >\nselect j->'$.x'>\nDELIMITER =\nset @a:=1=select 2<=3="
        << semi << QStringList{"select 'a'", "'b'", "select j-", "'$.x'", "set @a:", "1", "select 2<", "3"};
    // With '-' as the delimiter, the minus of an exponent ends the statement: "1e-3" becomes
    // "select 1e" and "3".
    QTest::newRow("delimiter inside a number")
        << "DELIMITER -\nselect 1e-3-" << semi << QStringList{"select 1e", "3"};
    // A colon right before a word delimiter stays in the statement, and GO is still read as the
    // delimiter.
    QTest::newRow("colon before a word delimiter")
        << "DELIMITER GO\nselect 1 :GO\nselect 2 GO" << semi << QStringList{"select 1 :", "select 2"};
    // Here the starting delimiter is $$, so the ';' inside the procedure body do not split, and
    // the blank line between the two statements is dropped.
    QTest::newRow("dollar delimiter")
        << "DROP PROCEDURE IF EXISTS p$$\n \nCREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END$$"
        << QStringLiteral("$$")
        << QStringList{"DROP PROCEDURE IF EXISTS p",
                       "CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END"};
    // DELIMITER lines change the delimiter for what follows and are never returned as statements,
    // in upper or lower case.
    QTest::newRow("delimiter lines")
        << "select 1;\nDELIMITER //\ncreate procedure p() begin select 1; end//\n"
           "delimiter ;\nselect 2;"
        << semi
        << QStringList{"select 1", "create procedure p() begin select 1; end", "select 2"};
    // A DELIMITER line ends an open statement even without a delimiter before it, and it may be
    // indented and end in \r\n.
    QTest::newRow("delimiter line ends a statement without delimiter")
        << "select 1\n  Delimiter $$\r\nselect 2; select 3$$" << semi
        << QStringList{"select 1", "select 2; select 3"};
    // A line starting with "delimiter" inside a statement that is already under way is only a
    // word.
    QTest::newRow("delimiter word inside a statement")
        << "select 1,\ndelimiter from t;select 2" << semi
        << QStringList{"select 1,\ndelimiter from t", "select 2"};
    // A DELIMITER line inside a string is text, not a command.
    QTest::newRow("delimiter line inside a string")
        << "select 'a\nDELIMITER $$\n';select 2" << semi
        << QStringList{"select 'a\nDELIMITER $$\n'", "select 2"};
    // A DELIMITER line inside a block comment is likewise no command.
    QTest::newRow("delimiter line inside a comment")
        << "/*\nDELIMITER $$\n*/select 1;select 2" << semi
        << QStringList{"/*\nDELIMITER $$\n*/select 1", "select 2"};
    // An unterminated string runs to the end of the text, and its ';' does not split.
    QTest::newRow("unterminated string") << "select 'a;b" << semi << QStringList{"select 'a;b"};
    // Executable comments are split like ordinary statements, each one closed by the ';' after it.
    QTest::newRow("executable comments are statements")
        << "/*!40101 SET @x=@@sql_mode */;\n/*!50001 CREATE VIEW v AS SELECT 1 */;\n/*M!100101 SET y=1 */;"
        << semi
        << QStringList{"/*!40101 SET @x=@@sql_mode */", "/*!50001 CREATE VIEW v AS SELECT 1 */",
                       "/*M!100101 SET y=1 */"};
    // Under ';;' the ';' inside the trigger body within the executable comment does not split, and
    // the backquoted DEFINER keeps its '@' and '%'.
    QTest::newRow("executable comments of a dumped trigger")
        << "DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`%`*/ /*!50003 TRIGGER tr BEFORE INSERT ON t"
           " FOR EACH ROW BEGIN SET NEW.v = 1; END */;;\nDELIMITER ;\n"
        << semi
        << QStringList{"/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`%`*/ /*!50003 TRIGGER tr BEFORE INSERT ON t"
                       " FOR EACH ROW BEGIN SET NEW.v = 1; END */"};
    // A line comment before an executable comment is kept with it, as for ordinary statements.
    QTest::newRow("comment before an executable comment is kept")
        << "-- one\n/*!40014 SET FOREIGN_KEY_CHECKS=0 */;" << semi
        << QStringList{"-- one\n/*!40014 SET FOREIGN_KEY_CHECKS=0 */"};
}

void TestScript::split()
{
    QFETCH(QString, sql);
    QFETCH(QString, delimiter);
    QFETCH(QStringList, statements);
    // split takes the delimiter explicitly, so each row may start with something other than ';'.
    QCOMPARE(db::Script::split(sql, delimiter), statements);
}

void TestScript::splitWithOffsets()
{
    // The text holds an indented comment, a DELIMITER line and a blank line; each span's offset
    // must index the exact spot in sql where its text begins, and the last span, cut by $$,
    // carries no delimiter.
    const QString sql = QStringLiteral("select 1;\n  -- two\n  select 2;\nDELIMITER $$\n\n  select 3$$");
    const std::vector<db::StatementSpan> spans = db::Script::splitWithOffsets(sql);
    QCOMPARE(int(spans.size()), 3);
    for (const db::StatementSpan &s : spans)
        QCOMPARE(sql.mid(s.offset, s.text.size()), s.text);
    QCOMPARE(spans.at(2).text, QStringLiteral("select 3"));
}

void TestScript::runsInOrder()
{
    // With three valid statements, StopAtFirstFailure runs all three in turn, so the update sees
    // the first insert and 'uno' becomes 'uno+dos'.
    const db::SqlRunResult r = db::runSql(m_schema.connection(),
                                          QStringLiteral("insert into t (v) values ('uno');\n"
                                                         "update t set v = concat(v, '+dos');\n"
                                                         "insert into t (v) values ('tres')"),
                                          RunPolicy::StopAtFirstFailure);
    QVERIFY(r.ok());
    QCOMPARE(int(r.statements.size()), 3);
    QCOMPARE(r.statements.at(1).text, QStringLiteral("update t set v = concat(v, '+dos')"));
    // Lines are counted from zero: the update starts on the text's second line, so its line is 1.
    QCOMPARE(r.statements.at(1).line, 1);
    // rowsAffected is 1 because t holds only the first insert when the update runs.
    QCOMPARE(r.statements.at(1).result.rowsAffected, 1u);
    QCOMPARE(r.statements.at(2).line, 2);
    QCOMPARE(column(QStringLiteral("select v from t order by id")), (QStringList{"uno+dos", "tres"}));
    QVERIFY(m_shown.empty());
}

void TestScript::reconnectsBeforeRunning()
{
    // A separate Connection, disconnected after connecting, shows that runSql connects again
    // before sending the first statement.
    db::Connection connection;
    DB_CHECK(testsupport::connectTo(connection, m_schema.name()));
    connection.disconnect();
    const db::SqlRunResult r =
        db::runSql(connection, QStringLiteral("insert into t (v) values ('a')"), RunPolicy::StopAtFirstFailure);
    QVERIFY(r.ok());
    QVERIFY(connection.isConnected());
    QCOMPARE(column(QStringLiteral("select v from t")), QStringList{"a"});
}

void TestScript::policies_data()
{
    // Columns: the rows left in t, the statements sent, the failed one's index, its error number,
    // its zero-based line, and whether the procedure exists afterwards.
    QTest::addColumn<RunPolicy>("policy");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("failedAt");   // among the statements sent
    QTest::addColumn<unsigned>("number");
    QTest::addColumn<int>("failedLine");
    QTest::addColumn<bool>("procedure");

    // As one statement the server reads the whole text, DELIMITER lines included, and
    // refuses it: nothing runs.
    QTest::newRow("one statement") << RunPolicy::OneStatement << QStringList{} << 1 << 0 << 1064u << 0 << false;
    QTest::newRow("stop at the first failure")
        << RunPolicy::StopAtFirstFailure << QStringList{"uno"} << 3 << 2 << 1048u << 6 << true;
    // Going on also sends the CALL and the last insert, five statements in all: the CALL adds 'p'
    // and the final insert adds 'cuatro'.
    QTest::newRow("go on after failures")
        << RunPolicy::GoOnAfterFailures << QStringList{"uno", "p", "cuatro"} << 5 << 2 << 1048u << 6 << true;
}

void TestScript::policies()
{
    QFETCH(RunPolicy, policy);
    QFETCH(QStringList, rows);
    QFETCH(int, sent);
    QFETCH(int, failedAt);
    QFETCH(unsigned, number);
    QFETCH(int, failedLine);
    QFETCH(bool, procedure);

    // The middle statement fails; before it a DELIMITER block whose body holds a ";" of its
    // own, and a procedure whose name no naive splitting or quoting survives.
    DB_CHECK(m_schema.exec(QStringLiteral("DROP PROCEDURE IF EXISTS `p``; -- x`")));
    const QString text = QStringLiteral("insert into t (v) values ('uno');\n"
                                        "DELIMITER //\n"
                                        "CREATE PROCEDURE `p``; -- x`() BEGIN\n"
                                        "  INSERT INTO t (v) VALUES ('p');\n"
                                        "END //\n"
                                        "DELIMITER ;\n"
                                        "insert into t (v) values (null);\n"
                                        "CALL `p``; -- x`();\n"
                                        "insert into t (v) values ('cuatro');\n");
    const db::SqlRunResult r = db::runSql(m_schema.connection(), text, policy);
    // StatementRun entries exist only for statements actually sent, so the count differs per
    // policy.
    QCOMPARE(int(r.statements.size()), sent);
    QCOMPARE(r.failureCount(), 1);
    const db::StatementRun *failure = r.firstFailure();
    // The pointer difference from the start of the statements vector gives the failure's index.
    QCOMPARE(int(failure - r.statements.data()), failedAt);
    QCOMPARE(failure->error->errorNumber(), number);
    QCOMPARE(failure->line, failedLine);
    QCOMPARE(column(QStringLiteral("select v from t order by id")), rows);
    const QStringList procedures = column(QStringLiteral(
        "select routine_name from information_schema.routines where routine_schema = database()"));
    // information_schema holds the name unquoted, with the doubled backquote as a single one.
    QCOMPARE(procedures, procedure ? QStringList{"p`; -- x"} : QStringList{});
    QVERIFY(m_shown.empty());   // nothing is shown from the data layer
    DB_CHECK(m_schema.exec(QStringLiteral("DROP PROCEDURE IF EXISTS `p``; -- x`")));
}

void TestScript::executableCommentsRun()
{
    // As a dump writes them: version-gated code, one for a server newer than any, MariaDB's own.
    const db::SqlRunResult r = db::runSql(
        m_schema.connection(),
        QStringLiteral("/*!40101 SET @a := 5 */;\n/*!99999 SET @a := 6 */;\n"
                       "/*M!100101 SET @b := 7 */;\n/*!50001 CREATE VIEW vt AS SELECT v FROM t */;"),
        RunPolicy::StopAtFirstFailure);
    QVERIFY(r.ok());
    // "5,7" shows that the first and third comments ran and that the second left @a as it was.
    QCOMPARE(column(QStringLiteral("select concat(@a, ',', @b)")), QStringList{"5,7"});
    // The view created inside an executable comment exists; it is dropped afterwards because init
    // recreates only t.
    QCOMPARE(column(QStringLiteral("select count(*) from information_schema.views where table_schema = database()"
                                   " and table_name = 'vt'")),
             QStringList{"1"});
    DB_CHECK(m_schema.exec(QStringLiteral("DROP VIEW vt")));
}

void TestScript::severalInOneStatement_data()
{
    // Every row runs with '$$' as the delimiter under GoOnAfterFailures, so the text between two
    // '$$' may hold several ';' statements.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("failures");

    // A dump or any ";" script pasted into a "$$" window.
    QTest::newRow("plain script")
        << QStringLiteral("insert into t (v) values ('uno');\ninsert into t (v) values ('dos');\n-- fin\n")
        << QStringList{"uno", "dos"} << 0;
    QTest::newRow("drop line before its routine")
        << QStringLiteral("DROP PROCEDURE IF EXISTS `p; x`;\n \nCREATE PROCEDURE `p; x`() BEGIN\n"
                          "  INSERT INTO t (v) VALUES ('p1'); INSERT INTO t (v) VALUES ('p2');\nEND$$\n"
                          "CALL `p; x`()$$ DROP PROCEDURE `p; x`")
        << QStringList{"p1", "p2"} << 0;
    // In the first chunk the null insert fails and the 'tres' after it in that chunk is not
    // stored, yet the run goes on to the next chunk: rows 'uno' and 'cuatro', one failure.
    QTest::newRow("stops at the first failure")
        << QStringLiteral("insert into t (v) values ('uno'); insert into t (v) values (null);\n"
                          "insert into t (v) values ('tres')$$ insert into t (v) values ('cuatro')")
        << QStringList{"uno", "cuatro"} << 1;
}

void TestScript::severalInOneStatement()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, rows);
    QFETCH(int, failures);

    const db::SqlRunResult r =
        db::runSql(m_schema.connection(), sql, RunPolicy::GoOnAfterFailures, QStringLiteral("$$"));
    QCOMPARE(r.failureCount(), failures);
    QCOMPARE(column(QStringLiteral("select v from t order by id")), rows);
    // The session goes back to one statement per request.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_schema.connection().execute(QByteArrayLiteral("select 1; select 2")));
    // The session still answers ordinary requests after the refused one.
    QCOMPARE(column(QStringLiteral("select 3")), QStringList{"3"});
}

void TestScript::goOnReportsFailures()
{
    // Seeds 'cero' and checks that one successful statement reports ok under GoOnAfterFailures.
    QVERIFY(db::runSql(m_schema.connection(), QStringLiteral("insert into t (v) values ('cero')"),
                       RunPolicy::GoOnAfterFailures)
                .ok());

    const db::SqlRunResult r = db::runSql(m_schema.connection(),
                                          QStringLiteral("insert into t (v) values ('uno');\n"
                                                         "insert into no_such_table values (1);\n"
                                                         "insert into t (v) values ('tres');\n"
                                                         "drop table no_such_table"),
                                          RunPolicy::GoOnAfterFailures);
    QVERIFY(!r.ok());
    // Two failures, the missing table in the insert and in the drop, while 'uno' and 'tres' around
    // them still run.
    QCOMPARE(r.failureCount(), 2);
    QCOMPARE(r.firstFailure()->text, QStringLiteral("insert into no_such_table values (1)"));
    QCOMPARE(r.firstFailure()->error->errorNumber(), 1146u);
    QCOMPARE(r.firstFailure()->error->sqlState(), QStringLiteral("42S02"));
    QCOMPARE(r.statements.back().error->errorNumber(), 1051u);   // unknown table
    // Raised, the first failure keeps its number; the second is told after its message.
    try {
        r.raiseFailures();
        // Reached only if raiseFailures returns, which must not happen while failures are
        // recorded.
        QFAIL("no error raised");
    } catch (const db::DbError &e) {
        QCOMPARE(e.errorNumber(), 1146u);
        QCOMPARE(e.sqlState(), QStringLiteral("42S02"));
        // The table name appears once per failure in the full message, so a count of 2 proves both
        // failures are in it.
        QCOMPARE(e.fMensajeCompleto().count(QStringLiteral("no_such_table")), 2);
    }
    QVERIFY(m_shown.empty());
    // The failed statements leave the rows of the successful ones in place.
    QCOMPARE(column(QStringLiteral("select v from t order by id")), (QStringList{"cero", "uno", "tres"}));
}

void TestScript::unreachable()
{
    db::Connection connection;
    // Host, user and password come from the test server, so only the port makes the connection
    // fail.
    const testsupport::ServerParams p = testsupport::serverParams();
    connection.setServer(p.host);
    connection.setPort(1);   // nothing listens there
    connection.setUserName(p.user);
    connection.setPassword(p.password);
    const db::SqlRunResult r =
        db::runSql(connection, QStringLiteral("select 1; select 2"), RunPolicy::GoOnAfterFailures);
    // The first statement's connect failed, and ended the run.
    QCOMPARE(int(r.statements.size()), 1);
    QVERIFY(r.statements.front().failed());
    // The recorded failure carries a non-empty message from the failed connect.
    QVERIFY(!r.statements.front().error->message().isEmpty());
    QVERIFY(m_shown.empty());
}

void TestScript::abrirConsulta()
{
    // With a null connection fAbrirConsulta returns an empty pointer instead of throwing.
    QVERIFY(!db::fAbrirConsulta(QStringLiteral("select 1"), nullptr));
    DB_CHECK(m_schema.exec(QStringLiteral("insert into t (v) values ('uno'), ('dos')")));
    std::unique_ptr<db::Query> q;
    DB_CHECK(q = db::fAbrirConsulta(QStringLiteral("select v from t order by id"),
                                    &m_schema.connection()));
    QVERIFY(q->isActive());
    // After opening, the query stands on its first row, numbered 1, whose v is 'uno' by the id
    // order.
    QCOMPARE(q->recNo(), 1);
    QCOMPARE(q->fieldByName(QStringLiteral("v")).asString(), QStringLiteral("uno"));
    // A query on a missing table throws DbError rather than returning an empty pointer.
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::fAbrirConsulta(QStringLiteral("select * from nope"),
                                                             &m_schema.connection()));
}

QTEST_GUILESS_MAIN(TestScript)
#include "tst_script.moc"
