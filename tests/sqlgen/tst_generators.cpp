/*
 * Checks the SQL text generators and helpers of sqlgen and db against a scratch schema on the test
 * server: quoting of names, parameter names, the SELECT/INSERT/UPDATE templates, the small text
 * helpers, filling "?" marks with values, literals from query fields, and the texts built from a
 * whole query (tab text, value lists, UPDATE and INSERT scripts). initTestCase sets a Spanish
 * default locale and fills table g with three rows: a full one, an all-NULL one, and one with
 * quotes and a backslash. init reopens m_q on g plus a computed column before every test, so
 * changes one test makes to the query don't carry over. Some tests run what was generated back on
 * the server and compare the stored rows.
 */
#include "TestServer.h"

#include "db/Query.h"
#include "db/SqlNames.h"
#include "sqlgen/ColumnTools.h"
#include "sqlgen/DataSetTexts.h"
#include "sqlgen/FieldValues.h"
#include "sqlgen/TextFormat.h"

#include <QDate>
#include <QLocale>
#include <QTest>

using namespace sqlgen;
using db::fNombreSQL;

namespace {

// The line break of generated scripts; updates and statementsRunAsWritten split on it.
const QString Crlf = QStringLiteral("\r\n");

QString lineas(const QStringList &l)
{
    // The expected texts are joined with the same helper the code under test uses, so they share
    // its line breaks.
    return fTextoDeLineas(l);
}

} // namespace

class TestGenerators : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void nombreSQL_data();
    void nombreSQL();
    void nombreSQLOnTheServer();
    void keywordsLeftBareServeAsNames();
    void nombreParametro_data();
    void nombreParametro();
    void columnTools_data();
    void columnTools();
    void textTools_data();
    void textTools();
    void formatearConValores_data();
    void formatearConValores();

    void valorSQL_data();
    void valorSQL();
    void elegibleInsert();

    void paraExcel_data();
    void paraExcel();
    void columnaComoLista_data();
    void columnaComoLista();
    void updates();
    void inserts();
    void failures();
    void statementsRunAsWritten();

private:
    std::unique_ptr<db::Query> abrir(const QString &sql);
    QStringList filas(const QString &sql);

    // Every table the tests create lives in this scratch schema.
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_generators")};
    std::unique_ptr<db::Query> m_q;
};

void TestGenerators::initTestCase()
{
    // Decimal comma: numbers must still come out with a point.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Seven columns covering integer, text, floating point, boolean, date, date-time and blob.
    DB_CHECK(m_schema.exec(QStringLiteral(
        "CREATE TABLE g (id INT PRIMARY KEY, nombre VARCHAR(40), precio DOUBLE, activo TINYINT(1), "
        "dia DATE, momento DATETIME, datos BLOB)")));
    DB_CHECK(m_schema.exec(QStringLiteral(
        "INSERT INTO g VALUES (1, 'O''Neil', 12.5, 1, '2024-01-02', '2024-01-02 10:20:00', 'x'), "
        "(2, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(3, 'di \"hola\" \\\\ ya', -0.25, 0, '2023-12-31', '2023-12-31 23:59:00', NULL)")));
}

void TestGenerators::init()
{
    // g's seven fields plus doble, eight in all, with field indices 0 to 7 as paraExcel_data uses
    // them.
    m_q = abrir(QStringLiteral("SELECT g.*, id * 2 AS doble FROM g ORDER BY id"));
    QVERIFY(m_q);
}

// A query error is only warned about, and null is returned; callers check for null.
std::unique_ptr<db::Query> TestGenerators::abrir(const QString &sql)
{
    auto q = std::make_unique<db::Query>(&m_schema.connection());
    q->setSql(sql);
    try {
        q->open();
    } catch (const db::DbError &e) {
        qWarning("%s", qPrintable(e.message()));
        return nullptr;
    }
    return q;
}

QStringList TestGenerators::filas(const QString &sql)
{
    QStringList result;
    auto q = abrir(sql);
    // The single row "error" makes any comparison against real rows fail visibly.
    if (!q)
        return {QStringLiteral("error")};
    for (q->first(); !q->eof(); q->next()) {
        QStringList valores;
        for (int i = 0; i < q->fieldCount(); ++i)
            valores << (q->field(i).isNull() ? QStringLiteral("<null>") : q->field(i).asString());
        result << valores.join(u'|');
    }
    return result;
}

