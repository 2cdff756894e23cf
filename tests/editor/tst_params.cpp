/*
 * Checks ParamPanel: pEscanear finds ":name" parameters outside strings and comments, setValue and
 * value keep their values, and fCambiarParametros writes the text with each value double-quoted in
 * place. pProgramarEscaneo delays a scan on the panel's own timer and reads the text only when the
 * timer fires. Two tests send the substituted text to a test server to show that the quoted values
 * read back unchanged, one of them through a call built by GenerarLlamadaSQL and split by
 * db::Script::split.
 */
#include "editor/ParamPanel.h"
#include "editor/RoutineCall.h"

#include "TestServer.h"
#include "db/Query.h"
#include "db/Script.h"

#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace editor;

// The parameter grid: which ":name" the scan finds, values kept across edits, and the text
// sent with the values in place.
class TestParams : public QObject {
    Q_OBJECT
private slots:
    void scan_data();
    void scan();
    void valuesSurviveEdits();
    void scanWaitsForIdleSecond();
    void substitute_data();
    void substitute();
    void substitutedStatementRuns();
    void generatedCallRuns();
    void grid();
};

void TestParams::scan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    // The quoted ':nombre' and the commented :coment are skipped; only :id is found.
    QTest::newRow("quoted and commented") << "SELECT * FROM t WHERE id = :id AND n = ':nombre' -- :coment\n"
                                          << QStringList{":id"};
    QTest::newRow("all comment kinds") << "# :a\n/* :b\n :c */ SELECT :d, \":e\" -- :f\r\n, :g"
                                       << QStringList{":d", ":g"};
    // := assignments and :: casts, with or without a blank before them, are not parameters.
    QTest::newRow("assignment and cast") << "SET @a := 1; SELECT @b:=2, x::int, y ::text" << QStringList{};
    // Names match without case and keep their first spelling: :b, :A (:a matches it), :B2, and the
    // second :b is dropped.
    QTest::newRow("first seen order, case-insensitive duplicates")
        << "SELECT :b, :A, :a, :B2, :b" << QStringList{":b", ":A", ":B2"};
    QTest::newRow("doubled quote stays inside") << "SELECT 'it''s :no', :si" << QStringList{":si"};
    QTest::newRow("time inside a string") << "SELECT '10:30', :hora" << QStringList{":hora"};
    // The call written from a routine's header offers each parameter whole.
    QTest::newRow("generated call") << GenerarLlamadaSQL("CREATE PROCEDURE p(IN `my param` INT, INOUT q$x TEXT)")
                                    << QStringList{":my_param", ":q_x"};
}

void TestParams::scan()
{
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    ParamPanel panel;
    panel.pEscanear(text);
    QCOMPARE(panel.parameterNames(), keys);
}

void TestParams::valuesSurviveEdits()
{
    ParamPanel panel;
    panel.pEscanear("SELECT * FROM t WHERE a = :x AND b = :y");
    panel.setValue(":x", "5");
    panel.setValue(":y", "abc");
    // :y leaves the text and comes back: its value is gone; :x changes case and keeps it.
    panel.pEscanear("SELECT * FROM t WHERE c = :z AND a = :X");
    QCOMPARE(panel.parameterNames(), (QStringList{":z", ":X"}));
    QCOMPARE(panel.value(":X"), QString("5"));
    QCOMPARE(panel.value(":z"), QString());
    panel.pEscanear("SELECT :X, :y");
    QCOMPARE(panel.value(":X"), QString("5"));
    QCOMPARE(panel.value(":y"), QString());
}

void TestParams::scanWaitsForIdleSecond()
{
    ParamPanel panel;
    QSignalSpy scanned(&panel, &ParamPanel::scanned);
    QString text = "SELECT :uno";
    auto source = [&text] { return text; };
    panel.pProgramarEscaneo(source);
    // The debounce is the panel's own timer: waited on, not slept past.
    auto *timer = panel.findChild<QTimer *>(QStringLiteral("Timer2"));
    QVERIFY(timer && timer->isActive());
    // Waits until the timer has run down below 800 ms, so the restart below can be told apart.
    QTRY_VERIFY(timer->remainingTime() < 800);
    text = "SELECT :dos";   // a change before the second is over restarts the wait
    panel.pProgramarEscaneo(source);
    // Scheduling again restarts the wait.
    QVERIFY(timer->remainingTime() > 900);
    QVERIFY(panel.parameterNames().isEmpty());
    // The source lambda is read when the timer fires, so the later text is the one scanned.
    QTRY_COMPARE(panel.parameterNames(), QStringList{":dos"});
    QVERIFY(!panel.escaneoPendiente());
    // Two schedules inside one wait give a single scan.
    QCOMPARE(scanned.count(), 1);
}

