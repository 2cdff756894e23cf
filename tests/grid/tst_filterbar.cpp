/*
 * Widget tests for the filter boxes that a tDBGrid7 puts in its header row, run against scratch
 * tables in a test database. Each test builds a Fixture that ties a Query, a DataSource and the
 * grid together and opens the query. The test then types into a column's box through simulated key
 * events and checks the visible ids, the query's filtered flag, the filter button colour and the
 * status text. Other tests move, resize, hide or scroll columns, reopen the data set, or move
 * focus with the arrow keys. They check that each box stays over its column and keeps or drops its
 * text as expected.
 */
#include "GridTestTable.h"

#include "grid/GridCornerButton.h"
#include "grid/GridStatusBar.h"
#include "grid/TMyEdit.h"
#include "grid/tDBGrid7.h"

#include "db/DataSource.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

using grid::TcustomDBGrid7;
using grid::TMyEdit;
using grid::tDBGrid7;

using Boxes = QList<QPair<QString, QString>>;   // column, typed text

// Each private slot runs as a test; a slot with the _data suffix supplies the rows for the slot of
// the same name.
class TestFilterBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filtersThroughBoxes_data();
    void filtersThroughBoxes();
    void decimalCommaOfTheLocale();
    void clearing();
    void movingAColumnClearsEveryBox();
    void boxesSitInTheTitleRow();
    void hiddenColumnKeepsItsCondition();
    void reopenedDataSetKeepsBoxes();
    void filterThatNoLongerFitsIsShown();
    void otherColumnsStartEmpty();
    void keysBetweenBoxesAndRows();
    void oddColumnNamesFilter_data();
    void oddColumnNamesFilter();
    void unusableTextTurnsTheBoxRed_data();
    void unusableTextTurnsTheBoxRed();

private:
    // Members are constructed in declaration order, so q exists before ds takes its address and ds
    // exists before the constructor hands it to g.
    struct Fixture {
        explicit Fixture(db::Connection &cx, int width = 1000,
                         const QString &sql = QStringLiteral("SELECT * FROM articulos ORDER BY id"));
        TMyEdit *box(const QString &column) const;
        void type(const QString &column, const QString &text);
        db::Query q;
        db::DataSource ds;
        tDBGrid7 g;
    };

    // Scratch schema shared by every test; initTestCase fills it once, and each Fixture opens its
    // own query on its connection.
    testsupport::ScratchSchema m_db{QStringLiteral("tst_grid_filterbar")};
};

// The grid is given its source, filter row and size, then shown and loaded before the query opens.
// processEvents then lets queued events run before the test inspects boxes or rows.
TestFilterBar::Fixture::Fixture(db::Connection &cx, int width, const QString &sql) : q(&cx), ds(&q)
{
    q.setSql(sql);
    g.setDataSource(&ds);
    g.setShowFilter(true);
    g.setReadOnly(true);
    g.resize(width, 300);
    g.show();
    g.Loaded();
    q.open();
    QCoreApplication::processEvents();
}

// Boxes are looked up by visual position. A field name gives the logical column, which the header
// maps to where it is shown now. After moveSection(1, 4) the box for nombre is therefore found at
// position 4.
TMyEdit *TestFilterBar::Fixture::box(const QString &column) const
{
    return g.filtro(g.horizontalHeader()->visualIndex(q.fieldByName(column).index()));
}

