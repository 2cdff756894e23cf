/*
 * Exercises the grid's footer totals, row colours and value highlighting against a scratch
 * database. Fixture builds a query, a data source and a tDBGrid7 with the filter and footer rows
 * shown, opens the query and then sets the sum fields. box and total find a footer box by mapping
 * a column's field index to its visual position. Expected totals come from sumaDelServidor, which
 * asks the server to sum and format the same rows, so the grid's sum is checked against SQL rather
 * than a fixed number. cleanup restores the C locale because several tests change the default
 * locale used to format the totals.
 */
#include "TestServer.h"

#include "grid/GridFormato.h"
#include "grid/GridTotals.h"
#include "grid/GridTotalsSuma.h"
#include "grid/TMyEdit.h"
#include "grid/tDBGrid7.h"

#include "db/DataSource.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QTest>

using grid::GridTotals;
using grid::TcustomDBGrid7;
using grid::TMyEdit;
using grid::tDBGrid7;

using Texts = QMap<QString, QString>;   // column -> text

class TestTotals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void totalsCountEveryMatchingRow_data();
    void totalsCountEveryMatchingRow();
    void passStartsOverWhenTheRowsChange();
    void unreadableValuesAreSkippedAndCounted_data();
    void unreadableValuesAreSkippedAndCounted();
    void formatOfTheLocale_data();
    void formatOfTheLocale();
    void refusedPassesKeepTheBoxes_data();
    void refusedPassesKeepTheBoxes();
    void rowColours_data();
    void rowColours();
    void matchingValuesTurnRed_data();
    void matchingValuesTurnRed();

private:
    // Members are declared in the order q, ds, g, so the data source is built on an already
    // constructed query and the grid on both; destruction runs in the reverse order.
    struct Fixture {
        Fixture(db::Connection &cx, const QString &sql, const QString &sumFields);
        TMyEdit *box(const QString &column) const;
        QString total(const QString &column) const;
        void filter(const QString &column, const QString &text);
        // Runs a pass and waits until it has finished.
        bool calcular();
        QImage imagen();
        QRect celda(int row, const QString &column) const;
        db::Query q;
        db::DataSource ds;
        tDBGrid7 g;
    };

    // The server's own sum of `column` over the rows `where` selects, formatted as
    // "###,##0.00" by the server in the given locale.
    QString sumaDelServidor(const QString &table, const QString &column, const QString &where,
                            const QString &locale = QStringLiteral("en_US"));

    testsupport::ScratchSchema m_db{QStringLiteral("tst_grid_totals")};
};

// The order is kept: the SQL is set before the grid is bound, the query is opened only after
// Loaded(), and pending events run before setSumFields, so the sum fields reach a grid that
// already has its columns and rows.
TestTotals::Fixture::Fixture(db::Connection &cx, const QString &sql, const QString &sumFields) : q(&cx), ds(&q)
{
    q.setSql(sql);
    g.setDataSource(&ds);
    g.setShowFilter(true);
    g.setShowFooter(true);
    g.setReadOnly(true);
    g.resize(900, 320);
    g.show();
    g.Loaded();
    q.open();
    QCoreApplication::processEvents();
    g.setSumFields(sumFields);
}

TMyEdit *TestTotals::Fixture::box(const QString &column) const
{
    // Filter and footer boxes are indexed by visual column, so the field's logical index goes
    // through the header's visualIndex to reach its own box.
    return g.total(g.horizontalHeader()->visualIndex(q.fieldByName(column).index()));
}

QString TestTotals::Fixture::total(const QString &column) const
{
    TMyEdit *b = box(column);
    // A column without a footer box yields a placeholder text instead of dereferencing null, so
    // the comparison fails with a readable value.
    return b ? b->text() : QStringLiteral("<sin caja>");
}

void TestTotals::Fixture::filter(const QString &column, const QString &text)
{
    g.filtro(g.horizontalHeader()->visualIndex(q.fieldByName(column).index()))->setText(text);
    g.pFiltrar();
}

