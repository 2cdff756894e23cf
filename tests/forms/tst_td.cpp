/*
 * Tests Td, which holds its own connection cx with a set of queries and data sources built on it,
 * and TTexto, a text kept as a list of lines. Static helpers that split a column type into base
 * type and size are checked from strings alone. The type table's order and groups, the initial SQL
 * texts and the wiring of each query to the module's own connection are checked without a server.
 * Only tablasAbre connects, to a scratch schema, where it opens the shared queries with the :db
 * parameter and reads their results.
 */
#include "forms/TTexto.h"
#include "forms/Td.h"

#include "TestServer.h"

#include <QTest>

class TstTd : public QObject {
    Q_OBJECT

private slots:
    void tipoYSize_data();
    void tipoYSize();
    void tablaDeTipos();
    void reemplazar_data();
    void reemplazar();
    void textosIniciales();
    void instancia();
    void tablasAbre();
};

void TstTd::tipoYSize_data()
{
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("size");

    // The type is the text before any parenthesis. The size is what the parentheses held plus any
    // suffix, so "int(11) unsigned" gives "int" and "11 unsigned". With no parentheses, the size
    // is empty.
    QTest::newRow("date") << "date" << "date" << "";
    QTest::newRow("varchar") << "varchar(50)" << "varchar" << "50";
    QTest::newRow("int unsigned") << "int(11) unsigned" << "int" << "11 unsigned";
    QTest::newRow("text") << "text" << "text" << "";
    QTest::newRow("decimal keeps the comma") << "decimal(10,2)" << "decimal" << "10,2";
    QTest::newRow("enum") << "enum('a','b')" << "enum" << "'a','b'";
    QTest::newRow("empty") << "" << "" << "";
}

void TstTd::tipoYSize()
{
    QFETCH(QString, columnType);
    QFETCH(QString, tipo);
    QFETCH(QString, size);
    QCOMPARE(Td::fnTipo_Columna(columnType), tipo);
    QCOMPARE(Td::fnSize_Columna(columnType), size);
}

void TstTd::tablaDeTipos()
{
    Td td;
    // The table holds 41 entries.
    QCOMPARE(td.oLTipos.size(), size_t(41));

    QStringList nombres;
    QStringList categorias;
    for (const oTipo &t : td.oLTipos) {
        nombres << t.nombreTipo;
        // A category is added only when it changes, so a group split into two runs would appear
        // twice and fail the comparison.
        if (categorias.isEmpty() || categorias.last() != t.categoria)
            categorias << t.categoria;
    }
    // Each group is one contiguous run, in this order.
    QCOMPARE(categorias, QStringList({"NUMERICO", "TEXTO", "FECHA", "OTROS"}));
    QCOMPARE(nombres.first(), QStringLiteral("TINYINT"));
    QCOMPARE(nombres.last(), QStringLiteral("GEOMETRYCOLLECTION"));
    // Positions 10 to 12 (BIT, BOOL, BOOLEAN) still belong to NUMERICO, and CHAR at 13 starts
    // TEXTO; lines below check 11 and 12 directly.
    QCOMPARE(nombres.mid(10, 4), QStringList({"BIT", "BOOL", "BOOLEAN", "CHAR"}));
    QCOMPARE(nombres.mid(25, 5), QStringList({"DATE", "TIME", "YEAR", "DATETIME", "TIMESTAMP"}));
    QCOMPARE(td.oLTipos[11].categoria, QStringLiteral("NUMERICO"));
    QCOMPARE(td.oLTipos[12].categoria, QStringLiteral("NUMERICO"));
    QCOMPARE(td.oLTipos[24].nombreTipo, QStringLiteral("LONGTEXT"));
    QCOMPARE(td.oLTipos[24].categoria, QStringLiteral("TEXTO"));
    // A new module starts with NumeroVentanaQuery at 0.
    QCOMPARE(td.NumeroVentanaQuery, 0);
}