// ---------------------------------------------------------------- pure texts

void TestGenerators::nombreSQL_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("escrito");
    QTest::newRow("plain") << "clientes" << "clientes";
    QTest::newRow("digits, underscore, dollar") << "t_1$x" << "t_1$x";
    QTest::newRow("letters beyond ascii") << "año" << "año";
    QTest::newRow("leading underscore and dollar") << "_x" << "_x";
    QTest::newRow("dollar first") << "$x" << "$x";
    QTest::newRow("non-reserved keyword") << "fecha_date" << "fecha_date";
    // A keyword the server doesn't reserve stays bare, as the test below checks against the
    // server's keyword list.
    QTest::newRow("keyword the server leaves free") << "date" << "date";
    QTest::newRow("reserved") << "order" << "`order`";
    QTest::newRow("reserved, upper case") << "SELECT" << "`SELECT`";
    QTest::newRow("reserved, mixed case") << "Desc" << "`Desc`";
    QTest::newRow("reserved with digits") << "int8" << "`int8`";
    QTest::newRow("character set introducer") << "_utf8mb4" << "`_utf8mb4`";
    QTest::newRow("leading digit") << "2024ventas" << "`2024ventas`";
    QTest::newRow("only digits") << "123" << "`123`";
    QTest::newRow("exponent") << "1e5" << "`1e5`";
    QTest::newRow("hexadecimal") << "0x1F" << "`0x1F`";
    QTest::newRow("blank") << "mi tabla" << "`mi tabla`";
    QTest::newRow("semicolon") << "t; DROP TABLE x" << "`t; DROP TABLE x`";
    // Backquotes inside are doubled: "a`b" becomes `a``b`. Two backquotes become four, and with
    // the outer pair there are six.
    QTest::newRow("backquote") << "a`b" << "`a``b`";
    QTest::newRow("backquotes only") << "``" << "``````";
    QTest::newRow("quote and dash") << "o'k-1" << "`o'k-1`";
    QTest::newRow("double quote") << "x\"y" << "`x\"y`";
    QTest::newRow("comment start") << "a#b" << "`a#b`";
    QTest::newRow("combining accent") << QStringLiteral("cafe\u0301") << QStringLiteral("`cafe\u0301`");
    QTest::newRow("symbol") << QStringLiteral("precio\u20AC") << QStringLiteral("`precio\u20AC`");
    // An empty name still comes out quoted, as a pair of backquotes.
    QTest::newRow("empty") << "" << "``";
}

void TestGenerators::nombreSQL()
{
    QFETCH(QString, nombre);
    QFETCH(QString, escrito);
    QCOMPARE(fNombreSQL(nombre), escrito);
}

void TestGenerators::nombreSQLOnTheServer()
{
    // Each odd name names one table and never ends the statement early.
    const QStringList nombres{"mi tabla", "t; DROP TABLE g", "a`b", "123", "año", "x'y\"z",
                              "order", "select", "desc", "1e5", "0x1F", "_utf8mb4", "$x",
                              QStringLiteral("cafe\u0301"), QStringLiteral("a\u20AC;b")};
    for (const QString &nombre : nombres)
        DB_CHECK(m_schema.exec("CREATE TABLE " + fNombreSQL(nombre) + " (campo1 varchar(10))"));
    // SHOW TABLES gives the names as stored, without quotes, so each must match its original name
    // exactly.
    QStringList tablas = filas("SHOW TABLES");
    for (const QString &nombre : nombres)
        QVERIFY2(tablas.contains(nombre), qPrintable(nombre));
    QVERIFY(tablas.contains("g"));
    for (const QString &nombre : nombres)
        DB_CHECK(m_schema.exec("DROP TABLE " + fNombreSQL(nombre)));
}