bool TestTotals::Fixture::calcular()
{
    // Records the finished-pass counter, starts a pass and waits up to 10 seconds for the counter
    // to rise; the result is false on timeout.
    const int antes = g.totales()->pasadas();
    g.pCalcularSumatoriasTotales();
    return QTest::qWaitFor([&] { return g.totales()->pasadas() > antes; }, 10000);
}

QImage TestTotals::Fixture::imagen()
{
    // Repaints synchronously before grabbing, so the image reflects any format or colour set just
    // before the call.
    g.viewport()->repaint();
    return g.viewport()->grab().toImage();
}

QRect TestTotals::Fixture::celda(int row, const QString &column) const
{
    // Cells are addressed by the field's logical index in the model, unlike the boxes, which use
    // visual positions.
    return g.visualRect(g.model()->index(row, q.fieldByName(column).index()));
}

QString TestTotals::sumaDelServidor(const QString &table, const QString &column, const QString &where,
                                    const QString &locale)
{
    db::Query s(&m_db.connection());
    // Example: column importe, table ventas, an empty where and en_US give SELECT
    // FORMAT(COALESCE(SUM(importe), 0), 2, 'en_US') FROM ventas WHERE TRUE. COALESCE turns a sum
    // over no rows, or over NULLs only, into 0. QString::arg fills %1 to %4 by marker number, so
    // the locale goes to %4 wherever it stands.
    s.setSql(QStringLiteral("SELECT FORMAT(COALESCE(SUM(%1), 0), 2, '%4') FROM %2 WHERE %3")
                 .arg(column, table, where.isEmpty() ? QStringLiteral("TRUE") : where, locale));
    s.open();
    return s.field(0).asString();
}

void TestTotals::initTestCase()
{
    // The insert below gives ventas 5000 rows: every third name starts with 'libro ', every
    // eleventh importe is NULL, cantidad runs from -10 to 39, and peso is seq/4. For seq 1,
    // importe is 7919 / 100 + 0.01 = 79.20.
    DB_CHECK(m_db.exec(QStringLiteral(
        "CREATE TABLE ventas (id INT PRIMARY KEY, nombre VARCHAR(40), importe DECIMAL(12,2),"
        " cantidad INT, peso DOUBLE)")));
    // Amounts with cents that a binary floating-point sum would not keep exact.
    DB_CHECK(m_db.exec(QStringLiteral(
        "INSERT INTO ventas SELECT seq, CONCAT(IF(seq % 3 = 0, 'libro ', 'disco '), seq),"
        " IF(seq % 11 = 0, NULL, (seq * 7919) % 100000 / 100 + 0.01), CAST(seq % 50 AS SIGNED) - 10, seq / 4"
        " FROM seq_1_to_5000")));
    DB_CHECK(m_db.exec(QStringLiteral(
        "CREATE TABLE grande (id INT PRIMARY KEY, importe DECIMAL(12,2), cantidad INT)")));
    // 300,000 rows with cantidad cycling from 0 to 6, large enough that
    // passStartsOverWhenTheRowsChange finds a pass still running after the first request.
    DB_CHECK(m_db.exec(QStringLiteral(
        "INSERT INTO grande SELECT seq, (seq * 7919) % 100000 / 100, seq % 7 FROM seq_1_to_300000")));
    DB_CHECK(m_db.exec(QString::fromUtf8(
        "CREATE TABLE colores (id INT PRIMARY KEY, nombre VARCHAR(60), precio DECIMAL(8,2))")));
    // Two rows share the name 'Libro de cocina' and two share the price 3.00. The prices sum to
    // 193.50, the total that refusedPassesKeepTheBoxes starts from.
    DB_CHECK(m_db.exec(QString::fromUtf8(
        "INSERT INTO colores VALUES (1, 'Libro de cocina', 12.50), (2, 'Teclado', 25.00), (3, 'Monitor', 150.00),"
        " (4, 'Libro de cocina', 3.00), (5, 'Cable', 3.00)")));
    // Any database error shown during these tests fails the running test.
    db::setErrorDisplay([](const db::DbError &e) { QFAIL(qPrintable(e.message())); });
}