void TestParams::substitute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");   // key, value, key, value...
    QTest::addColumn<QString>("expected");
    // Names are replaced whole: :id leaves :id2 alone.
    QTest::newRow(":id does not touch :id2")
        << "SELECT * FROM t WHERE id = :id OR id2 = :id2" << QStringList{":id", "5", ":id2", "7"}
        << "SELECT * FROM t WHERE id = \"5\" OR id2 = \"7\"";
    // :id2 has no value and becomes an empty quoted string.
    QTest::newRow("empty value") << "SELECT :id, :id2" << QStringList{":id", "5"} << "SELECT \"5\", \"\"";
    QTest::newRow("strings and comments untouched")
        << "SELECT ':id', :id -- :id\n/* :id */" << QStringList{":id", "x"}
        << "SELECT ':id', \"x\" -- :id\n/* :id */";
    // Both spellings take the value set under :id.
    QTest::newRow("every spelling of a name") << "SELECT :Id, :ID" << QStringList{":id", "1"}
                                               << "SELECT \"1\", \"1\"";
    // The inner quote doubled, the backslash doubled: the server reads back a"b\c.
    QTest::newRow("quote and backslash escaped") << "SELECT :v" << QStringList{":v", "a\"b\\c"}
                                                 << "SELECT \"a\"\"b\\\\c\"";
    QTest::newRow("assignment and cast kept") << "SET @a:=:v; SELECT x::int" << QStringList{":v", "1"}
                                              << "SET @a:=\"1\"; SELECT x::int";
}

void TestParams::substitute()
{
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    ParamPanel panel;
    panel.pEscanear(text);
    // Pairs are read two at a time; a key without a value is ignored.
    for (int i = 0; i + 1 < values.size(); i += 2)
        panel.setValue(values[i], values[i + 1]);
    QCOMPARE(panel.fCambiarParametros(text), expected);
}

void TestParams::substitutedStatementRuns()
{
    // Double quotes, single quotes and backslashes together, so the round trip checks every
    // escape.
    const QString value = QStringLiteral("dijo \"hola\" \\ y 'chau' \\\"");
    ParamPanel panel;
    const QString text = QStringLiteral("SELECT :v AS v, :v2 AS v2");
    panel.pEscanear(text);
    panel.setValue(":v", value);
    panel.setValue(":v2", "2");

    db::Connection connection;
    DB_CHECK(testsupport::connectTo(connection));
    db::Query q(&connection);
    DB_CHECK({
        q.setSql(panel.fCambiarParametros(text));
        q.open();
    });
    // The server must return exactly the value that was set.
    QCOMPARE(q.field(0).asString(), value);
    QCOMPARE(q.field(1).asString(), QString("2"));
}

// A routine whose name holds the script delimiter and whose parameters hold a blank and a
// "$": the call written from its header, with the panel's values in place, runs in a script
// under "$$" as the script window runs it.
void TestParams::generatedCallRuns()
{
    testsupport::ScratchSchema schema(QStringLiteral("brenlo_tst_params"));
    // The routine name `p$$` holds the script delimiter.
    DB_CHECK(schema.exec(QStringLiteral("CREATE PROCEDURE `p$$`(IN `my param` INT, IN q$x TEXT) "
                                        "SELECT `my param` + 1 AS a, q$x AS b")));
    // The header as the call generator gets it: name and second parameter without backquotes.
    const QString call = GenerarLlamadaSQL(QStringLiteral("CREATE PROCEDURE p$$(IN `my param` INT, IN q$x TEXT)"));
    ParamPanel panel;
    panel.pEscanear(call);
    QCOMPARE(panel.parameterNames().size(), 2);
    panel.setValue(panel.parameterNames().at(0), "4");
    panel.setValue(panel.parameterNames().at(1), "hola");
    // Exactly one statement means the $$ inside the routine name did not split the call.
    const QStringList statements = db::Script::split(panel.fCambiarParametros(call), QStringLiteral("$$"));
    QCOMPARE(statements.size(), 1);
    db::Query q(&schema.connection());
    DB_CHECK({
        q.setSql(statements.first());
        q.open();
    });
    // 4 + 1 from the procedure body; the text parameter comes back as it was set.
    QCOMPARE(q.field(0).asString(), QString("5"));
    QCOMPARE(q.field(1).asString(), QString("hola"));
}

void TestParams::grid()
{
    ParamPanel panel;
    QTableWidget *grid = panel.vlparams();
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Parametro"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Valor"));
    // The panel starts 141 pixels wide.
    QCOMPARE(panel.width(), 141);
    panel.pEscanear("SELECT :a");
    // The name column is read-only; only the value column can be edited.
    QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
}

QTEST_MAIN(TestParams)
#include "tst_params.moc"