// Keys go to the box one character at a time, as a user would type them, so the filter reacts to
// each keystroke rather than to a single setText.
void TestFilterBar::Fixture::type(const QString &column, const QString &text)
{
    TMyEdit *b = box(column);
    QVERIFY2(b, qPrintable(column));
    b->setFocus();
    for (const QChar ch : text) {
        // keyClick takes a Latin-1 char, so only ASCII goes through it; a character such as Ó is
        // sent as a key event carrying its text instead.
        if (ch.unicode() < 128)
            QTest::keyClick(b, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, b, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Builds the article table through the shared helper and a second table whose column names need
// quoting in SQL.
void TestFilterBar::initTestCase()
{
    DB_CHECK(gridtest::crearArticulos(m_db));
    // The column names hold a blank, a leading digit, a dash, a keyword, SQL text and a backquote;
    // in the DDL the doubled backquote names the column c`d.
    DB_CHECK(m_db.exec(QStringLiteral(
        "CREATE TABLE raros (id INT PRIMARY KEY, `nombre completo` VARCHAR(40), `1col` INT,"
        " `a-b` DATE, `AND` VARCHAR(10), `x LIKE '%') OR (y` VARCHAR(10), `c``d` DECIMAL(6,2))")));
    DB_CHECK(m_db.exec(QString::fromUtf8(
        "INSERT INTO raros VALUES (1, 'Ana Pérez', 5, '2024-02-01', 'si', 'a', 1.5),"
        " (2, 'Luis Gómez', 10, '2024-03-01', 'no', 'b', 2.5),"
        " (3, 'Ana Ruiz', 15, '2024-02-01', 'si', 'a', 3.5)")));
    // Any database error reported while a test runs fails that test with the error's message.
    db::setErrorDisplay([](const db::DbError &e) { QFAIL(qPrintable(e.message())); });
}

// Each row lists the (column, text) pairs to type and the ids the grid should then show. The
// unfiltered table shows ids 1 to 8.
void TestFilterBar::filtersThroughBoxes_data()
{
    QTest::addColumn<Boxes>("boxes");
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("comienzo sin mayúsculas") << Boxes{{"nombre", "libro*"}} << QList<int>{1, 2};
    QTest::newRow("contiene") << Boxes{{"nombre", "*usb"}} << QList<int>{3};
    QTest::newRow("termina") << Boxes{{"nombre", "*de pie"}} << QList<int>{7};
    QTest::newRow("acento sin mayúsculas") << Boxes{{"nombre", QString::fromUtf8("*ÓPTICO")}} << QList<int>{4};
    QTest::newRow("excluye") << Boxes{{"nombre", "!libro"}} << QList<int>{3, 4, 5, 6, 7, 8};
    QTest::newRow("lista de textos") << Boxes{{"nombre", "tecl;mous"}} << QList<int>{3, 4};
    QTest::newRow("comilla") << Boxes{{"nombre", "O'Brien"}} << QList<int>{6};
    // Numeric boxes take a comparison, a dash range, a ! for 'not equal', or a ;-list of values;
    // text boxes match from the start unless led by *.
    QTest::newRow("mayor que") << Boxes{{"precio", ">20"}} << QList<int>{3, 5, 7};
    QTest::newRow("rango") << Boxes{{"precio", "5-10"}} << QList<int>{2, 4, 6};
    QTest::newRow("distinto") << Boxes{{"cantidad", "!0"}} << QList<int>{1, 2, 3, 5, 6, 8};
    QTest::newRow("lista de números") << Boxes{{"cantidad", "5;7"}} << QList<int>{3, 6};
    // A bound in a list joins with AND, so >3;<50 keeps only rows inside both limits.
    QTest::newRow("entre dos cotas") << Boxes{{"cantidad", ">3;<50"}} << QList<int>{2, 3, 6};
    QTest::newRow("operador solo") << Boxes{{"precio", ">"}} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("fechas") << Boxes{{"alta", "1/2/2024-29/2/2024"}} << QList<int>{1, 2, 8};
    QTest::newRow("desde una fecha") << Boxes{{"alta", ">=15/3/2024"}} << QList<int>{3, 4};
    // 31/2/2024 is not a date, so the box gives no condition and all eight rows stay.
    QTest::newRow("fecha inválida") << Boxes{{"alta", "31/2/2024"}} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("hora") << Boxes{{"hora", ">=18:00:00"}} << QList<int>{2, 5};
    QTest::newRow("fecha y hora") << Boxes{{"momento", "=1/2/2024 10:00:00"}} << QList<int>{1};
    QTest::newRow("dos columnas") << Boxes{{"precio", ">5"}, {"nombre", "libro*"}} << QList<int>{1, 2};
    // A leading minus gives no term, so only the nombre box filters here.
    QTest::newRow("una que no filtra") << Boxes{{"precio", "-5"}, {"nombre", "*o*"}} << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("punto final") << Boxes{{"precio", "5."}} << QList<int>{6};
    QTest::newRow("signo y punto") << Boxes{{"precio", "+.3e1"}} << QList<int>{8};
    QTest::newRow("exponente con ceros") << Boxes{{"cantidad", "1e0001"}} << QList<int>{2};
}

// Typing the boxes must filter the rows, set the query's filtered flag and recolour the filter
// button. The status text must also end in /N for the N rows shown.
void TestFilterBar::filtersThroughBoxes()
{
    QFETCH(Boxes, boxes);
    QFETCH(QList<int>, ids);

    Fixture f(m_db.connection());
    for (const auto &[column, text] : boxes)
        f.type(column, text);
    QCOMPARE(gridtest::idsVisibles(f.g.model()), ids);
    // Fewer than the eight rows of the table means some condition took effect; with eight the
    // filter must be off.
    const bool filtered = ids.size() < 8;
    QCOMPARE(f.q.filtered(), filtered);
    QCOMPARE(f.g.labelBtnFiltro()->color(), filtered ? QColor(0x80, 0, 0) : QColor(0x80, 0x80, 0x80));
    QVERIFY(f.g.fTextoEstado().endsWith(QStringLiteral("/%1").arg(ids.size())));
}

// With the Spanish locale the comma is the decimal sign: 7,25 matches id 2, while 7.25 gives no
// condition and leaves all eight rows.
void TestFilterBar::decimalCommaOfTheLocale()
{
    // Keeps the default locale so it can be restored after the checks.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    Fixture f(m_db.connection());
    f.type(QStringLiteral("precio"), QStringLiteral("7,25"));
    QCOMPARE(gridtest::idsVisibles(f.g.model()), QList<int>({2}));
    f.box(QStringLiteral("precio"))->clear();
    f.type(QStringLiteral("precio"), QStringLiteral("7.25"));
    QCOMPARE(f.g.model()->rowCount(), 8);
    // What the box reads as a number the filter reads too.
    f.box(QStringLiteral("precio"))->clear();
    // A trailing decimal comma is a number for the box and for the filter alike, so it filters and
    // sets no error.
    f.type(QStringLiteral("precio"), QStringLiteral("5,"));
    QCOMPARE(gridtest::idsVisibles(f.g.model()), QList<int>({6}));
    QVERIFY(f.box(QStringLiteral("precio"))->error().isEmpty());
    QLocale::setDefault(before);
}

// Clicking the filter button must empty every box, drop the query's filter and search text, and
// grey the button again.
void TestFilterBar::clearing()
{
    Fixture f(m_db.connection());
    f.type(QStringLiteral("precio"), QStringLiteral(">5"));
    f.type(QStringLiteral("nombre"), QStringLiteral("libro*"));
    QCOMPARE(f.g.model()->rowCount(), 2);
    // Before the click, precio >5 and nombre libro* leave two rows.
    QTest::mouseClick(f.g.labelBtnFiltro(), Qt::LeftButton);
    QVERIFY(f.box(QStringLiteral("precio"))->text().isEmpty());
    QVERIFY(f.box(QStringLiteral("nombre"))->text().isEmpty());
    QVERIFY(!f.q.filtered());
    QVERIFY(f.q.filter().isEmpty());
    QCOMPARE(f.g.model()->rowCount(), 8);
    QCOMPARE(f.g.labelBtnFiltro()->color(), QColor(0x80, 0x80, 0x80));
    QVERIFY(f.g.textoBusqueda().isEmpty());
    // Typing again after clearing leaves only the new condition.
    f.type(QStringLiteral("cantidad"), QStringLiteral("100"));
    // Only the new cantidad condition applies; the cleared precio and nombre boxes add nothing.
    QCOMPARE(gridtest::idsVisibles(f.g.model()), QList<int>({8}));
}

// Moving a column empties every box and turns the filter off; each box then sits over its column
// at its new position.
void TestFilterBar::movingAColumnClearsEveryBox()
{
    Fixture f(m_db.connection());
    f.type(QStringLiteral("precio"), QStringLiteral(">5"));
    f.type(QStringLiteral("nombre"), QStringLiteral("libro*"));
    QCOMPARE(f.g.model()->rowCount(), 2);
    // Moves the section shown at position 1, nombre, to position 4.
    f.g.horizontalHeader()->moveSection(1, 4);
    for (int i = 0; i < f.g.ColumnCount(); ++i) {
        if (TMyEdit *b = f.g.filtro(i))
            QVERIFY2(b->text().isEmpty(), qPrintable(b->FieldName()));
    }
    QVERIFY(!f.q.filtered());
    QCOMPARE(f.g.model()->rowCount(), 8);
    // The boxes follow their columns.
    TMyEdit *nombre = f.box(QStringLiteral("nombre"));
    QCOMPARE(nombre->FieldName(), QStringLiteral("nombre"));
    QCOMPARE(nombre->Tag(), 4);
    const int logical = f.q.fieldByName(QStringLiteral("nombre")).index();
    // The box sits 2 pixels inside the left edge of its section.
    QCOMPARE(nombre->x(), f.g.horizontalHeader()->sectionViewportPosition(logical) + 2);
}

// With the filter shown the header is 40 pixels tall, and each filterable column gets a box below
// the title. The box is 2 pixels in from each side of its section and reports the field class of
// its column.
void TestFilterBar::boxesSitInTheTitleRow()
{
    // The narrower grid leaves columns that need horizontal scrolling.
    Fixture f(m_db.connection(), 700);
    QHeaderView *h = f.g.horizontalHeader();
    QCOMPARE(h->height(), 40);
    QVERIFY(!f.box(QStringLiteral("nota")));   // a memo column cannot be filtered
    QCOMPARE(f.g.total(0)->isVisible(), false);
    for (const QString &column : {QStringLiteral("id"), QStringLiteral("nombre"), QStringLiteral("precio")}) {
        TMyEdit *b = f.box(column);
        const int logical = f.q.fieldByName(column).index();
        QVERIFY(b->isVisible());
        QCOMPARE(b->parentWidget(), h);
        // Each box must fit below y 18 and within the 40-pixel header.
        QCOMPARE(b->y(), 18);
        QVERIFY(b->y() + b->height() <= 40);
        QCOMPARE(b->x(), h->sectionViewportPosition(logical) + 2);
        QCOMPARE(b->width(), h->sectionSize(logical) - 4);
        QCOMPARE(b->FieldClassName(), f.q.field(logical).className());
    }
    QVERIFY(f.box(QStringLiteral("id"))->Ultimo() == false);
    // Only the box of the last column reports Ultimo.
    QVERIFY(f.g.filtro(f.g.ColumnCount() - 1)->Ultimo());

    // A column scrolled out to the left has no box in sight; scrolling back brings it.
    f.g.horizontalScrollBar()->setValue(2);
    QVERIFY(!f.box(QStringLiteral("id"))->isVisible());
    f.g.horizontalScrollBar()->setValue(0);
    QVERIFY(f.box(QStringLiteral("id"))->isVisible());
    // Resizing a column moves the boxes after it.
    h->resizeSection(1, h->sectionSize(1) + 30);
    QCOMPARE(f.box(QStringLiteral("precio"))->x(), h->sectionViewportPosition(2) + 2);

    // Turning the filter row off hides the boxes but keeps them.
    f.g.setShowFilter(false);
    QVERIFY(f.box(QStringLiteral("nombre")));
    QVERIFY(!f.box(QStringLiteral("nombre"))->isVisible());
}

// A hidden column's box is hidden too, but its condition keeps filtering.
void TestFilterBar::hiddenColumnKeepsItsCondition()
{
    Fixture f(m_db.connection());
    f.type(QStringLiteral("precio"), QStringLiteral(">20"));
    const int logical = f.q.fieldByName(QStringLiteral("precio")).index();
    f.g.horizontalHeader()->setSectionHidden(logical, true);
    // Places the boxes again after the section was hidden.
    f.g.pColocarFiltros();
    QVERIFY(!f.box(QStringLiteral("precio"))->isVisible());
    f.type(QStringLiteral("nombre"), QStringLiteral("*o*"));
    // precio >20 keeps 3, 5 and 7, and nombre *o* keeps 1 to 6; both together leave 3 and 5.
    QCOMPARE(gridtest::idsVisibles(f.g.model()), QList<int>({3, 5}));
}

// A reopen with columns the filter no longer fits: the status line says the filter has no
// effect and why, instead of showing every row as if filtered.
void TestFilterBar::filterThatNoLongerFitsIsShown()
{
    // Uses a bare query and data source without a grid; only the status text is under test.
    db::Query q(&m_db.connection());
    db::DataSource ds(&q);
    q.setSql(QStringLiteral("SELECT * FROM articulos ORDER BY id"));
    DB_CHECK(q.open());
    // The filter refers to precio, which the next query no longer returns.
    DB_CHECK(q.setFilter(QStringLiteral("(precio > 10)")));
    q.setFiltered(true);
    q.setSql(QStringLiteral("SELECT id FROM articulos ORDER BY id"));
    DB_CHECK(q.open());
    // The reopen must record a filter error rather than fail.
    QVERIFY(q.filterError());
    const QString texto = grid::GridStatusBar::fTextoEstado(&ds);
    QVERIFY2(texto.contains(QStringLiteral("  (filtro sin efecto: ") + q.filterError()->message() + u')'),
             qPrintable(texto));
}

// Closing and reopening the same query keeps each box's text, the filter it gives and the column
// widths.
void TestFilterBar::reopenedDataSetKeepsBoxes()
{
    Fixture f(m_db.connection());
    f.type(QStringLiteral("nombre"), QStringLiteral("libro*"));
    f.g.horizontalHeader()->resizeSection(1, 333);
    f.q.close();
    // While closed the status line shows the inactive text.
    QCOMPARE(f.g.fTextoEstado(), QStringLiteral("  Inactivo  ..."));
    DB_CHECK(f.q.open());
    QCoreApplication::processEvents();
    QCOMPARE(f.box(QStringLiteral("nombre"))->text(), QStringLiteral("libro*"));
    QVERIFY(f.box(QStringLiteral("nombre"))->isVisible());
    QCOMPARE(gridtest::idsVisibles(f.g.model()), QList<int>({1, 2}));
    // The width set before the close survives the reopen.
    QCOMPARE(f.g.horizontalHeader()->sectionSize(1), 333);
}

// After the SQL changes to another set of columns, the boxes start empty and the filter is off,
// even for a column both queries share.
void TestFilterBar::otherColumnsStartEmpty()
{
    Fixture f(m_db.connection());
    f.type(QStringLiteral("nombre"), QStringLiteral("libro*"));
    f.q.close();
    f.q.setSql(QStringLiteral("SELECT id, nombre, cantidad FROM articulos ORDER BY id"));
    DB_CHECK(f.q.open());
    QCoreApplication::processEvents();
    QCOMPARE(f.g.ColumnCount(), 3);
    // nombre is still a column, yet its box lost libro*.
    QVERIFY(f.box(QStringLiteral("nombre"))->text().isEmpty());
    QVERIFY(f.box(QStringLiteral("cantidad")));
    QVERIFY(!f.q.filtered());
    QCOMPARE(f.g.model()->rowCount(), 8);
}

// Down in a box moves focus to the rows; Up on the first record moves it back to the box of the
// selected column.
void TestFilterBar::keysBetweenBoxesAndRows()
{
    Fixture f(m_db.connection());
    // Focus changes need an active window, so the test waits for one.
    QVERIFY(QTest::qWaitForWindowActive(&f.g));
    TMyEdit *precio = f.box(QStringLiteral("precio"));
    precio->setFocus();
    // Focus moves through events, so the checks retry until they pass.
    QTRY_VERIFY(precio->hasFocus());
    QCOMPARE(f.g.SelectedIndex(), 2);   // entering a box selects its column
    QTest::keyClick(precio, Qt::Key_Down);
    QTRY_VERIFY(f.g.hasFocus());
    // Up on the first record goes back to the box of the selected column.
    DB_CHECK(f.q.first());
    // The first record is current and column 2 is selected, so Up returns to the precio box.
    QTest::keyClick(&f.g, Qt::Key_Up);
    QTRY_VERIFY(precio->hasFocus());
}

// Each row names a raros column, the text typed into its box and the ids that should stay.
void TestFilterBar::oddColumnNamesFilter_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("blank") << "nombre completo" << "ana" << QList<int>{1, 3};
    QTest::newRow("leading digit") << "1col" << ">7" << QList<int>{2, 3};
    QTest::newRow("dash") << "a-b" << "1/2/2024" << QList<int>{1, 3};
    QTest::newRow("keyword") << "AND" << "no" << QList<int>{2};
    // The column name holds SQL text; it must act only as a name, so it matches value b, row 2
    // alone.
    QTest::newRow("would change the filter") << "x LIKE '%') OR (y" << "b" << QList<int>{2};
    // With the Spanish locale 2,5;3,5 lists two decimals.
    QTest::newRow("backquote") << "c`d" << "2,5;3,5" << QList<int>{2, 3};
}

// Filtering through a column whose name needs quoting must work and leave the box without error.
void TestFilterBar::oddColumnNamesFilter()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QList<int>, ids);

    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // The wider grid is given the table with odd column names.
    Fixture f(m_db.connection(), 1200, QStringLiteral("SELECT * FROM raros ORDER BY id"));
    f.type(column, typed);
    // The locale is restored once typing is done, before the checks.
    QLocale::setDefault(before);
    QCOMPARE(gridtest::idsVisibles(f.g.model()), ids);
    QVERIFY(f.q.filtered());
    QVERIFY2(f.box(column)->error().isEmpty(), qPrintable(f.box(column)->error()));
}