// Every keyword of the server that the quoter writes bare works bare as a table and as a
// column name in the statements the program builds.
void TestGenerators::keywordsLeftBareServeAsNames()
{
    // All the server's keywords. Only those the quoter leaves unchanged are tried, each as both
    // the table and the column of a temporary MEMORY table.
    const QStringList palabras = filas("SELECT WORD FROM information_schema.KEYWORDS");
    QVERIFY(palabras.size() > 500);
    QStringList rechazadas;
    int bare = 0;
    for (const QString &palabra : palabras) {
        if (fNombreSQL(palabra) != palabra)
            continue;
        ++bare;
        const QString w = palabra;
        // A refused CREATE skips to the next word, since there is nothing to drop; the others are
        // collected so the failure message lists them all.
        try {
            m_schema.exec("CREATE TEMPORARY TABLE " + w + " (" + w + " INT) ENGINE=MEMORY");
        } catch (const db::DbError &) {
            rechazadas << w;
            continue;
        }
        try {
            m_schema.exec("INSERT INTO " + w + " (" + w + ") VALUES (1)");
            m_schema.exec("UPDATE " + w + " SET " + w + " = 2 WHERE " + w + " = 1");
            m_schema.exec("SELECT " + w + " FROM " + w + " ORDER BY " + w + " DESC");
        } catch (const db::DbError &) {
            rechazadas << w;
        }
        // The drop runs even after a failed INSERT, UPDATE or SELECT, so the next word starts
        // without a leftover table.
        DB_CHECK(m_schema.exec("DROP TEMPORARY TABLE " + fNombreSQL(w)));
    }
    // More than 300 words must be left bare.
    QVERIFY(bare > 300);
    QVERIFY2(rechazadas.isEmpty(), qPrintable(rechazadas.join(u' ')));
}

void TestGenerators::nombreParametro_data()
{
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("parametro");
    // ":lv" plus the trimmed name without underscores, with only its first letter upper case:
    // "codigo_cliente" becomes "Codigocliente".
    QTest::newRow("underscores") << "codigo_cliente" << ":lvCodigocliente";
    QTest::newRow("upper case") << "ID" << ":lvId";
    QTest::newRow("mixed, blanks around") << "  nombre_Largo_X " << ":lvNombrelargox";
}

void TestGenerators::nombreParametro()
{
    QFETCH(QString, columna);
    QFETCH(QString, parametro);
    QCOMPARE(fNombreParametro(columna), parametro);
}

void TestGenerators::columnTools_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");

    const QStringList dos{QStringLiteral("id"), QStringLiteral("nombre_largo")};
    // The texts are built in the data function; columnTools only compares them.
    QTest::newRow("select, one-line FROM")
        << fTextoSQLSelect("t", dos, true)
        << lineas({"SELECT ", "\tt.id,", "\tt.nombre_largo", "\tFROM t"});
    QTest::newRow("select, two-line FROM")
        << fTextoSQLSelect("t", dos, false)
        << lineas({"SELECT ", "\tt.id,", "\tt.nombre_largo", "\tFROM  ", "\tt"});
    QTest::newRow("insert, one column has no comma")
        << fTextoSQLInsert("t", {"id"})
        << lineas({"INSERT INTO t (", "  id", ")", "VALUES (", "  :lvId", ");"});
    QTest::newRow("insert, two columns")
        << fTextoSQLInsert("t", dos)
        << lineas({"INSERT INTO t (", "  id,", "  nombre_largo", ")", "VALUES (", "  :lvId,",
                   "  :lvNombrelargo", ");"});
    // Each name is padded to the longest: "id" gets ten blanks to match the twelve letters of
    // "nombre_largo". WHERE is left open.
    QTest::newRow("update pads to the longest name")
        << fTextoSQLUpdate("t", dos)
        << lineas({"UPDATE t", "SET", "  t.id           = :lvId,",
                   "  t.nombre_largo = :lvNombrelargo", "WHERE    "});
    // Quoted names still line up, and "a b" gives the parameter :lvAb, without its blank.
    QTest::newRow("names that need quoting")
        << fTextoSQLUpdate("mi tabla", {"a b", "c"})
        << lineas({"UPDATE `mi tabla`", "SET", "  `mi tabla`.`a b` = :lvAb,",
                   "  `mi tabla`.c     = :lvC", "WHERE    "});
}

void TestGenerators::columnTools()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(texto, esperado);
}