void TstTd::reemplazar_data()
{
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QString>("anterior");
    QTest::addColumn<QString>("nuevo");
    QTest::addColumn<QStringList>("resultado");

    // Replacement works on the whole text joined with line breaks, so it can add or remove lines:
    // ";" to ";\n" splits "a;b" into two lines, "\n" to " " joins two lines into one.
    QTest::newRow("every occurrence, across lines")
        << QStringList{"DROP TABLE IF EXISTS @T;", "CREATE TABLE @T LIKE @T_old;"}
        << "@T" << "clientes"
        << QStringList{"DROP TABLE IF EXISTS clientes;", "CREATE TABLE clientes LIKE clientes_old;"};
    QTest::newRow("case-sensitive")
        << QStringList{"select SELECT Select"} << "SELECT" << "x"
        << QStringList{"select x Select"};
    QTest::newRow("new text with line breaks")
        << QStringList{"a;b"} << ";" << ";\n" << QStringList{"a;", "b"};
    QTest::newRow("joining lines")
        << QStringList{"uno", "dos"} << "\n" << " " << QStringList{"uno dos"};
    // When nothing is found, the lines stay as they were, and so does the empty line in the
    // middle.
    QTest::newRow("not found") << QStringList{"uno", "", "dos"} << "tres" << "4"
                               << QStringList{"uno", "", "dos"};
}

void TstTd::reemplazar()
{
    QFETCH(QStringList, lineas);
    QFETCH(QString, anterior);
    QFETCH(QString, nuevo);
    QFETCH(QStringList, resultado);

    TTexto t;
    t.setTexto(lineas);
    // The return value is the new text joined with '\n', and Texto() gives the same text as a line
    // list.
    const QString devuelto = t.Reemplazar(anterior, nuevo);
    QCOMPARE(t.Texto(), resultado);
    QCOMPARE(devuelto, resultado.join('\n'));
}

void TstTd::textosIniciales()
{
    Td td;
    // The trailing space and final line break are part of the text; tablasAbre appends ORDER BY
    // straight after them.
    const QString tablas = "SELECT *\nFROM information_schema.tables\nWHERE table_schema = :db \n";
    QCOMPARE(td.txttable.text(), tablas);
    // Four lines: the three of the query and the empty one after the final line break.
    QCOMPARE(td.txttable.Texto().size(), 4);
    QCOMPARE(td.tablas.sql(), tablas);
    QCOMPARE(td.qdatabase.sql(), QStringLiteral("show databases;"));
    QCOMPARE(td.indices.sql(), QStringLiteral("show index from :stabla"));
    QCOMPARE(td.proc.sql(), QStringLiteral("SELECT ROUTINE_NAME, ROUTINE_TYPE, CREATED, LAST_ALTERED\n"
                                           "FROM information_schema.ROUTINES\n"
                                           "WHERE ROUTINE_SCHEMA = :db\n"
                                           "  AND ROUTINE_TYPE = 'PROCEDURE'\n"
                                           "  ORDER BY ROUTINE_NAME;\n"
                                           "  "));
    QCOMPARE(td.func.sql(), QStringLiteral("SELECT ROUTINE_NAME, CREATED, LAST_ALTERED\n"
                                           "FROM information_schema.ROUTINES\n"
                                           "WHERE ROUTINE_SCHEMA = :db  \n"
                                           "  AND ROUTINE_TYPE = 'FUNCTION'\n"
                                           "ORDER BY LAST_ALTERED DESC;"));
    const QStringList eventos = td.eventos.sql().split('\n');
    QCOMPARE(eventos.size(), 15);
    QCOMPARE(eventos.first(), QStringLiteral("SELECT "));
    QCOMPARE(eventos.at(11), QStringLiteral("FROM "));
    QCOMPARE(eventos.last(), QStringLiteral("  EVENT_SCHEMA = :db "));
    QVERIFY(td.campos.sql().isEmpty());

    // Every query filters case-insensitively, uses the module's own cx, and starts closed.
    for (db::Query *q : {&td.qdatabase, &td.tablas, &td.campos, &td.trig, &td.indices,
                         &td.qestruc, &td.proc, &td.func, &td.eventos}) {
        QVERIFY(q->filterCaseInsensitive());
        QCOMPARE(q->connection(), &td.cx);
        QVERIFY(!q->isActive());
    }
    QCOMPARE(td.dstablas.dataSet(), &td.tablas);
    QCOMPARE(td.dseventos.dataSet(), &td.eventos);
    QVERIFY(!td.cx.isConnected());
    // A new module's connection is not connected and has port 3312.
    QCOMPARE(td.cx.port(), 3312u);
}