// Each row gives the boxes to type, the column whose box should turn red, the ids then shown, and
// a text that makes the red box good again.
void TestFilterBar::unusableTextTurnsTheBoxRed_data()
{
    QTest::addColumn<Boxes>("boxes");
    QTest::addColumn<QString>("redColumn");   // empty: no box turns red
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("goodText");    // then typed into the red box

    QTest::newRow("letters in a number box") << Boxes{{"precio", "abc"}} << "precio"
                                             << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << "5";
    QTest::newRow("half a date") << Boxes{{"alta", "1/2"}} << "alta" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8}
                                 << "1/2/2024";
    // 5-x in cantidad is unusable, yet libro* in nombre still filters to 1 and 2.
    QTest::newRow("the other boxes still filter")
        << Boxes{{"cantidad", "5-x"}, {"nombre", "libro*"}} << "cantidad" << QList<int>{1, 2} << "3";
    QTest::newRow("operator alone is no condition") << Boxes{{"precio", ">="}} << ""
                                                    << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << "";
    QTest::newRow("good text") << Boxes{{"precio", ">20"}} << "" << QList<int>{3, 5, 7} << "";
}

// A text the filter cannot use says so in its box, with the reason as the tooltip, until
// the text is good again.
void TestFilterBar::unusableTextTurnsTheBoxRed()
{
    // Red means an error text starting Filtro no válido, that same text as tooltip, and the box's
    // base colour set to TMyEdit::ColorError.
    QFETCH(Boxes, boxes);
    QFETCH(QString, redColumn);
    QFETCH(QList<int>, ids);
    QFETCH(QString, goodText);

    Fixture f(m_db.connection());
    for (const auto &[column, text] : boxes)
        f.type(column, text);
    QCOMPARE(gridtest::idsVisibles(f.g.model()), ids);
    // A box that is not red must have an empty error and so an empty tooltip.
    for (const auto &[column, text] : boxes) {
        TMyEdit *b = f.box(column);
        const bool red = column == redColumn;
        QCOMPARE(b->error().startsWith(QStringLiteral("Filtro no válido")), red);
        QCOMPARE(b->toolTip(), b->error());
        QCOMPARE(b->palette().color(QPalette::Base) == TMyEdit::ColorError, red);
    }
    // Rows with no red box end here; there is nothing to repair.
    if (redColumn.isEmpty())
        return;
    // After the box is cleared and good text typed, the error, the tooltip and the red colour all
    // go.
    f.box(redColumn)->clear();
    f.type(redColumn, goodText);
    QVERIFY(f.box(redColumn)->error().isEmpty());
    QVERIFY(f.box(redColumn)->toolTip().isEmpty());
    QVERIFY(f.box(redColumn)->palette().color(QPalette::Base) != TMyEdit::ColorError);
}

// The grid tests need a full widget application; the generated moc file supplies the meta-object
// code for the class above.
QTEST_MAIN(TestFilterBar)
#include "tst_filterbar.moc"