void TestTotals::cleanup()
{
    // Undoes the default locale set by a test, so formatting in the next test starts from C.
    QLocale::setDefault(QLocale::c());
}

void TestTotals::totalsCountEveryMatchingRow_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("where");

    // An empty box text keeps all rows; it is matched by an empty where, which sumaDelServidor
    // turns into TRUE.
    QTest::newRow("sin filtro") << "ventas" << "nombre" << "" << "";
    QTest::newRow("texto") << "ventas" << "nombre" << "libro*" << "nombre LIKE 'libro%'";
    QTest::newRow("número") << "ventas" << "importe" << ">500" << "importe > 500";
    // The box text 3;5 is expected to select the same rows as cantidad IN (3, 5).
    QTest::newRow("300.000 filas, filtradas") << "grande" << "cantidad" << "3;5" << "cantidad IN (3, 5)";
}

void TestTotals::totalsCountEveryMatchingRow()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, boxText);
    QFETCH(QString, where);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // The sum field list mixes case and spacing, and all three columns must still get totals.
    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table),
              QStringLiteral("importe, CANTIDAD,peso"));
    f.filter(column, boxText);
    // Filtering asks for the totals: a pass once the requests stop.
    QTRY_COMPARE_WITH_TIMEOUT(f.total(QStringLiteral("importe")),
                              sumaDelServidor(table, QStringLiteral("importe"), where), 10000);

    // The last visible row lies before the last record, so a total equal to the server's proves
    // that the pass read rows that were never painted.
    QVERIFY(f.g.rowAt(f.g.viewport()->height() - 1) < f.q.recordCount() - 1);   // most rows unseen
    QCOMPARE(f.total(QStringLiteral("cantidad")), sumaDelServidor(table, QStringLiteral("cantidad"), where));
    // peso exists only in ventas; grande has no such column.
    if (table == QLatin1String("ventas"))
        QCOMPARE(f.total(QStringLiteral("peso")), sumaDelServidor(table, QStringLiteral("peso"), where));
    // id is not a sum field, so its box stays empty.
    QCOMPARE(f.total(QStringLiteral("id")), QString());
    // No tooltip is expected even though ventas has NULL importe values, so a NULL is not counted
    // as unreadable.
    QCOMPARE(f.box(QStringLiteral("importe"))->toolTip(), QString());
}

void TestTotals::passStartsOverWhenTheRowsChange()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM grande ORDER BY id"), QStringLiteral("importe"));
    // One request on the unfiltered 300,000 rows leaves a pass running, which the filter below
    // then interrupts.
    f.g.pCalcularSumatoriasTotales();
    QVERIFY(f.g.totales()->calculando());   // 300,000 rows take more than one slice
    f.filter(QStringLiteral("cantidad"), QStringLiteral("6"));
    // The pass under way stops and writes nothing; the one asked for next sums the rows left.
    QTRY_COMPARE_WITH_TIMEOUT(f.total(QStringLiteral("importe")),
                              sumaDelServidor(QStringLiteral("grande"), QStringLiteral("importe"),
                                              QStringLiteral("cantidad = 6")), 10000);
}

void TestTotals::unreadableValuesAreSkippedAndCounted_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("floating");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("toolTip");

    // Of the seven values only 10.50 and 20.25 read as numbers. The other five, the empty string
    // included, are counted, giving 30.75 and a plural tooltip.
    QTest::newRow("DECIMAL entre textos") << QStringList{"10.50", "abc", "", "20.25", "1.2.3", "-", "12a"} << 2
                                          << false << "30.75" << QString::fromUtf8("5 valores no numéricos");
    // A lone blank counts as one unreadable value, and scale 0 still prints two decimals, as 7.00
    // shows.
    QTest::newRow("uno solo") << QStringList{"7", " "} << 0 << false << "7.00"
                              << QString::fromUtf8("1 valor no numérico");
    // 0.125 + 0.125 must give 0.25, so digits beyond the scale are kept while summing; cutting
    // each value first would give 0.24, and rounding each would give 0.26.
    QTest::newRow("más decimales que la escala") << QStringList{"0.125", "0.125"} << 2 << false << "0.25" << "";
    // Both 1e3 and +1.5 read in a DECIMAL column: 1000 + 1.5 prints as 1,001.50.
    QTest::newRow("exponente en un DECIMAL") << QStringList{"1e3", "+1.5"} << 1 << false << "1,001.50" << "";
    // With flotante set, inf and nan are refused and counted; 2.5 - 0.001 = 2.499, which prints as
    // 2.50.
    QTest::newRow("DOUBLE sin infinitos") << QStringList{"inf", "nan", "2.5", "-1e-3"} << 0 << true << "2.50"
                                          << QString::fromUtf8("2 valores no numéricos");
}