// Each data module is a session of its own: nothing of one is shared with another, and
// one made without a main window has no host to place its windows.
void TstTd::instancia()
{
    Td primero;
    Td segundo;
    QVERIFY(&primero.cx != &segundo.cx);
    QCOMPARE(primero.tablas.connection(), &primero.cx);
    QCOMPARE(segundo.tablas.connection(), &segundo.cx);
    // The catalog's table query is also separate for each module.
    QVERIFY(&primero.catalogo.consulta(TipoObjeto::Tabla) != &segundo.catalogo.consulta(TipoObjeto::Tabla));
    QVERIFY(!primero.anfitrion);
    QVERIFY(!segundo.anfitrion);
}

// The shared result sets run against a real server with the parameters the main window sets.
void TstTd::tablasAbre()
{
    testsupport::ScratchSchema schema(QStringLiteral("brenlo_tst_td"));
    DB_CHECK(schema.exec("CREATE TABLE clientes (id INT PRIMARY KEY, nombre VARCHAR(40))"));
    DB_CHECK(schema.exec("CREATE TABLE pedidos (id INT PRIMARY KEY)"));
    DB_CHECK(schema.exec("CREATE PROCEDURE p_uno() SELECT 1"));
    DB_CHECK(schema.exec("CREATE FUNCTION f_uno() RETURNS INT RETURN 1"));

    Td td;
    // cx is connected to the scratch schema, so cx.database() gives the name for the :db
    // parameter.
    testsupport::connectTo(td.cx, schema.name());

    DB_CHECK({
        td.tablas.setSql(td.txttable.text() + "ORDER BY TABLE_NAME");
        td.tablas.setParam("db", td.cx.database());
        td.tablas.open();
    });
    QCOMPARE(td.tablas.recordCount(), 2);
    QCOMPARE(td.tablas.fieldByName("TABLE_NAME").asString(), QStringLiteral("clientes"));
    // Each name camposTablas lists must be a column of the result; the failure message names the
    // missing one.
    for (const QString &campo : Td::camposTablas())
        QVERIFY2(td.tablas.findField(campo), qPrintable(campo));

    DB_CHECK({
        td.proc.setParam("db", td.cx.database());
        td.proc.open();
        td.func.setParam("db", td.cx.database());
        td.func.open();
        td.eventos.setParam("db", td.cx.database());
        td.eventos.open();
        td.qdatabase.open();
    });
    QCOMPARE(td.proc.fieldByName("ROUTINE_NAME").asString(), QStringLiteral("p_uno"));
    QCOMPARE(td.func.fieldByName("ROUTINE_NAME").asString(), QStringLiteral("f_uno"));
    QVERIFY(td.eventos.isEmpty());
    // SHOW DATABASES lists the scratch schema among its rows.
    QVERIFY(td.qdatabase.locate([&](const db::Query &q) {
        return q.fieldByName("Database").asString() == schema.name();
    }));

    // SHOW INDEX takes the table's name, whatever the name holds.
    DB_CHECK(schema.exec("CREATE TABLE `order` (id INT PRIMARY KEY)"));
    DB_CHECK(td.pAbrirIndices(QStringLiteral("order")));
    QCOMPARE(td.indices.fieldByName("Table").asString(), QStringLiteral("order"));

    // Disconnecting closes the queries bound to the connection.
    td.cx.disconnect();
    QVERIFY(!td.tablas.isActive());
}

QTEST_GUILESS_MAIN(TstTd)
#include "tst_td.moc"
