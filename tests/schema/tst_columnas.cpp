// The column model, the statements that move a column or make it AUTO_INCREMENT, and the
// column and foreign-key dialogs, checked against SHOW CREATE TABLE on the test server.
#include "schema/DefinicionColumna.h"
#include "schema/SentenciasColumna.h"
#include "schema/Tfcrearcolumna.h"
#include "schema/Tfcrearfk.h"
#include "schema/TiposColumna.h"

#include "../dialogs/ModalDriver.h"
#include "../editor/EditorWindowFixture.h"

#include "db/SharedOperations.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"
#include "dialogs/ModalResult.h"
#include "Hijos.h"

#include <functional>
#include <thread>

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>

using namespace schema;

// QtTest runs these slots in the order declared here, and they share the tables that initTestCase
// creates, so a test sees what earlier ones did. For example, the third ejemplosDialogo row
// renames t.a to b, ejemplosMover leaves w's columns reordered, and nombresHostiles adds and
// renames a column on `order`. Tests that must leave a table as they found it (moverConserva,
// renombrarConserva, conservaBytesYVersiones) compare SHOW CREATE TABLE before and after.
class TstColumnas : public QObject, private EditorWindowFixture<Tfcrearcolumna> {
    Q_OBJECT
public:
    TstColumnas() : EditorWindowFixture(QStringLiteral("brenlo_tst_columnas")) {}

private slots:
    void initTestCase();
    void tipos_data();
    void tipos();
    void defectos_data();
    void defectos();
    void defectoMySQL_data();
    void defectoMySQL();
    void ejemplosDialogo_data();
    void ejemplosDialogo();
    void ejemplosMover_data();
    void ejemplosMover();
    void moverConserva_data();
    void moverConserva();
    void autoIncremento();
    void mismaSentenciaEnHilo_data();
    void mismaSentenciaEnHilo();
    void aceptarSinCambios_data();
    void aceptarSinCambios();
    void cambiarTipo_data();
    void cambiarTipo();
    void renombrarConserva_data();
    void renombrarConserva();
    void conservaBytesYVersiones_data();
    void conservaBytesYVersiones();
    void periodoRechazado_data();
    void periodoRechazado();
    void errorDejaAbierto();
    void cancelarEspera();
    void nombresHostiles();
    void nombreLlave_data();
    void nombreLlave();
    void llaveForanea();

private:
    // The table name goes through fNombreSQL so that names such as `order` can be queried. Of the
    // two cells SHOW CREATE TABLE returns, the second holds the CREATE statement, hence valor2.
    QString showCreate(const QString &tabla) { return valor2(QStringLiteral("SHOW CREATE TABLE ") + db::fNombreSQL(tabla)); }
    // The second cell of `sql`'s first row.
    QString valor2(const QString &sql)
    {
        // Runs on m_esquema's connection rather than m_td.cx, and reads the row the query is on
        // right after open, which is its first row.
        db::Query q(&m_esquema.connection());
        q.setSql(sql);
        q.open();
        return q.field(1).asString();
    }
    // SHOW CREATE TABLE's bytes as the server holds them: a binary default's bytes over
    // 0x7F would read as "?" through the session's character set.
    QByteArray bytesCrear(const QString &tabla)
    {
        db::Connection &c = m_esquema.connection();
        // A binary result character set makes the server send the statement's bytes without
        // conversion. The reset to utf8mb4 afterwards matters because showCreate uses the same
        // connection and reads text.
        c.execute(QStringLiteral("SET character_set_results = binary"));
        db::Query q(&c);
        q.setSql(QStringLiteral("SHOW CREATE TABLE ") + db::fNombreSQL(tabla));
        q.open();
        // asBytes keeps the raw bytes instead of decoding them, so the comparison in
        // conservaBytesYVersiones works byte for byte.
        const QByteArray bytes = q.field(1).asBytes();
        c.execute(QStringLiteral("SET character_set_results = utf8mb4"));
        return bytes;
    }
    // The column as the table window hands it to the builders: with its table's facts.
    DefinicionColumna columna(const QString &tabla, const QString &nombre);
    // Column names in ORDINAL_POSITION order. They are read fresh on each call, so a test can
    // compare the order before and after a move.
    QStringList nombresColumnas(const QString &tabla);
    // The dialog for a change of `nombre`, shown, as the table window leaves it.
    void prepararCambio(Tfcrearcolumna &w, const QString &tabla, const QString &nombre);
    // "Aceptar": true when the dialog closed after running its statement.
    static bool aceptar(QDialog &w)
    {
        // The dialog passed in must be a Tadia2; both Tfcrearcolumna and Tfcrearfk are passed
        // here. The click runs the dialog's accept path before returning. Any message box it opens
        // must already have a handler set with whenModal.
        qobject_cast<Tadia2 *>(&w)->sBitBtn1->click();
        // Both conditions are needed. A statement the server refuses leaves the dialog visible, so
        // the result is false even though the click happened.
        return !w.isVisible() && w.result() == dialogs::mrOk;
    }
};

// Looks the column up in information_schema.COLUMNS for the current database, with both names
// quoted by fLiteralCadena so quotes and non-ASCII names work. A count other than one, for example
// an unknown name, throws DbError, which callers catch with DB_CHECK.
DefinicionColumna TstColumnas::columna(const QString &tabla, const QString &nombre)
{
    db::Query q(&m_td.cx);
    q.setSql(QStringLiteral("SELECT * FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ")
             + db::fLiteralCadena(tabla) + QStringLiteral(" AND COLUMN_NAME = ") + db::fLiteralCadena(nombre));
    q.open();
    if (q.recordCount() != 1)
        throw db::DbError(QStringLiteral("no column ") + nombre);
    // fDeRegistro turns the row into a DefinicionColumna, and fLeerDatosTabla adds what only the
    // table knows. mismaSentenciaEnHilo shows that this includes a JSON column's CHECK and a
    // collation of the column's own.
    return fLeerDatosTabla(m_td.cx, tabla, DefinicionColumna::fDeRegistro(q));
}

QStringList TstColumnas::nombresColumnas(const QString &tabla)
{
    QStringList s;
    // Each row's first cell is appended in order; value(0) yields an empty string for a row
    // without cells.
    for (const QStringList &f : db::fFilas(m_td.cx,
                                           QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                                          "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ")
                                               + db::fLiteralCadena(tabla) + QStringLiteral(" ORDER BY ORDINAL_POSITION"),
                                           {QString()}))
        s << f.value(0);
    return s;
}