void TestTotals::unreadableValuesAreSkippedAndCounted()
{
    QFETCH(QStringList, values);
    QFETCH(int, scale);
    QFETCH(bool, floating);
    QFETCH(QString, expected);
    QFETCH(QString, toolTip);

    // Total is used on its own, without a grid. escala and flotante are set by hand, and each
    // value is fed as a string_view into the UTF-8 bytes, which live until sumar returns.
    grid::GridTotalsSuma::Total total;
    total.escala = scale;
    total.flotante = floating;
    for (const QString &v : values) {
        const QByteArray bytes = v.toUtf8();
        total.sumar(std::string_view(bytes.constData(), size_t(bytes.size())));
    }
    QCOMPARE(total.fTexto(QLocale(QLocale::English, QLocale::UnitedStates)), expected);
    // The tooltip text depends only on the unreadable count, so it is checked through the static
    // helper.
    QCOMPARE(GridTotals::fTextoNoNumericos(total.noNumericos), toolTip);
}

void TestTotals::formatOfTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("expected");

    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // 1000.25 + 234.25 = 1234.50, written with '.' for grouping and ',' for decimals in the
    // Spanish locale.
    QTest::newRow("español") << es << "DECIMAL(10,2)" << "(1000.25), (234.25)" << "1.234,50";
    QTest::newRow("inglés") << en << "DECIMAL(10,2)" << "(1000.25), (234.25)" << "1,234.50";
    // The NULL row is left out of the sum, and -1234567.891 is rounded to two decimals.
    QTest::newRow("negativo, millones") << en << "DECIMAL(12,3)" << "(-1234567.891), (NULL)" << "-1,234,567.89";
    // 0.002 + 0.003 = 0.005 rounds up to 0.01; rounding each value alone first would give 0.00.
    QTest::newRow("medio centavo sube") << en << "DECIMAL(6,3)" << "(0.002), (0.003)" << "0.01";
    // 5 and -5 sum to zero, which is still printed with two decimals.
    QTest::newRow("cero") << es << "INT" << "(5), (-5)" << "0,00";
    // 0.1 + 0.2 + 1e6 as doubles prints as 1.000.000,30 in Spanish.
    QTest::newRow("coma flotante") << es << "DOUBLE" << "(0.1), (0.2), (1e6)" << "1.000.000,30";
    // The sum 18446744073709551616 is one past the largest 64-bit unsigned value, so it cannot be
    // held in a 64-bit integer.
    QTest::newRow("BIGINT UNSIGNED") << en << "BIGINT UNSIGNED" << "(18446744073709551615), (1)"
                                     << "18,446,744,073,709,551,616.00";
}

void TestTotals::formatOfTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, type);
    QFETCH(QString, values);
    QFETCH(QString, expected);
    QLocale::setDefault(locale);

    // The table is rebuilt for each data row, because each row gives the column its own type.
    DB_CHECK(m_db.exec(QStringLiteral("DROP TABLE IF EXISTS formato")));
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE formato (v %1)").arg(type)));
    DB_CHECK(m_db.exec(QStringLiteral("INSERT INTO formato VALUES %1").arg(values)));
    // The sum field is given as 'V' while the column is named v.
    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM formato"), QStringLiteral("V"));
    QVERIFY(f.calcular());
    QCOMPARE(f.total(QStringLiteral("v")), expected);
}

