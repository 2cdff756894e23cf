/*
 * Checks that a database loaded from a mariadb-dump file through db::runSql matches the one the
 * mariadb command-line client builds from the same file. initTestCase empties two target
 * databases, writes an option file with the server login into a temporary directory, and fills the
 * scratch source schema with objects that are hard to split into statements. The test dumps the
 * source, loads the dump's text into one target on a connection of its own and the dump file into
 * the other through the client, then compares snapshots of all three. A snapshot is sorted rows
 * from information_schema plus the rows of padre and hijo, with each database's own name written
 * as "DB", so the three compare line for line.
 */
#include "TestServer.h"

#include "db/Connection.h"
#include "db/SqlRun.h"
#include "db/SqlParams.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <mysql.h>

// A mariadb-dump file loaded through the script runner gives the same database as the
// mariadb command-line client makes of it: its executable comments ("/*!40014 SET
// FOREIGN_KEY_CHECKS=0 */", "/*!50001 CREATE VIEW ...", "/*!50003 CREATE TRIGGER ...")
// run, and so do its DELIMITER blocks.
class TestDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void scriptLoadsLikeTheClient();

private:
    // Fills the source schema through m_source with the tables, rows, view, trigger, routines and
    // event that the dump has to carry across.
    void buildSource();
    // Runs a client program with the server's login in an option file; standard input
    // and output may be files.
    void runClient(const QString &program, const QStringList &arguments, const QString &input,
                   const QString &output);
    // What the database holds, with its own name written as "DB".
    QStringList snapshot(const QString &database);
    // Runs sql on m_admin and returns one string per row, its fields joined by "|" and SQL NULL
    // written as "NULL"; for example a row (1, NULL, 'x') gives "1|NULL|x".
    QStringList column(const QString &sql);

    testsupport::ScratchSchema m_source{QStringLiteral("brenlo_tst_dump")};
    // Has no default database of its own; it creates and drops the two targets and reads
    // information_schema and the tables of any of the three databases by qualified name.
    db::Connection m_admin;
    // Holds login.cnf and dump.sql; the directory and its files go away with the test object.
    QTemporaryDir m_dir;
    // Target filled by the script runner.
    const QString m_viaScript = QStringLiteral("brenlo_tst_dump_a");
    // Target filled by the mariadb client.
    const QString m_viaClient = QStringLiteral("brenlo_tst_dump_b");
};

void TestDump::initTestCase()
{
    QVERIFY(m_dir.isValid());
    DB_CHECK(testsupport::connectTo(m_admin));
    // Dropping first means a database left over from an earlier run is replaced, so CREATE
    // DATABASE does not fail on it.
    for (const QString &name : {m_viaScript, m_viaClient}) {
        DB_CHECK(m_admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name));
        DB_CHECK(m_admin.execute(QStringLiteral("CREATE DATABASE ") + name));
    }

    // The password goes to the clients through an option file only the owner can read.
    const testsupport::ServerParams p = testsupport::serverParams();
    QFile options(m_dir.filePath(QStringLiteral("login.cnf")));
    QVERIFY(options.open(QIODevice::WriteOnly));
    // Permissions are narrowed after open has created the file and before the password is written
    // into it.
    QVERIFY(options.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QString password = p.password;
    password.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    // protocol=tcp makes the clients use host and port over TCP rather than a local socket, so
    // they reach the same server as the program's own connections.
    options.write(QStringLiteral("[client]\nprotocol=tcp\nhost=%1\nport=%2\nuser=%3\npassword=\"%4\"\n")
                      .arg(p.host).arg(p.port).arg(p.user, password).toUtf8());
    options.close();
    buildSource();
}

void TestDump::cleanupTestCase()
{
    // Only the two targets are dropped here; the source schema is left to m_source.
    for (const QString &name : {m_viaScript, m_viaClient})
        DB_CHECK(m_admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name));
}