void TestGenerators::textTools_data()
{
    QTest::addColumn<QString>("resultado");
    QTest::addColumn<QString>("esperado");
    // Trims the text, then upper-cases only the first letter; blanks alone give an empty result.
    QTest::newRow("capitalizar") << fCapitalizar("  hOLA MunDO  ") << "Hola mundo";
    QTest::newRow("capitalizar empty") << fCapitalizar("   ") << "";
    // Line breaks are removed without being replaced by anything, and the ends are trimmed, so "1"
    // and "FROM" run together.
    QTest::newRow("quitar saltos") << fQuitarSaltos("\r\n SELECT 1\r\nFROM\nt \n") << "SELECT 1FROMt";
    QTest::newRow("una linea") << fUnaLinea(" a\r\nb$#Ac$#Dd\n") << "a  b c d";
    QTest::newRow("unir") << fUnirTextos({"a", "b", "c"}, ", ") << "a, b, c";
    QTest::newRow("unir one") << fUnirTextos({"a"}, ", ") << "a";
    QTest::newRow("unir none") << fUnirTextos({}, ", ") << "";
}

void TestGenerators::textTools()
{
    QFETCH(QString, resultado);
    QFETCH(QString, esperado);
    QCOMPARE(resultado, esperado);
}

void TestGenerators::formatearConValores_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<QString>("esperado");
    // Each "?" takes the next value. Text "1,5" comes out as 1.5, a double with 2 to 6 decimals
    // (12.5 gives 12.50, 1.23456789 gives 1.234568), true as -1, null as nothing, and marks left
    // over stay as "?".
    QTest::newRow("count") << "Columnas: ?" << QVariantList{5} << "Columnas: 5";
    QTest::newRow("name, in order")
        << "SELECT * FROM ? \nLIMIT ?" << QVariantList{"clientes", 1000}
        << "SELECT * FROM clientes \nLIMIT 1000";
    QTest::newRow("text with a comma") << "x = ?" << QVariantList{"1,5"} << "x = 1.5";
    QTest::newRow("double, two decimals at least") << "?" << QVariantList{12.5} << "12.50";
    QTest::newRow("double, six at most") << "?" << QVariantList{1.23456789} << "1.234568";
    QTest::newRow("booleans") << "? ?" << QVariantList{true, false} << "-1 0";
    QTest::newRow("64-bit") << "?" << QVariantList{qlonglong(1) << 40} << "1099511627776";
    QTest::newRow("null") << "[?]" << QVariantList{QVariant()} << "[]";
    QTest::newRow("more marks than values") << "? ?" << QVariantList{1} << "1 ?";
    QTest::newRow("date, locale short form")
        << "?" << QVariantList{QDate(2024, 1, 2)}
        << QLocale(QLocale::Spanish, QLocale::Spain).toString(QDate(2024, 1, 2), QLocale::ShortFormat);
}

void TestGenerators::formatearConValores()
{
    QFETCH(QString, texto);
    QFETCH(QVariantList, valores);
    QFETCH(QString, esperado);
    QCOMPARE(fFormatearConValores(texto, valores), esperado);
}

// ---------------------------------------------------------------- field values

void TestGenerators::valorSQL_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("literal");
    // fila is the record number, as setRecNo takes it: 1 to 3 for ids 1 to 3.
    QTest::newRow("integer") << 1 << "id" << "1";
    QTest::newRow("quote doubled once") << 1 << "nombre" << "'O''Neil'";
    QTest::newRow("float with a Spanish locale") << 1 << "precio" << "12.5";
    QTest::newRow("boolean true") << 1 << "activo" << "1";
    QTest::newRow("date") << 1 << "dia" << "'2024-01-02'";
    QTest::newRow("date-time") << 1 << "momento" << "'2024-01-02 10:20:00'";
    QTest::newRow("computed") << 1 << "doble" << "2";
    // Row 2 holds NULL in every column but id, and each column gives NULL without quotes.
    for (const char *campo : {"nombre", "precio", "activo", "dia", "momento", "datos"})
        QTest::newRow(qPrintable(QStringLiteral("null %1").arg(campo))) << 2 << campo << "NULL";
    // The stored single backslash comes out doubled, and the double quotes stay as they are.
    QTest::newRow("backslash escaped, double quotes kept")
        << 3 << "nombre" << "'di \"hola\" \\\\ ya'";
    QTest::newRow("boolean false") << 3 << "activo" << "0";
    QTest::newRow("negative float") << 3 << "precio" << "-0.25";
}

void TestGenerators::valorSQL()
{
    QFETCH(int, fila);
    QFETCH(QString, campo);
    QFETCH(QString, literal);
    // m_q is fresh from init, so moving it here affects only this row.
    m_q->setRecNo(fila);
    QCOMPARE(fValorSQL(m_q->fieldByName(campo)), literal);
}