void TestTotals::refusedPassesKeepTheBoxes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("importe");   // the box's text after the change and a pass

    // For the 'anterior' rows the change must make the grid refuse the pass, so the text put into
    // the box by hand survives. The last two rows expect the box to be emptied instead.
    QTest::newRow("sin fila de totales") << "ShowFooter" << "anterior";
    QTest::newRow("ninguna fila") << "filtro" << "anterior";
    QTest::newRow("editando") << "editar" << "anterior";
    QTest::newRow("consulta cerrada") << "cerrar" << "anterior";
    QTest::newRow("SumFields vacío vacía las cajas") << "SumFields" << "";
    QTest::newRow("columna de texto") << "texto" << "";
}

void TestTotals::refusedPassesKeepTheBoxes()
{
    QFETCH(QString, change);
    QFETCH(QString, importe);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM colores ORDER BY id"), QStringLiteral("precio"));
    QVERIFY(f.calcular());
    QCOMPARE(f.total(QStringLiteral("precio")), QStringLiteral("193.50"));
    // QPointer becomes null if the box is deleted, so a change that rebuilds the footer boxes
    // fails the later QVERIFY(box) instead of crashing.
    const QPointer<TMyEdit> box = f.box(QStringLiteral("precio"));
    // A text no pass would write, used to tell whether the pass touched the box.
    box->setText(QStringLiteral("anterior"));

    if (change == QLatin1String("ShowFooter")) {
        f.g.setShowFooter(false);
    } else if (change == QLatin1String("filtro")) {
        f.filter(QStringLiteral("nombre"), QStringLiteral("ninguno"));
        QCOMPARE(f.q.recordCount(), 0);
    } else if (change == QLatin1String("editar")) {
        DB_CHECK(f.q.edit());
    } else if (change == QLatin1String("cerrar")) {
        f.q.close();
    } else if (change == QLatin1String("SumFields")) {
        // A field list made only of blanks.
        f.g.setSumFields(QStringLiteral("  "));
    } else if (change == QLatin1String("texto")) {
        // nombre is a text column, so it has nothing to sum and the box is expected to be empty.
        f.g.setSumFields(QStringLiteral("nombre"));
    }
    f.g.pCalcularSumatoriasTotales();
    // Checked right after the request: a refused pass leaves nothing running.
    QVERIFY(!f.g.totales()->calculando());
    QVERIFY(box);
    QCOMPARE(box->text(), importe);
    // The editar row leaves the query in edit mode; it is cancelled here before the fixture is
    // destroyed.
    if (f.q.state() == db::DataSetState::Edit)
        f.q.cancel();
}

void TestTotals::rowColours_data()
{
    QTest::addColumn<int>("formato");   // -1: never set
    QTest::addColumn<QColor>("odd");      // the third row (record 3)
    QTest::addColumn<QColor>("even");     // the second row (record 2)
    QTest::addColumn<QColor>("line");     // the lines of the current row

    const QColor base = QColor();   // the base grid's own colour
    // An invalid colour means the background must equal the one painted before any format was
    // applied.
    QTest::newRow("sin Formato") << -1 << base << base << QColor(0, 0, 0);
    QTest::newRow("ftNONE") << int(TcustomDBGrid7::ftNONE) << base << base << QColor(0xA6, 0xCA, 0xF0);
    QTest::newRow("ftAZUL") << int(TcustomDBGrid7::ftAZUL) << QColor(0xE3, 0xEF, 0xFF) << QColor(0xFF, 0xFF, 0xFF)
                            << QColor(0x20, 0x57, 0xA2);
    QTest::newRow("ftNEGRO") << int(TcustomDBGrid7::ftNEGRO) << QColor(0x44, 0x44, 0x44)
                             << QColor(0x55, 0x55, 0x55) << QColor(0, 0, 0);
    QTest::newRow("ftROJOSUAVE") << int(TcustomDBGrid7::ftROJOSUAVE) << QColor(0xF9, 0xEC, 0xEE)
                                 << QColor(0xFF, 0xFF, 0xFF) << QColor(0x9E, 0x87, 0x88);
}