// The column is read again on each call, so a dialog reused after an accepted rename
// (renombrarConserva, nombresHostiles) starts from the server's current state. The read can throw,
// so callers wrap this in DB_CHECK.
void TstColumnas::prepararCambio(Tfcrearcolumna &w, const QString &tabla, const QString &nombre)
{
    w.pPrepararCambio(tabla, columna(tabla, nombre));
    w.show();
}

void TstColumnas::initTestCase()
{
    // Without a session there is nowhere to create the tables, so a failed abrirSesion ends
    // initTestCase before any CREATE runs.
    abrirSesion();
    if (QTest::currentTestFailed())
        return;
    // Each table serves later tests. m has the tricky attributes for moves and renames, tipos has
    // one column per type for aceptarSinCambios, t is for the add and change dialog, k is for type
    // changes, w is for moves, `order` is for hostile names, and bytes and versionada cover binary
    // defaults, COMPRESSED and system versioning.
    DB_CHECK({
        m_esquema.exec("CREATE TABLE m (a INT NOT NULL, c INT(11) NOT NULL AUTO_INCREMENT COMMENT 'x', "
                       "s VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT 'O''Brien', "
                       "ts TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP, "
                       "g INT AS (a + 1) VIRTUAL, j JSON, KEY kc (c))");
        m_esquema.exec(
            "CREATE TABLE tipos (i INT(11) NOT NULL, ti TINYINT(1) DEFAULT 1, bu BIGINT(20) UNSIGNED ZEROFILL, "
            "de DECIMAL(10,2) DEFAULT 1.50, en ENUM('a','b''c') DEFAULT 'a', st SET('x','y') NOT NULL DEFAULT 'x,y', "
            "vc VARCHAR(50) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT 'O''Brien \"jr\"', tx TEXT, "
            "dt DATETIME(6) DEFAULT CURRENT_TIMESTAMP(6) ON UPDATE CURRENT_TIMESTAMP(6), j JSON, "
            "ts TIMESTAMP NULL DEFAULT NULL, f FLOAT DEFAULT 1.5, db DOUBLE(10,2), bi BIT(3) DEFAULT b'101', "
            "y YEAR, dd DATE DEFAULT (CURDATE() + INTERVAL 1 DAY), u CHAR(36) DEFAULT UUID(), "
            "iv INT INVISIBLE, gs VARCHAR(10) AS (CONCAT(vc, 'a')) STORED, bs VARCHAR(5) DEFAULT 'a\\\\b', "
            "lt LONGTEXT CHARACTER SET latin1 COMMENT 'año', PRIMARY KEY (i))");
        m_esquema.exec("CREATE TABLE t (a DATE, x INT NOT NULL, y INT NOT NULL)");
        m_esquema.exec("CREATE TABLE mm (id INT NOT NULL, id2 INT NOT NULL, PRIMARY KEY (id, id2))");
        m_esquema.exec("CREATE TABLE `order` (id INT PRIMARY KEY)");
        m_esquema.exec("CREATE TABLE k (s VARCHAR(20) COLLATE utf8mb4_bin DEFAULT 'O''Brien', "
                       "ts TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP, "
                       "e ENUM('a','b') DEFAULT 'a', n INT(11) UNSIGNED NOT NULL DEFAULT 3 COMMENT 'n', "
                       "v VARCHAR(10) COLLATE utf8mb4_bin)");
        // Bytes over 0x7F in binary defaults, compressed columns, a system-versioned table.
        m_esquema.exec("CREATE TABLE bytes (b VARBINARY(10) DEFAULT x'00ff', bb BINARY(2) DEFAULT 0x80ff, "
                       "bl BLOB DEFAULT x'ff00', t TEXT COMPRESSED, "
                       "vc VARCHAR(100) COMPRESSED CHARACTER SET latin1 DEFAULT 'a', "
                       "vb VARBINARY(20) COMPRESSED DEFAULT x'fe')");
        m_esquema.exec("CREATE TABLE versionada (a INT, b INT WITHOUT SYSTEM VERSIONING, "
                       "rs TIMESTAMP(6) GENERATED ALWAYS AS ROW START, rf TIMESTAMP(6) GENERATED ALWAYS AS ROW END, "
                       "c VARCHAR(5) DEFAULT 'x' COMMENT 'c' WITHOUT SYSTEM VERSIONING, "
                       "PERIOD FOR SYSTEM_TIME(rs, rf)) WITH SYSTEM VERSIONING");
        m_esquema.exec("CREATE TABLE w (a INT, b INT, c INT(11) DEFAULT 0, d VARCHAR(50) DEFAULT 'x', e INT, "
                       "`año fiscal` VARCHAR(20) COLLATE utf8mb4_bin DEFAULT 'O''Brien \"jr\"') "
                       "DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
    });
}

// ---------------------------------------------------------------- type list

void TstColumnas::tipos_data()
{
    // The servidor column is the type as the server reports it, lista is the entry in the dialog's
    // type list, tamano is the text of the size box, and sentencia is the type as written into
    // SQL.
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("tamano");
    QTest::addColumn<QString>("sentencia");
    // The list shows INT as INTEGER, so "int(11)" splits into INTEGER and 11 and is written back
    // as INTEGER(11).
    QTest::newRow("int(11)") << "int(11)" << "INTEGER" << "11" << "INTEGER(11)";
    QTest::newRow("tinyint(1)") << "tinyint(1)" << "TINYINT" << "1" << "TINYINT(1)";
    // Attributes after the width stay in the size text in lower case and come back in upper case:
    // "20 unsigned" becomes BIGINT(20) UNSIGNED.
    QTest::newRow("bigint unsigned") << "bigint(20) unsigned" << "BIGINT" << "20 unsigned" << "BIGINT(20) UNSIGNED";
    QTest::newRow("zerofill") << "int(10) unsigned zerofill" << "INTEGER" << "10 unsigned zerofill"
                              << "INTEGER(10) UNSIGNED ZEROFILL";
    // Without a width, the size holds only the attribute.
    QTest::newRow("MySQL 8 without width") << "bigint unsigned" << "BIGINT" << "unsigned" << "BIGINT UNSIGNED";
    QTest::newRow("decimal(10,2)") << "decimal(10,2)" << "DECIMAL" << "10,2" << "DECIMAL(10,2)";
    // A ")" inside a quoted member, next to a doubled quote, does not end the list, so
    // "'a','b''c)'" stays whole as the size.
    QTest::newRow("enum") << "enum('a','b''c)')" << "ENUM" << "'a','b''c)'" << "ENUM('a','b''c)')";
    QTest::newRow("set") << "set('x','y')" << "SET" << "'x','y'" << "SET('x','y')";
    QTest::newRow("varchar(50)") << "varchar(50)" << "VARCHAR" << "50" << "VARCHAR(50)";
    QTest::newRow("datetime(6)") << "datetime(6)" << "DATETIME" << "6" << "DATETIME(6)";
    QTest::newRow("text") << "text" << "TEXT" << "" << "TEXT";
    QTest::newRow("date") << "date" << "DATE" << "" << "DATE";
    // A type the list lacks keeps its name in upper case and gets an empty size.
    QTest::newRow("type outside the list") << "uuid" << "UUID" << "" << "UUID";
    // The COMPRESSED inside the server's comment wrapper is kept as "compressed" in the size and
    // written back as the plain keyword.
    QTest::newRow("compressed varchar") << "varchar(100) /*M!100301 COMPRESSED*/" << "VARCHAR" << "100 compressed"
                                        << "VARCHAR(100) COMPRESSED";
    QTest::newRow("compressed text") << "text /*M!100301 COMPRESSED*/" << "TEXT" << "compressed" << "TEXT COMPRESSED";
}

void TstColumnas::tipos()
{
    QFETCH(QString, servidor);
    QFETCH(QString, lista);
    QFETCH(QString, tamano);
    QFETCH(QString, sentencia);
    const TipoEnLista t = fTipoEnLista(servidor);
    QCOMPARE(t.nombreTipo, lista);
    QCOMPARE(t.tamano, tamano);
    QCOMPARE(fTextoTipo(t.nombreTipo, t.tamano), sentencia);
    // A size left from another type is not written where it means nothing.
    QCOMPARE(fTextoTipo(QStringLiteral("DATE"), QStringLiteral("50")), QStringLiteral("DATE"));
    QCOMPARE(fTextoTipo(QStringLiteral("VARCHAR"), QStringLiteral("20 unsigned")), QStringLiteral("VARCHAR(20)"));
}

void TstColumnas::defectos_data()
{
    // The valor column is what is typed in the default box, numerica says whether the column is
    // numeric, and sql is the DEFAULT text expected from fDefectoEscrito.
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("numerica");
    QTest::addColumn<QString>("sql");
    // A number is written bare only for a numeric column. "5" on a text column becomes '5', and
    // "12abc" on a numeric one is quoted because it is not a number.
    QTest::newRow("number, numeric") << "0" << true << "0";
    QTest::newRow("decimal exponent") << "-1.5e3" << true << "-1.5e3";
    QTest::newRow("number, text column") << "5" << false << "'5'";
    QTest::newRow("not a number") << "12abc" << true << "'12abc'";
    // Surrounding spaces are trimmed, so " x " gives 'x', and text made only of spaces gives an
    // empty string.
    QTest::newRow("text") << " x " << false << "'x'";
    // The single quote is doubled and the backslash is doubled, while double quotes pass
    // unchanged.
    QTest::newRow("quotes and backslash") << "O'Brien \"jr\" a\\b" << false << "'O''Brien \"jr\" a\\\\b'";
    // "null" in any case gives the NULL keyword, and "''" stays as the empty literal rather than
    // being quoted again.
    QTest::newRow("NULL") << "null" << false << "NULL";
    QTest::newRow("empty literal") << "''" << false << "''";
    // Values from the picker stay unquoted whatever their case or precision: CURRENT_DATE, now(),
    // (UUID()) and CURRENT_TIMESTAMP(6).
    QTest::newRow("picker CURRENT_DATE") << "CURRENT_DATE" << false << "CURRENT_DATE";
    QTest::newRow("picker in lower case") << "now()" << false << "now()";
    QTest::newRow("picker (UUID())") << "(UUID())" << false << "(UUID())";
    QTest::newRow("precision") << "CURRENT_TIMESTAMP(6)" << false << "CURRENT_TIMESTAMP(6)";
    // Any other parenthesised expression is taken as text and quoted.
    QTest::newRow("other expression is text") << "(SELECT 1)" << false << "'(SELECT 1)'";
    QTest::newRow("empty") << "  " << false << "";
    // A well-formed hex literal passes as it is. x'0g' is not one, so it is quoted as text; the
    // two adjacent C string literals join into 'x''0g'''.
    QTest::newRow("hex literal") << "x'00ff'" << false << "x'00ff'";
    QTest::newRow("not a hex literal") << "x'0g'" << false << "'x''0g'" "''";
}

void TstColumnas::defectos()
{
    QFETCH(QString, valor);
    QFETCH(bool, numerica);
    QFETCH(QString, sql);
    QCOMPARE(fDefectoEscrito(valor, numerica), sql);
}

// MySQL reports the bare value; the definition writes it back as SQL.
void TstColumnas::defectoMySQL_data()
{
    // The tipo column is the reported type, defecto is the bare default the server reports, extra
    // is the EXTRA text, and definicion is the expected fDefinicion result.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("defecto");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("definicion");
    QTest::newRow("number") << "int" << "0" << "" << "int DEFAULT 0";
    // A bare text default is quoted with its quote doubled, and an empty default still writes
    // DEFAULT ''.
    QTest::newRow("text") << "varchar(50)" << "O'Brien" << "" << "varchar(50) DEFAULT 'O''Brien'";
    QTest::newRow("empty text") << "varchar(5)" << "" << "" << "varchar(5) DEFAULT ''";
    // With DEFAULT_GENERATED and "on update CURRENT_TIMESTAMP" in extra, the definition gets NULL
    // before DEFAULT and the ON UPDATE clause in upper case.
    QTest::newRow("timestamp") << "timestamp" << "CURRENT_TIMESTAMP" << "DEFAULT_GENERATED on update CURRENT_TIMESTAMP"
                               << "timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP";
    // DEFAULT_GENERATED alone marks an expression, so rand() is written in parentheses as
    // (rand()).
    QTest::newRow("expression") << "double" << "rand()" << "DEFAULT_GENERATED" << "double DEFAULT (rand())";
    // A bit literal from the server is written without extra quoting.
    QTest::newRow("bit") << "bit(3)" << "b'101'" << "" << "bit(3) DEFAULT b'101'";
}

void TstColumnas::defectoMySQL()
{
    QFETCH(QString, tipo);
    QFETCH(QString, defecto);
    QFETCH(QString, extra);
    QFETCH(QString, definicion);
    DefinicionColumna c;
    c.nombre = QStringLiteral("c");
    c.tipo = tipo;
    // Makes defecto an empty string that is not null, which the "empty text" row expects to come
    // out as DEFAULT ''.
    c.defecto = defecto.isNull() ? QStringLiteral("") : defecto;
    c.extra = extra;
    // Every row sets this flag false, so the output depends only on defecto and extra.
    c.defectoComoExpresion = false;
    QCOMPARE(c.fDefinicion(), definicion);
}

// ---------------------------------------------------------------- column dialog

void TstColumnas::ejemplosDialogo_data()
{
    // When crear is true, the add dialog runs on t. When it is false, the dialog changes t's
    // column a. lineaCreada must appear in SHOW CREATE TABLE once the statement has run.
    QTest::addColumn<bool>("crear");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("tamano");
    QTest::addColumn<QString>("defecto");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("lineaCreada");
    // The double space between the type and DEFAULT is part of the exact text the dialog builds
    // and is compared as such.
    QTest::newRow("INTEGER, default 0") << true << "edad" << "INTEGER" << "0" << "0"
                                        << "ALTER TABLE t ADD COLUMN edad INTEGER(11)  DEFAULT 0;"
                                        << "`edad` int(11) DEFAULT 0";
    QTest::newRow("VARCHAR(50), default x") << true << "nombre" << "VARCHAR" << "50" << "x"
                                            << "ALTER TABLE t ADD COLUMN nombre VARCHAR(50)  DEFAULT 'x';"
                                            << "`nombre` varchar(50) DEFAULT 'x'";
    // Renames t.a to b for every later test. The server reports the CURRENT_DATE default back as
    // curdate().
    QTest::newRow("CHANGE a b DATE CURRENT_DATE") << false << "b" << "DATE" << "" << "CURRENT_DATE"
                                                  << "ALTER TABLE t CHANGE a b DATE DEFAULT CURRENT_DATE;"
                                                  << "`b` date DEFAULT curdate()";
}

void TstColumnas::ejemplosDialogo()
{
    QFETCH(bool, crear);
    QFETCH(QString, nombre);
    QFETCH(QString, tipo);
    QFETCH(QString, tamano);
    QFETCH(QString, defecto);
    QFETCH(QString, sentencia);
    QFETCH(QString, lineaCreada);
    Tfcrearcolumna w(m_td);
    if (crear) {
        w.pPrepararAlta(QStringLiteral("t"));
        w.show();
    } else {
        DB_CHECK(prepararCambio(w, QStringLiteral("t"), QStringLiteral("a")));
    }
    // What the user does, each change rebuilding the statement.
    hijo<QLineEdit>(w, "editNombreColumna")->setText(nombre);
    // Selects the list entry whose text matches the row's type exactly. Each edit rebuilds the
    // statement before the next one.
    hijo<QListWidget>(w, "listaTipos")->setCurrentItem(hijo<QListWidget>(w, "listaTipos")->findItems(tipo, Qt::MatchExactly).constFirst());
    hijo<QLineEdit>(w, "editSize")->setText(tamano);
    hijo<QComboBox>(w, "editDefault")->setEditText(defecto);
    // The text box and sentenciaMostrada must show the same statement.
    QCOMPARE(hijo<QPlainTextEdit>(w, "msql")->toPlainText(), sentencia);
    QCOMPARE(w.sentenciaMostrada(), sentencia);
    QVERIFY(aceptar(w));
    // On failure, the whole CREATE statement is printed.
    QVERIFY2(showCreate(QStringLiteral("t")).contains(lineaCreada), qPrintable(showCreate(QStringLiteral("t"))));
    QVERIFY(m_errores.isEmpty());
}

// ---------------------------------------------------------------- restating a column

void TstColumnas::ejemplosMover_data()
{
    // An empty ancla means FIRST. Otherwise the column is placed AFTER the anchor.
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("ancla");
    QTest::addColumn<QString>("sentencia");
    // The rows run one after another on w and change its order. Starting from a,b,c,d,e,año
    // fiscal, the steps give a,c,b,d,e, then a,c,b,e,d, then b,a,c,e,d, then b,a,año fiscal,c,e,d.
    // Each statement restates the full definition read from the server, for example int(11)
    // DEFAULT 0.
    QTest::newRow("up, default 0") << "c" << "a" << "ALTER TABLE w MODIFY COLUMN c int(11) DEFAULT 0 AFTER a";
    QTest::newRow("down, default x") << "d" << "e" << "ALTER TABLE w MODIFY COLUMN d varchar(50) DEFAULT 'x' AFTER e";
    QTest::newRow("up to the first row") << "b" << "" << "ALTER TABLE w MODIFY COLUMN b int(11) DEFAULT NULL FIRST";
    // The name needs backquotes. Its collation differs from the table's utf8mb4_general_ci, so
    // CHARACTER SET and COLLATE are written out.
    QTest::newRow("name, collation and default that need care")
        << "año fiscal" << "a"
        << "ALTER TABLE w MODIFY COLUMN `año fiscal` varchar(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin "
           "DEFAULT 'O''Brien \"jr\"' AFTER a";
}

// The table window's moves as the server then has the table: each statement runs.
void TstColumnas::ejemplosMover()
{
    QFETCH(QString, columna);
    QFETCH(QString, ancla);
    QFETCH(QString, sentencia);
    // The built text is compared first and only then executed.
    DB_CHECK({
        const QString sql = fSentenciaMoverColumna(QStringLiteral("w"), this->columna(QStringLiteral("w"), columna), ancla);
        QCOMPARE(sql, sentencia);
        m_esquema.exec(sql);
    });
    const QStringList orden = nombresColumnas(QStringLiteral("w"));
    // FIRST puts the column at index 0, and any other move puts it right after its anchor. In the
    // first row, a is at 0, so c must be at 1.
    QCOMPARE(orden.indexOf(columna), ancla.isEmpty() ? 0 : orden.indexOf(ancla) + 1);
}

void TstColumnas::moverConserva_data()
{
    // Columns of m, which is ordered a, c, s, ts, g, j, so every row has an index of at least 1
    // and a column above it.
    QTest::addColumn<QString>("columna");
    QTest::newRow("NOT NULL AUTO_INCREMENT COMMENT") << "c";
    QTest::newRow("utf8mb4_bin") << "s";
    QTest::newRow("ON UPDATE CURRENT_TIMESTAMP") << "ts";
    QTest::newRow("generated") << "g";
    QTest::newRow("JSON with its CHECK") << "j";
}

// Up and down and back: every line of SHOW CREATE TABLE stays, only the order moves.
void TstColumnas::moverConserva()
{
    QFETCH(QString, columna);
    const QString tabla = QStringLiteral("m");
    const QString antes = showCreate(tabla);
    QStringList orden = nombresColumnas(tabla);
    const qsizetype i = orden.indexOf(columna);
    // For c at index 1, the move up is FIRST, which gives c,a,… and the move back goes after a.
    // For s at index 2, it goes up after a and back after c. Every column line of m ends in a
    // comma because the KEY line follows, so a move changes only the order of lines, and the
    // sorted lists must match.
    DB_CHECK({
        DefinicionColumna c = this->columna(tabla, columna);
        // Up: FIRST from the second row, else after the column two rows above.
        const QString ancla = i == 1 ? QString() : orden.value(i - 2);
        m_esquema.exec(fSentenciaMoverColumna(tabla, c, ancla));
        QStringList arriba = orden;
        arriba.move(i, i - 1);
        QCOMPARE(nombresColumnas(tabla), arriba);
        QStringList lineasAntes = antes.split(QLatin1Char('\n'));
        QStringList lineasArriba = showCreate(tabla).split(QLatin1Char('\n'));
        std::sort(lineasAntes.begin(), lineasAntes.end());
        std::sort(lineasArriba.begin(), lineasArriba.end());
        QCOMPARE(lineasArriba, lineasAntes);
        // Down again: after the next row.
        c = this->columna(tabla, columna);
        m_esquema.exec(fSentenciaMoverColumna(tabla, c, orden.value(i - 1)));
    });
    // After the round trip, the text must be identical, line order included.
    QCOMPARE(showCreate(tabla), antes);
}

void TstColumnas::autoIncremento()
{
    // The expected statement restates the type, NOT NULL and the comment, adds AUTO_INCREMENT and
    // drops the DEFAULT 5 the column had.
    DB_CHECK({
        m_esquema.exec("CREATE TABLE ai (id INT(11) NOT NULL DEFAULT 5 COMMENT 'clave', PRIMARY KEY (id))");
        const QString sql = fSentenciaAutoIncremento(QStringLiteral("ai"), columna(QStringLiteral("ai"), QStringLiteral("id")));
        QCOMPARE(sql, QStringLiteral("alter table ai change id id int(11) NOT NULL AUTO_INCREMENT COMMENT 'clave'"));
        m_esquema.exec(sql);
    });
    // The server must then show the comment kept and no default.
    QVERIFY(showCreate(QStringLiteral("ai")).contains(QStringLiteral("`id` int(11) NOT NULL AUTO_INCREMENT COMMENT 'clave'")));
}

void TstColumnas::mismaSentenciaEnHilo_data()
{
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("parte");   // what only the table's facts give the statement
    QTest::newRow("JSON with its CHECK") << "j" << "CHECK (json_valid(`j`))";
    QTest::newRow("collation of its own") << "s" << "COLLATE utf8mb4_bin";
}

// The builders read nothing: with the facts read once, a worker thread builds the very
// statement the GUI thread builds, what the facts add included.
void TstColumnas::mismaSentenciaEnHilo()
{
    QFETCH(QString, columna);
    QFETCH(QString, parte);
    const QString tabla = QStringLiteral("m");
    DefinicionColumna c;
    // The facts are read once on the GUI thread. After that, construir uses only tabla and c, both
    // captured by reference and only read.
    DB_CHECK(c = this->columna(tabla, columna));
    const auto construir = [&] {
        return QStringList{fSentenciaMoverColumna(tabla, c, QStringLiteral("a")), fSentenciaAutoIncremento(tabla, c)};
    };
    const QStringList enGui = construir();
    QStringList enHilo;
    // join() must come before the comparison, because enHilo is written by the worker thread.
    std::thread hilo([&] { enHilo = construir(); });
    hilo.join();
    QCOMPARE(enHilo, enGui);
    // Only the move statement is checked for the part the facts add.
    QVERIFY2(enGui.front().contains(parte), qPrintable(enGui.front()));
}

void TstColumnas::aceptarSinCambios_data()
{
    QTest::addColumn<QString>("columna");
    // One row for each of the 21 columns of tipos.
    for (const char *c : {"i", "ti", "bu", "de", "en", "st", "vc", "tx", "dt", "j", "ts", "f", "db", "bi", "y", "dd",
                          "u", "iv", "gs", "bs", "lt"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

// "Modificar campo" and "Aceptar" with nothing changed leave the table as it was.
void TstColumnas::aceptarSinCambios()
{
    QFETCH(QString, columna);
    // Taken before the dialog opens, so any change the unchanged accept makes shows up as a
    // difference.
    const QString antes = showCreate(QStringLiteral("tipos"));
    Tfcrearcolumna w(m_td);
    DB_CHECK(prepararCambio(w, QStringLiteral("tipos"), columna));
    const QString sentencia = w.sentenciaMostrada();
    // Prints the statement the dialog ran when the accept fails.
    QVERIFY2(aceptar(w), qPrintable(sentencia));
    QCOMPARE(showCreate(QStringLiteral("tipos")), antes);
    QVERIFY(m_errores.isEmpty());
}

void TstColumnas::cambiarTipo_data()
{
    // Each row changes one column of k, and the accepted change stays, for example s becomes
    // VARCHAR(40).
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("tamano");
    QTest::addColumn<QString>("sentencia");
    // The column's own collation and its default survive a new size.
    QTest::newRow("longer, collation and default kept")
        << "s" << "VARCHAR" << "40"
        << "ALTER TABLE k CHANGE s s VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT 'O''Brien';";
    // Moving from TIMESTAMP to DATETIME keeps NOT NULL, the default and ON UPDATE, written as the
    // server reports them, as current_timestamp().
    QTest::newRow("DATETIME keeps ON UPDATE")
        << "ts" << "DATETIME" << ""
        << "ALTER TABLE k CHANGE ts ts DATETIME NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp();";
    QTest::newRow("one more member") << "e" << "ENUM" << "'a','b','c'" << "ALTER TABLE k CHANGE e e ENUM('a','b','c') DEFAULT 'a';";
    QTest::newRow("BIGINT keeps UNSIGNED, NOT NULL, default, comment")
        << "n" << "BIGINT" << "20 unsigned"
        << "ALTER TABLE k CHANGE n n BIGINT(20) UNSIGNED NOT NULL DEFAULT 3 COMMENT 'n';";
    // v's COLLATE utf8mb4_bin is dropped for a number, and a nullable column with no default gets
    // DEFAULT NULL.
    QTest::newRow("a number has no collation") << "v" << "INTEGER" << "10" << "ALTER TABLE k CHANGE v v INTEGER(10) DEFAULT NULL;";
}

// A new type or size: the rest of the column stays, less what the new type cannot take.
void TstColumnas::cambiarTipo()
{
    QFETCH(QString, columna);
    QFETCH(QString, tipo);
    QFETCH(QString, tamano);
    QFETCH(QString, sentencia);
    Tfcrearcolumna w(m_td);
    DB_CHECK(prepararCambio(w, QStringLiteral("k"), columna));
    // Only the type and size change. The name and default are left as prepararCambio filled them.
    hijo<QListWidget>(w, "listaTipos")->setCurrentItem(hijo<QListWidget>(w, "listaTipos")->findItems(tipo, Qt::MatchExactly).constFirst());
    hijo<QLineEdit>(w, "editSize")->setText(tamano);
    // Only the statement text is checked here. aceptar then runs it, and no error may be recorded.
    QCOMPARE(hijo<QPlainTextEdit>(w, "msql")->toPlainText(), sentencia);
    QVERIFY(aceptar(w));
    QVERIFY(m_errores.isEmpty());
}

void TstColumnas::renombrarConserva_data()
{
    QTest::addColumn<QString>("columna");
    QTest::newRow("NOT NULL AUTO_INCREMENT COMMENT") << "c";
    QTest::newRow("utf8mb4_bin") << "s";
    QTest::newRow("ON UPDATE CURRENT_TIMESTAMP") << "ts";
    QTest::newRow("JSON with its CHECK") << "j";
}

// A new name in the dialog: SHOW CREATE TABLE differs only in the name.
void TstColumnas::renombrarConserva()
{
    QFETCH(QString, columna);
    const QString antes = showCreate(QStringLiteral("m"));
    // The suffix contains a space, so for example "c nuevo" must be backquoted in the statement.
    const QString nuevo = columna + QStringLiteral(" nuevo");
    Tfcrearcolumna w(m_td);
    DB_CHECK(prepararCambio(w, QStringLiteral("m"), columna));
    hijo<QLineEdit>(w, "editNombreColumna")->setText(nuevo);
    QVERIFY2(aceptar(w), qPrintable(w.sentenciaMostrada()));
    QString esperado = antes;
    // Every backquoted occurrence is replaced, including `c` inside KEY kc (`c`) and `j` inside
    // CHECK (json_valid(`j`)). So the index and the check must follow the new name.
    esperado.replace(QLatin1Char('`') + columna + QLatin1Char('`'), QLatin1Char('`') + nuevo + QLatin1Char('`'));
    QCOMPARE(showCreate(QStringLiteral("m")), esperado);

    // The same dialog is reused for the rename back, which must restore the exact text.
    DB_CHECK(prepararCambio(w, QStringLiteral("m"), nuevo));
    hijo<QLineEdit>(w, "editNombreColumna")->setText(columna);
    QVERIFY2(aceptar(w), qPrintable(w.sentenciaMostrada()));
    QCOMPARE(showCreate(QStringLiteral("m")), antes);
}

void TstColumnas::conservaBytesYVersiones_data()
{
    // Binary defaults with bytes over 0x7F, COMPRESSED columns, and columns of a system-versioned
    // table, including two WITHOUT SYSTEM VERSIONING.
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    QTest::newRow("varbinary default x'00ff'") << "bytes" << "b";
    QTest::newRow("binary default 0x80ff") << "bytes" << "bb";
    QTest::newRow("blob default x'ff00'") << "bytes" << "bl";
    QTest::newRow("text compressed") << "bytes" << "t";
    QTest::newRow("latin1 varchar compressed") << "bytes" << "vc";
    QTest::newRow("varbinary compressed, default x'fe'") << "bytes" << "vb";
    QTest::newRow("versioned table, first column") << "versionada" << "a";
    QTest::newRow("without system versioning") << "versionada" << "b";
    QTest::newRow("without system versioning, last") << "versionada" << "c";
}

// A move there and back, then the column dialog's "Aceptar" with nothing changed: SHOW
// CREATE TABLE as it was, byte for byte.
void TstColumnas::conservaBytesYVersiones()
{
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    const auto crear = [&] { return bytesCrear(tabla); };
    const QByteArray antes = crear();
    const QStringList orden = nombresColumnas(tabla);
    const qsizetype i = orden.indexOf(columna);
    // The first column moves below the second and then back to FIRST. Any other column goes up one
    // place and back, as in moverConserva. For example, versionada's b goes FIRST and then after
    // a.
    DB_CHECK({
        if (i == 0) {
            m_esquema.exec(fSentenciaMoverColumna(tabla, this->columna(tabla, columna), orden.value(1)));
            m_esquema.exec(fSentenciaMoverColumna(tabla, this->columna(tabla, columna), QString()));
        } else {
            m_esquema.exec(
                fSentenciaMoverColumna(tabla, this->columna(tabla, columna), i == 1 ? QString() : orden.value(i - 2)));
            m_esquema.exec(fSentenciaMoverColumna(tabla, this->columna(tabla, columna), orden.value(i - 1)));
        }
    });
    // The order must be restored, and the raw bytes must be identical, before the dialog check.
    QCOMPARE(nombresColumnas(tabla), orden);
    QCOMPARE(crear(), antes);

    Tfcrearcolumna w(m_td);
    DB_CHECK(prepararCambio(w, tabla, columna));
    // The unchanged accept restates the column once more, and the bytes must still match.
    QVERIFY2(aceptar(w), qPrintable(w.sentenciaMostrada()));
    QCOMPARE(crear(), antes);
    QVERIFY(m_errores.isEmpty());
}

void TstColumnas::periodoRechazado_data()
{
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("mensaje");
    // rs and rf are versionada's ROW START and ROW END columns, and each has its own message.
    QTest::newRow("ROW START") << "rs"
                               << "La columna \"rs\" marca el inicio de cada versión de las filas (ROW START): el "
                                  "servidor no permite moverla ni cambiarla.";
    QTest::newRow("ROW END") << "rf"
                             << "La columna \"rf\" marca el fin de cada versión de las filas (ROW END): el servidor "
                                "no permite moverla ni cambiarla.";
}

// The columns that mark a version's time are refused with the reason, before anything is
// built or sent; their ADD COLUMN text is the one the server accepts.
void TstColumnas::periodoRechazado()
{
    QFETCH(QString, columna);
    QFETCH(QString, mensaje);
    DefinicionColumna c;
    DB_CHECK(c = this->columna(QStringLiteral("versionada"), columna));
    QStringList rechazos;
    // Records an empty string when f returns and the DbError message when it throws. Three equal
    // messages therefore mean all three paths refused.
    const auto intentar = [&rechazos](const std::function<void()> &f) {
        try {
            f();
            rechazos << QString();
        } catch (const db::DbError &e) {
            rechazos << e.message();
        }
    };
    // The move builder, the AUTO_INCREMENT builder and the dialog's change preparation must each
    // refuse before anything is sent.
    intentar([&] { fSentenciaMoverColumna(QStringLiteral("versionada"), c, QString()); });
    intentar([&] { fSentenciaAutoIncremento(QStringLiteral("versionada"), c); });
    Tfcrearcolumna w(m_td);
    intentar([&] { w.pPrepararCambio(QStringLiteral("versionada"), c); });
    QCOMPARE(rechazos, QStringList({mensaje, mensaje, mensaje}));
    // fDefinicion still writes the column. For rs this gives "timestamp(6) GENERATED ALWAYS AS ROW
    // START".
    QCOMPARE(c.fDefinicion(), QStringLiteral("timestamp(6) GENERATED ALWAYS AS ") + (columna == QLatin1String("rs")
                                                                                         ? QStringLiteral("ROW START")
                                                                                         : QStringLiteral("ROW END")));
}

// A statement the server refuses: "ERROR: " and its message, and the dialog stays open.
void TstColumnas::errorDejaAbierto()
{
    Tfcrearcolumna w(m_td);
    w.pPrepararAlta(QStringLiteral("t"));
    w.show();
    hijo<QLineEdit>(w, "editNombreColumna")->setText(QStringLiteral("x"));   // t already has x
    QString mostrado;
    // The handler is set before the click, because the error box is modal and the click does not
    // return while it is open. Pressing Ok closes it.
    modaldriver::whenModal([&mostrado](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            mostrado = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    // The ALTER fails, so the dialog stays open and aceptar returns false.
    QVERIFY(!aceptar(w));
    QVERIFY(w.isVisible());
    QVERIFY2(mostrado.startsWith(QStringLiteral("ERROR: ")) && mostrado.contains(QStringLiteral("Duplicate column")),
             qPrintable(mostrado));
    // sBitBtn2 closes the dialog with mrCancel.
    w.sBitBtn2->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(dialogs::mrCancel));
}

// An ALTER that waits (another session holds the table) shows the wait form; "Cancelar"
// stops it, the server's message follows "ERROR: " and the dialog stays open.
void TstColumnas::cancelarEspera()
{
    // The table is locked through m_esquema's connection, so the dialog's ALTER, sent through
    // m_td, has to wait.
    DB_CHECK(m_esquema.exec("LOCK TABLES t WRITE"));
    Tfcrearcolumna w(m_td);
    w.pPrepararAlta(QStringLiteral("t"));
    w.show();
    hijo<QLineEdit>(w, "editNombreColumna")->setText(QStringLiteral("espera"));
    QTimer vigia;
    cancelarAlEsperar(vigia);
    QString mostrado;
    modaldriver::whenModal([&mostrado](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            mostrado = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    // The result is kept before UNLOCK so that the lock is released even when a later QVERIFY
    // returns early.
    const bool aceptado = aceptar(w);
    DB_CHECK(m_esquema.exec("UNLOCK TABLES"));
    QVERIFY(!aceptado);
    // An inactive watch timer means the wait form appeared and "Cancelar" was clicked.
    QVERIFY(!vigia.isActive());   // the wait form was up, and "Cancelar" was clicked
    QVERIFY(w.isVisible());
    QVERIFY2(mostrado.startsWith(QStringLiteral("ERROR: ")), qPrintable(mostrado));
    // The cancelled ALTER added nothing to the table.
    QVERIFY(!nombresColumnas(QStringLiteral("t")).contains(QStringLiteral("espera")));
    w.sBitBtn2->click();
}

// A column named `año fiscal` on the table `order` with the default O'Brien "jr", added and
// renamed, its default kept.
void TstColumnas::nombresHostiles()
{
    Tfcrearcolumna w(m_td);
    w.pPrepararAlta(QStringLiteral("order"));
    w.show();
    hijo<QLineEdit>(w, "editNombreColumna")->setText(QStringLiteral("año fiscal"));
    hijo<QListWidget>(w, "listaTipos")->setCurrentItem(hijo<QListWidget>(w, "listaTipos")->findItems(QStringLiteral("VARCHAR"), Qt::MatchExactly).constFirst());
    hijo<QLineEdit>(w, "editSize")->setText(QStringLiteral("30"));
    hijo<QComboBox>(w, "editDefault")->setEditText(QStringLiteral("O'Brien \"jr\""));
    // Both names are backquoted, the default's single quote is doubled, and its double quotes are
    // kept.
    QCOMPARE(w.sentenciaMostrada(), QStringLiteral("ALTER TABLE `order` ADD COLUMN `año fiscal` VARCHAR(30)  DEFAULT 'O''Brien \"jr\"';"));
    QVERIFY(aceptar(w));
    const QString linea = QStringLiteral("varchar(30) DEFAULT 'O''Brien \"jr\"'");
    QVERIFY(showCreate(QStringLiteral("order")).contains(QStringLiteral("`año fiscal` ") + linea));

    // The dialog is reused for the change. The default box shows the bare text, without the
    // doubling that SQL needs.
    DB_CHECK(prepararCambio(w, QStringLiteral("order"), QStringLiteral("año fiscal")));
    QCOMPARE(hijo<QComboBox>(w, "editDefault")->currentText(), QStringLiteral("O'Brien \"jr\""));
    hijo<QLineEdit>(w, "editNombreColumna")->setText(QStringLiteral("año `x`"));
    QVERIFY2(aceptar(w), qPrintable(w.sentenciaMostrada()));
    // A backquote in a name is doubled inside the quoting, so `año ``x``` appears.
    QVERIFY(showCreate(QStringLiteral("order")).contains(QStringLiteral("`año ``x``` ") + linea));
    QVERIFY(m_errores.isEmpty());
}

// ---------------------------------------------------------------- foreign keys

void TstColumnas::nombreLlave_data()
{
    // The tomados column holds constraint names already in use, and nombre is the expected name,
    // FK_<child>_<master> or that name with _1, _2 and so on.
    QTest::addColumn<QStringList>("tomados");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("free") << QStringList{} << "FK_t_m";
    QTest::newRow("second") << QStringList{"FK_t_m"} << "FK_t_m_1";
    // Names are compared without regard to case, so fk_t_m and FK_T_M_1 take the first two and _2
    // is next.
    QTest::newRow("third, any case") << QStringList{"fk_t_m", "FK_T_M_1"} << "FK_t_m_2";
    // LIKE 'FK_t_m' matched these and skipped a free name.
    QTest::newRow("underscore is no wildcard") << QStringList{"FKxt_m", "FK_tXm"} << "FK_t_m";
    // FK_t_m plus FK_t_m_1 through FK_t_m_100, 101 names in all.
    QStringList todos{"FK_t_m"};
    for (int i = 1; i <= 100; ++i)
        todos << QStringLiteral("FK_t_m_%1").arg(i);
    QTest::newRow("after the hundredth") << todos << "FK_t_m_100";
}

void TstColumnas::nombreLlave()
{
    QFETCH(QStringList, tomados);
    QFETCH(QString, nombre);
    // The child table is t and the master table is m, so every expected name starts with FK_t_m.
    QCOMPARE(Tfcrearfk::fNombreLlave(QStringLiteral("t"), QStringLiteral("m"), tomados), nombre);
}

void TstColumnas::llaveForanea()
{
    // Names the worked example uses: child t, master m.
    DB_CHECK({
        m_esquema.exec("DROP TABLE IF EXISTS tf, m2");
        m_esquema.exec("CREATE TABLE m2 (id INT NOT NULL, id2 INT NOT NULL, PRIMARY KEY (id, id2))");
        m_esquema.exec("CREATE TABLE tf (x INT, y INT)");
    });
    // The same dialog runs both passes. The second pass expects FK_tf_m2_1 because the first pass
    // left FK_tf_m2 on the server.
    Tfcrearfk w(m_td);
    for (const QString &esperado : {QStringLiteral("FK_tf_m2"), QStringLiteral("FK_tf_m2_1")}) {
        // The child fields are added y first, then x. The master field list starts empty.
        w.pPrepararTabla(QStringLiteral("tf"));
        w.pAgregarCampoHijo(QStringLiteral("y"));
        w.pAgregarCampoHijo(QStringLiteral("x"));
        w.show();
        QCOMPARE(w.editTabla->text(), QStringLiteral("tf"));
        QCOMPARE(w.lncampos->count(), 0);
        // No master table yet; no entry selected for an arrow.
        QVERIFY_THROWS_EXCEPTION(db::DbError, w.pConstruir());
        w.lcampos->clearSelection();
        w.lcampos->setCurrentRow(-1);
        // Moving an entry with no current row throws.
        QVERIFY_THROWS_EXCEPTION(db::DbError, Tfcrearfk::pMoverEntrada(w.lcampos, true));
        w.lcampos->setCurrentRow(1);
        DB_CHECK(Tfcrearfk::pMoverEntrada(w.lcampos, false));   // x up: x, y

        const QList<QListWidgetItem *> m = w.cbtablamae->findItems(QStringLiteral("m2"), Qt::MatchExactly);
        QCOMPARE(m.size(), 1);
        w.cbtablamae->setCurrentItem(m.constFirst());
        // Loads m2's two columns, id and id2, into qcampos.
        DB_CHECK(w.pElegirTablaMaestra(QStringLiteral("m2")));
        QCOMPARE(w.qcampos.recordCount(), 2);
        w.qcampos.first();
        // Adds the current record as a master field: id first, then id2, pairing them with x and y
        // in that order.
        DB_CHECK(w.pAgregarCampoMaestro());
        w.qcampos.next();
        DB_CHECK(w.pAgregarCampoMaestro());
        // Both actions start as CASCADE.
        QCOMPARE(w.m1->toPlainText(), QStringLiteral("ALTER TABLE tf\nADD CONSTRAINT ") + esperado
                                          + QStringLiteral("\nFOREIGN KEY (x,y)\nREFERENCES m2(id,id2)\n"
                                                           " ON UPDATE CASCADE\n ON DELETE CASCADE"));
        // Button 3 gives ON DELETE RESTRICT. Button 1 restores CASCADE, as the server's text shows
        // after accept.
        w.rgdelete->button(3)->click();
        QVERIFY(w.m1->toPlainText().endsWith(QStringLiteral(" ON UPDATE CASCADE\n ON DELETE RESTRICT")));
        w.rgdelete->button(1)->click();
        QVERIFY(aceptar(w));
        // An accept empties the child list, so the second pass starts clean.
        QCOMPARE(w.lcampos->count(), 0);
        // The server writes backquotes, spaces after commas, and ON DELETE before ON UPDATE.
        QVERIFY(showCreate(QStringLiteral("tf")).contains(QStringLiteral("CONSTRAINT `") + esperado
                                                          + QStringLiteral("` FOREIGN KEY (`x`, `y`) REFERENCES `m2` "
                                                                           "(`id`, `id2`) ON DELETE CASCADE ON UPDATE CASCADE")));
    }
    QVERIFY(m_errores.isEmpty());
}

// Creates the application object the dialogs need and runs the slots above in order.
QTEST_MAIN(TstColumnas)
#include "tst_columnas.moc"