void TestGenerators::elegibleInsert()
{
    QStringList elegibles;
    // Before pCamposEditables, the computed doble is not eligible and the blob datos never is.
    for (int i = 0; i < m_q->fieldCount(); ++i) {
        if (fCampoElegibleInsert(m_q->field(i)))
            elegibles << m_q->field(i).fieldName();
    }
    // No blob, and no computed column the server could not take back.
    QCOMPARE(elegibles, QStringList({"id", "nombre", "precio", "activo", "dia", "momento"}));

    // Once every field is writable, doble becomes eligible, while datos stays out.
    pCamposEditables(*m_q);
    for (int i = 0; i < m_q->fieldCount(); ++i)
        QVERIFY(!m_q->field(i).readOnly());
    QVERIFY(fCampoElegibleInsert(m_q->fieldByName("doble")));
    QVERIFY(!fCampoElegibleInsert(m_q->fieldByName("datos")));
}

// ---------------------------------------------------------------- dataset texts

void TestGenerators::paraExcel_data()
{
    QTest::addColumn<QList<int>>("visibles");   // field indices shown, in field order
    QTest::addColumn<QString>("esperado");
    // The titles are in upper case and NULLs are empty cells. A value with double quotes is
    // wrapped in quotes with its inner quotes doubled, and the backslash stays single.
    QTest::newRow("all columns")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7}
        << lineas({"ID\tNOMBRE\tPRECIO\tACTIVO\tDIA\tMOMENTO\tDATOS\tDOBLE",
                   "1\tO'Neil\t12.5\t1\t2024-01-02\t2024-01-02 10:20:00\tx\t2",
                   "2\t\t\t\t\t\t\t4",
                   "3\t\"di \"\"hola\"\" \\ ya\"\t-0.25\t0\t2023-12-31\t2023-12-31 23:59:00\t\t6"});
    // A hidden first column still leaves its tab, so each line starts with one.
    QTest::newRow("first column hidden: every line starts with a tab")
        << QList<int>{1, 2}
        << lineas({"\tNOMBRE\tPRECIO", "\tO'Neil\t12.5", "\t\t", "\t\"di \"\"hola\"\" \\ ya\"\t-0.25"});
}

void TestGenerators::paraExcel()
{
    QFETCH(QList<int>, visibles);
    QFETCH(QString, esperado);
    ColumnasGrid columnas = fColumnasDeQuery(*m_q);
    for (ColumnaGrid &c : columnas)
        c.visible = visibles.contains(c.campo);
    QCOMPARE(fTextoParaExcel(*m_q, columnas), esperado);
}

void TestGenerators::columnaComoLista_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("esperado");
    // Each record's value is followed by ", ", and the line ends with a CRLF. Text is not quoted,
    // dates are in double quotes, and date-times are cut to the minute.
    QTest::newRow("strings unquoted, NULL for nulls") << "nombre" << "O'Neil, NULL, di \"hola\" \\ ya, \r\n";
    QTest::newRow("name in another case") << "PRECIO" << "12.5, NULL, -0.25, \r\n";
    QTest::newRow("dates quoted") << "dia" << "\"2024-01-02\", NULL, \"2023-12-31\", \r\n";
    QTest::newRow("date-times to the minute")
        << "momento" << "\"2024-01-02 10:20\", NULL, \"2023-12-31 23:59\", \r\n";
    // A boolean column writes no values at all, not even separators. An unknown name writes an
    // empty value for each of the three records.
    QTest::newRow("boolean class adds nothing") << "activo" << "\r\n";
    QTest::newRow("unmatched name: one separator per record") << "nada" << ", , , \r\n";
}

void TestGenerators::columnaComoLista()
{
    QFETCH(QString, campo);
    QFETCH(QString, esperado);
    QCOMPARE(fTextoColumnaComoLista(*m_q, fColumnasDeQuery(*m_q), campo), esperado);
}