void TestTotals::rowColours()
{
    QFETCH(int, formato);
    QFETCH(QColor, odd);
    QFETCH(QColor, even);
    QFETCH(QColor, line);

    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM colores ORDER BY id"), QString());
    // The picture taken before any format change supplies the base colours that invalid
    // expectations are compared against.
    const QImage antes = f.imagen();
    if (formato == int(TcustomDBGrid7::ftNONE))
        f.g.pAplicarFormato();   // as loading a stored layout does; the setter sees no change
    else if (formato >= 0)
        f.g.setFormato(TcustomDBGrid7::TFormato(formato));
    const QImage img = f.imagen();

    // A point of the cell away from its (left-aligned) text and from the current-row lines.
    const int x = std::min(f.celda(0, QStringLiteral("nombre")).right(), img.width() - 1) - 3;
    // Samples one pixel per row at column x, in the vertical middle of the nombre cell.
    auto fondo = [&](const QImage &image, int row) {
        return QColor(image.pixel(x, f.celda(row, QStringLiteral("nombre")).center().y()));
    };
    // Row 0 is the current row, so its top and bottom edges must carry the current-row line colour
    // and the next row's top must not.
    QCOMPARE(f.q.currentRow(), 0);
    QCOMPARE(fondo(img, 2), odd.isValid() ? odd : fondo(antes, 2));
    QCOMPARE(fondo(img, 1), even.isValid() ? even : fondo(antes, 1));
    const QRect actual = f.celda(0, QStringLiteral("nombre"));
    QCOMPARE(QColor(img.pixel(x, actual.top())), line);
    QCOMPARE(QColor(img.pixel(x, actual.bottom())), line);
    QVERIFY(QColor(img.pixel(x, f.celda(1, QStringLiteral("nombre")).top())) != line);
}

void TestTotals::matchingValuesTurnRed_data()
{
    QTest::addColumn<QString>("drawFields");
    QTest::addColumn<QList<int>>("redRows");

    // The stored value is 'Libro de cocina' in rows 0 and 3, so matching must ignore case.
    QTest::newRow("otra caja de letras") << "nombre=LIBRO DE COCINA" << QList<int>{0, 3};
    // Blanks around names, '=' and values are ignored, and the field name also matches
    // case-insensitively. Only nombre cells are scanned, so the precio pair's own effect is not
    // checked here.
    QTest::newRow("espacios alrededor") << " Nombre =  libro de cocina , precio=25" << QList<int>{0, 3};
    // Two pairs for the same field both apply.
    QTest::newRow("segundo par del campo") << "nombre=teclado,nombre=cable" << QList<int>{1, 4};
    // A pair that lacks its name or its value matches nothing.
    QTest::newRow("sin nombre o sin valor") << "=Teclado,nombre=" << QList<int>{};
    // The pair names precio, so no nombre cell turns red.
    QTest::newRow("otro campo") << "precio=Teclado" << QList<int>{};
}

void TestTotals::matchingValuesTurnRed()
{
    QFETCH(QString, drawFields);
    QFETCH(QList<int>, redRows);

    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM colores ORDER BY id"), QString());
    f.g.setDrawFields(drawFields);
    const QImage img = f.imagen();
    QList<int> rojas;
    for (int row = 0; row < f.q.recordCount(); ++row) {
        const QRect r = f.celda(row, QStringLiteral("nombre"));
        bool roja = false;
        // The cell's top and bottom pixel rows are left out, and the scan stops at the first red
        // pixel, meaning red above 160 with green and blue below 90.
        for (int y = r.top() + 1; y < r.bottom() && !roja; ++y) {
            for (int x = r.left(); x <= r.right() && !roja; ++x) {
                const QColor c(img.pixel(x, y));
                roja = c.red() > 160 && c.green() < 90 && c.blue() < 90;
            }
        }
        if (roja)
            rojas << row;
    }
    QCOMPARE(rojas, redRows);
}

QTEST_MAIN(TestTotals)
#include "tst_totals.moc"