void TestDump::buildSource()
{
    const QStringList statements{
        // The row whose AUTO_INCREMENT id is 0 stays 0 only under NO_AUTO_VALUE_ON_ZERO.
        "SET SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO'",
        "CREATE TABLE padre (id INT AUTO_INCREMENT PRIMARY KEY, nombre VARCHAR(30) NOT NULL)",
        "INSERT INTO padre VALUES (0, 'cero'), (1, 'uno; con punto y coma'), (2, 'dos */ fin')",
        // Dumped before padre: loading it needs FOREIGN_KEY_CHECKS=0.
        "CREATE TABLE hijo (id INT PRIMARY KEY, padre_id INT, nota TEXT,"
        " CONSTRAINT fk_hijo_padre FOREIGN KEY (padre_id) REFERENCES padre (id))",
        "INSERT INTO hijo VALUES (1, 0, 'a ''b'' \\\\ c'), (2, 1, NULL), (3, 2, '-- no es comentario')",
        "CREATE VIEW vista AS SELECT h.id, p.nombre FROM hijo h JOIN padre p ON p.id = h.padre_id",
        "CREATE TRIGGER trg BEFORE INSERT ON hijo FOR EACH ROW BEGIN\n"
        "  IF NEW.padre_id IS NULL THEN SET NEW.padre_id = 1; END IF;\n"
        "  SET NEW.nota = CONCAT(IFNULL(NEW.nota, ''), ';');\nEND",
        "CREATE PROCEDURE proc(IN x INT)\nBEGIN\n  DECLARE y INT DEFAULT 0;\n  SET y = x + 1;\n"
        "  SELECT y, 'a;b' AS texto;\nEND",
        "CREATE FUNCTION fun(x INT) RETURNS INT DETERMINISTIC\nBEGIN\n  DECLARE s VARCHAR(10) DEFAULT ';';\n"
        "  RETURN x * 2 + LENGTH(s);\nEND",
        // Labels glued to their blocks, as such routines come in dumps of other servers.
        "CREATE PROCEDURE etiquetas(IN n INT)\nbody:BEGIN\n  DECLARE i INT DEFAULT 0;\n"
        "  lbl:LOOP\n    SET i = i + 1;\n    IF i >= n THEN LEAVE lbl; END IF;\n  END LOOP lbl;\n"
        "  w:WHILE i < 10 DO SET i = i + 1; END WHILE w;\n"
        "  r:REPEAT SET i = i + 1; UNTIL i >= 12 END REPEAT r;\n  SELECT i;\nEND body",
        "CREATE FUNCTION etiqueta(x INT) RETURNS INT DETERMINISTIC\nb:BEGIN\n  RETURN x + 1;\nEND b",
        "CREATE EVENT ev ON SCHEDULE EVERY 1 DAY STARTS '2030-01-01 00:00:00' DISABLE\n"
        "DO BEGIN DELETE FROM hijo WHERE id < 0; DELETE FROM padre WHERE id < 0; END",
        "SET SESSION sql_mode = DEFAULT",
    };
    // The statements run in order on one session, so the sql_mode set by the first one holds for
    // the INSERT of the row with id 0 and is reset by the last one.
    for (const QString &s : statements)
        DB_CHECK(m_source.exec(s));
}

void TestDump::runClient(const QString &program, const QStringList &arguments, const QString &input,
                         const QString &output)
{
    // findExecutable searches PATH; when the program is not found QVERIFY2 fails and returns only
    // from runClient, which is why callers check QTest::currentTestFailed afterwards.
    const QString path = QStandardPaths::findExecutable(program);
    QVERIFY2(!path.isEmpty(), qPrintable(program + QStringLiteral(" no está instalado")));
    QProcess process;
    // An empty name leaves the child with the test's own standard input; the same holds for output
    // below.
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    // The clients accept --defaults-extra-file only as the first option, so it is put before the
    // given arguments.
    process.start(path, QStringList{"--defaults-extra-file=" + m_dir.filePath(QStringLiteral("login.cnf"))}
                            + arguments);
    // A client that runs past two minutes fails the test with its name.
    QVERIFY2(process.waitForFinished(120000), qPrintable(program));
    // Standard error is not redirected, so whatever the client wrote there goes into the failure
    // message.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(program + QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError())));
}

QStringList TestDump::column(const QString &sql)
{
    QStringList values;
    db::ExecResult result;
    m_admin.executeWithResult(sql.toUtf8(), [&](st_mysql_res *res) {
        const unsigned columns = mysql_num_fields(res);
        // mysql_fetch_row returns null after the last row, and a null field pointer stands for SQL
        // NULL.
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            QStringList fields;
            for (unsigned i = 0; i < columns; ++i)
                fields << (row[i] ? QString::fromUtf8(row[i]) : QStringLiteral("NULL"));
            values.append(fields.join(u'|'));
        }
    }, result);
    return values;
}