void TestGenerators::updates()
{
    // One UPDATE per record over every column, blob and computed ones included, keyed by id. The
    // text ends with a CRLF, hence the last empty piece after the split.
    const QString texto = fTextoUpdates(*m_q, fColumnasDeQuery(*m_q), "t", "id");
    QCOMPARE(texto.split(Crlf),
             QStringList({
                 "UPDATE t SET id = 1, nombre = 'O''Neil', precio = 12.5, activo = 1, "
                 "dia = '2024-01-02', momento = '2024-01-02 10:20:00', datos = 'x', doble = 2 "
                 "WHERE id= 1; ",
                 "UPDATE t SET id = 2, nombre = NULL, precio = NULL, activo = NULL, "
                 "dia = NULL, momento = NULL, datos = NULL, doble = 4 "
                 "WHERE id= 2; ",
                 "UPDATE t SET id = 3, nombre = 'di \"hola\" \\\\ ya', precio = -0.25, activo = 0, "
                 "dia = '2023-12-31', momento = '2023-12-31 23:59:00', datos = NULL, doble = 6 "
                 "WHERE id= 3; ",
                 "",
             }));
}

void TestGenerators::inserts()
{
    // Only the eligible columns, without datos and doble, with the same header on every line.
    const QString texto = fTextoInserts(*m_q, fColumnasDeQuery(*m_q), "clientes");
    const QString cabecera =
        QStringLiteral("INSERT INTO clientes(id, nombre, precio, activo, dia, momento) VALUES ");
    QCOMPARE(texto, lineas({cabecera + "(1, 'O''Neil', 12.5, 1, '2024-01-02', '2024-01-02 10:20:00');",
                            cabecera + "(2, NULL, NULL, NULL, NULL, NULL);",
                            cabecera + "(3, 'di \"hola\" \\\\ ya', -0.25, 0, '2023-12-31', "
                                       "'2023-12-31 23:59:00');"}));
}

void TestGenerators::failures()
{
    ColumnasGrid columnas = fColumnasDeQuery(*m_q);
    try {
        // A key name that is no field of the query raises DbError.
        fTextoUpdates(*m_q, columnas, "t", "no_existe");
        QFAIL("a key that is not a field must raise");
    } catch (const db::DbError &) {
    }
    for (ColumnaGrid &c : columnas)
        c.visible = m_q->field(c.campo).fieldName() == u"datos" || m_q->field(c.campo).fieldName() == u"doble";
    try {
        fTextoInserts(*m_q, columnas, "t");
        QFAIL("no eligible column must raise");
    } catch (const db::DbError &e) {
        QCOMPARE(e.message(), QString::fromUtf8(MsgSinColumnasInsert));
    }
}

void TestGenerators::statementsRunAsWritten()
{
    // What the generators write must run on the server and store exactly the values read.
    DB_CHECK(m_schema.exec("DROP TABLE IF EXISTS copia"));
    // copia has g's structure and starts empty.
    DB_CHECK(m_schema.exec("CREATE TABLE copia LIKE g"));
    const QString inserts = fTextoInserts(*m_q, fColumnasDeQuery(*m_q), "copia");
    // SkipEmptyParts drops the empty piece after the last CRLF.
    for (const QString &sql : inserts.split(Crlf, Qt::SkipEmptyParts))
        DB_CHECK(m_schema.exec(sql));
    const QString columnas = QStringLiteral("id, nombre, precio, activo, dia, momento");
    // datos is left out of the comparison, since the INSERTs don't carry it.
    QCOMPARE(filas("SELECT " + columnas + " FROM copia ORDER BY id"),
             filas("SELECT " + columnas + " FROM g ORDER BY id"));

    DB_CHECK(m_schema.exec("UPDATE copia SET nombre = 'cambiado'"));
    // Only rows 1 and 3 have a name, so row 2 keeps "cambiado" and is left out of the comparison.
    auto q = abrir("SELECT id, nombre, precio FROM g WHERE nombre IS NOT NULL ORDER BY id");
    QVERIFY(q);
    const QString updates = fTextoUpdates(*q, fColumnasDeQuery(*q), "copia", "id");
    for (const QString &sql : updates.split(Crlf, Qt::SkipEmptyParts))
        DB_CHECK(m_schema.exec(sql));
    QCOMPARE(filas("SELECT id, nombre, precio FROM copia WHERE id <> 2 ORDER BY id"),
             filas("SELECT id, nombre, precio FROM g WHERE id <> 2 ORDER BY id"));
}

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestGenerators)
#include "tst_generators.moc"