QStringList TestDump::snapshot(const QString &database)
{
    // Sorting by the first two columns gives the same order for all three databases; the column
    // section adds ", 3" so rows of one table sort by position and then name.
    const QString where = QStringLiteral(" = '%1' ORDER BY 1, 2").arg(database);
    QStringList lines;
    auto section = [&](const QString &title, const QString &sql) {
        const QStringList rows = column(sql);
        for (const QString &row : rows)
            lines << title + u' ' + QString(row).replace(database, QStringLiteral("DB"));
    };
    section("table", "SELECT TABLE_NAME, TABLE_TYPE, ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA" + where);
    section("column", "SELECT TABLE_NAME, ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, EXTRA"
                      " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA" + where + ", 3");
    section("view", "SELECT TABLE_NAME, VIEW_DEFINITION FROM information_schema.VIEWS WHERE TABLE_SCHEMA" + where);
    section("routine", "SELECT ROUTINE_NAME, ROUTINE_TYPE, DTD_IDENTIFIER, IS_DETERMINISTIC, ROUTINE_DEFINITION"
                       " FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA" + where);
    section("trigger", "SELECT TRIGGER_NAME, EVENT_OBJECT_TABLE, EVENT_MANIPULATION, ACTION_TIMING, ACTION_STATEMENT"
                       " FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA" + where);
    section("event", "SELECT EVENT_NAME, STATUS, INTERVAL_VALUE, INTERVAL_FIELD, STARTS, EVENT_DEFINITION"
                     " FROM information_schema.EVENTS WHERE EVENT_SCHEMA" + where);
    // Only key columns that reference another table are kept, so primary keys do not appear here.
    section("foreign key", "SELECT k.CONSTRAINT_NAME, k.TABLE_NAME, k.COLUMN_NAME, k.REFERENCED_TABLE_NAME,"
                           " k.REFERENCED_COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE k"
                           " WHERE k.REFERENCED_TABLE_NAME IS NOT NULL AND k.TABLE_SCHEMA" + where);
    // The database name goes unquoted into the query; the two data sections show the rows
    // themselves, NULLs included.
    section("padre", QStringLiteral("SELECT id, nombre FROM %1.padre ORDER BY 1, 2").arg(database));
    section("hijo", QStringLiteral("SELECT id, padre_id, nota FROM %1.hijo ORDER BY 1, 2").arg(database));
    return lines;
}

void TestDump::scriptLoadsLikeTheClient()
{
    const QString dumpFile = m_dir.filePath(QStringLiteral("dump.sql"));
    // mariadb-dump leaves routines and events out unless asked, so all three kinds of object are
    // requested explicitly.
    runClient(QStringLiteral("mariadb-dump"),
              {"--routines", "--triggers", "--events", m_source.name()}, QString(), dumpFile);
    // runClient's own QVERIFY failures return only from the helper; this stops the test once one
    // has happened.
    if (QTest::currentTestFailed())
        return;
    QFile dump(dumpFile);
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(dump.readAll());
    // These two checks make sure the dump really holds DELIMITER blocks and versioned comments, so
    // the load below goes through them.
    QVERIFY(text.contains(QStringLiteral("DELIMITER ;;")));
    QVERIFY(text.contains(QStringLiteral("/*!50001 CREATE")));

    // Through the script runner, on a connection of its own as a window would have.
    db::Connection connection;
    // The connection's default database is the script target, so the dump's unqualified statements
    // land there.
    DB_CHECK(testsupport::connectTo(connection, m_viaScript));
    // The script window fills the parameters it finds before running: a dump has none,
    // also not in its labels ("body:BEGIN").
    db::SqlParams params;
    // A parameter found here would be replaced by an empty quoted string; the check that follows
    // requires there to be none, labels such as "body:BEGIN" included.
    params.parse(text);
    QCOMPARE(params.names(), QStringList());
    db::SqlRunResult run;
    // GoOnAfterFailures keeps going past a failing statement, so run.ok() reports whether any
    // statement of the whole dump failed.
    DB_CHECK(run = db::runSql(connection,
                              QString::fromUtf8(params.substitute(text, [](int) { return QByteArray("\"\""); })),
                              db::RunPolicy::GoOnAfterFailures));
    // firstFailure() is only dereferenced when the run is not ok.
    QVERIFY2(run.ok(), run.ok() ? "" : qPrintable(run.firstFailure()->error->message()));

    // Through the command-line client.
    runClient(QStringLiteral("mariadb"), {m_viaClient}, dumpFile, QString());
    if (QTest::currentTestFailed())
        return;

    // Each kind of row has to appear in the source snapshot; otherwise three snapshots that were
    // all missing a kind would still compare equal.
    const QStringList source = snapshot(m_source.name());
    for (const char *kind : {"table", "view", "routine", "trigger", "event", "foreign key", "padre", "hijo"}) {
        const QString prefix = QLatin1String(kind) + u' ';
        QVERIFY2(std::any_of(source.begin(), source.end(), [&](const QString &l) { return l.startsWith(prefix); }),
                 kind);
    }
    // This row is present only if NO_AUTO_VALUE_ON_ZERO held when padre was filled.
    QVERIFY(source.contains(QStringLiteral("padre 0|cero")));
    QCOMPARE(snapshot(m_viaClient), source);
    QCOMPARE(snapshot(m_viaScript), source);
}

QTEST_GUILESS_MAIN(TestDump)
#include "tst_dump.moc"
