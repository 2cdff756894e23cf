/*
 * Drives a tDBGrid7 bound through a db::DataSource to a db::Query over the articulos table with Qt
 * Test. It checks defaults and setters, the options menu, the status line, Enter handling,
 * type-ahead filtering and locating, where rows sit against the status line and filter boxes, the
 * column width cap, inserting, deleting, and how dataset events are chained and coalesced. Most
 * tests build a Fixture, which wires query, source and grid, shows and loads the grid, opens the
 * query unless told not to, and flushes pending events. initTestCase creates the table once and
 * makes any database error fail the test. init clears the delete confirmation callback before each
 * test, and tests that post to articulos write the touched value back at the end.
 */
#include "GridTestTable.h"

#include "grid/DataSetModel.h"
#include "grid/GridDataSetHooks.h"
#include "grid/GridCornerButton.h"
#include "grid/GridOptionsMenu.h"
#include "grid/GridPrompts.h"
#include "grid/GridTypeAhead.h"
#include "grid/TMyEdit.h"
#include "grid/tDBGrid7.h"

#include "db/DataSource.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using grid::TcustomDBGrid7;
using grid::tDBGrid7;

// Registers TPostOnKey with the meta-type system so enterKey_data can use it as a QTest data
// column.
Q_DECLARE_METATYPE(TcustomDBGrid7::TPostOnKey)

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void initialValuesAndSetters();
    void optionsMenu();
    void statusLine_data();
    void statusLine();
    void enterKey_data();
    void enterKey();
    void typeAheadFilters_data();
    void typeAheadFilters();
    void typeAheadStartsAgainAfterTwoSeconds();
    void typeAheadWithLocate();
    void typeAheadOnlyInReadOnlyListsWithoutRowSelect_data();
    void typeAheadOnlyInReadOnlyListsWithoutRowSelect();
    void noRowUnderStatusLineOrFilterRow_data();
    void noRowUnderStatusLineOrFilterRow();
    void columnsAreCappedAt750();
    void defaultColumnAndCells();
    void selectAll();
    void editingACellPostsWithEnter();
    void insertingAndCancelling();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void takenOverEventsChainAndCoalesce();

private:
    // Members are built in declaration order, so ds receives a constructed query and g a
    // constructed source; on destruction the grid goes first, then the source, then the query.
    struct Fixture {
        explicit Fixture(db::Connection &cx, bool open = true);
        db::Query q;
        db::DataSource ds;
        tDBGrid7 g;
    };

    // One scratch schema shared by every test, so rows changed in one test are still there in the
    // next unless the test restores them.
    testsupport::ScratchSchema m_db{QStringLiteral("tst_grid_core")};
};

TestGrid::Fixture::Fixture(db::Connection &cx, bool open) : q(&cx), ds(&q)
{
    // Ordering by id makes row positions follow the ids, which later tests rely on when they
    // compare recNo, row indexes and ids.
    q.setSql(QStringLiteral("SELECT * FROM articulos ORDER BY id"));
    g.setDataSource(&ds);
    g.resize(900, 320);
    g.show();
    // Loaded runs after show so the grid takes over the source's events before the query opens.
    g.Loaded();
    // statusLine and the insert and delete tests pass false and open the query themselves, after
    // any changes they need.
    if (open)
        q.open();
    // Lets queued work from loading and opening finish before the test makes assertions.
    QCoreApplication::processEvents();
}

void TestGrid::initTestCase()
{
    DB_CHECK(gridtest::crearArticulos(m_db));
    // Any database error raised during a test is reported through QFAIL with its message.
    db::setErrorDisplay([](const db::DbError &e) { QFAIL(qPrintable(e.message())); });
}

void TestGrid::init()
{
    // An empty callback resets the confirmation hook that deleteAsksFirst replaces.
    grid::setConfirmacion({});
}

void TestGrid::initialValuesAndSetters()
{
    tDBGrid7 g;
    QCOMPARE(g.Formato(), TcustomDBGrid7::ftNONE);
    QCOMPARE(g.SumFields(), QString());
    QVERIFY(!g.ShowFooter());
    QVERIFY(!g.ShowFilter());
    QCOMPARE(g.NombreUnicoArchivo(), QString());
    QVERIFY(!g.ShowTotalIdem());
    QVERIFY(!g.GuardaColumnasAutomatico());
    QVERIFY(!g.UseFLocate());
    QCOMPARE(g.FontSizeTotales(), 10);
    QCOMPARE(g.PostOnKey(), TcustomDBGrid7::pkNone);
    // With no source the label holds only two spaces until something refreshes it.
    QCOMPARE(g.labelEstado()->text(), QStringLiteral("  "));
    // The grid stays in its loading state until the event loop has run once, so loading finishes
    // through a queued call.
    QVERIFY(g.isLoading());
    QCoreApplication::processEvents();
    QVERIFY(!g.isLoading());

    // A blank unique name becomes "grid_" and a GUID without braces.
    g.setNombreUnicoArchivo(QStringLiteral("  "));
    // Upper-case hex groups of 8, 4, 4, 4 and 12 characters after the "grid_" prefix.
    QVERIFY(QRegularExpression(QStringLiteral("^grid_[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                .match(g.NombreUnicoArchivo())
                .hasMatch());
    // A name already in the generated form is stored exactly as given.
    g.setNombreUnicoArchivo(QStringLiteral("grid_7A0B19F5-36A3-4839-BE3F-7E17A4740639"));
    QCOMPARE(g.NombreUnicoArchivo(), QStringLiteral("grid_7A0B19F5-36A3-4839-BE3F-7E17A4740639"));

    // Forms set the published properties by name.
    QVERIFY(g.setProperty("Formato", int(TcustomDBGrid7::ftGRIS)));
    QCOMPARE(g.Formato(), TcustomDBGrid7::ftGRIS);
    QVERIFY(g.setProperty("Titulo", QStringLiteral("Ventas")));
    QCOMPARE(g.Titulo(), QStringLiteral("Ventas"));

    // The filter bar: a 40-pixel title row, the clear-filters button in the corner and
    // the menu item checked.
    g.resize(400, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setShowFilter(true);
    // Turning the filter bar on makes the header 40 pixels high and the row header 18 pixels wide.
    QCOMPARE(g.horizontalHeader()->height(), 40);
    QCOMPARE(g.verticalHeader()->width(), 18);
    QVERIFY(g.labelBtnFiltro()->x() >= 0);
    QVERIFY(g.popUp()->acMostrarFiltros->isChecked());
    // Unchecking the menu item turns the filter bar off again.
    g.popUp()->acMostrarFiltros->trigger();
    QVERIFY(!g.ShowFilter());
    // When the bar is off the clear-filters button is parked at x = -1000, outside the grid.
    QCOMPARE(g.labelBtnFiltro()->x(), -1000);
    QVERIFY(g.horizontalHeader()->height() < 40);
    QCOMPARE(g.labelBtnPopUp()->toolTip(), QStringLiteral("Mostrar el menú de opciones"));
    // The menu button is drawn blue and the filter button light grey.
    QCOMPARE(g.labelBtnPopUp()->color(), QColor(0, 0, 255));
    QCOMPARE(g.labelBtnFiltro()->color(), QColor(0xC0, 0xC0, 0xC0));
}

void TestGrid::optionsMenu()
{
    tDBGrid7 g;
    // After loading finishes, the colour item is hidden and disabled, as the expected list below
    // records.
    QCoreApplication::processEvents();   // loaded
    struct Item {
        QString caption;
        int tag;
        bool enabled;
        bool visible;
    };
    // Expected entries in menu order; a separator is compared as "-" with tag 0, and two entries
    // share tag 25.
    const QList<Item> expected = {
        {QStringLiteral("Copiar datos y pegar en Hoja Electrónica"), 15, true, true},
        {QStringLiteral("Exportar selección a archivo formato CSV"), 25, true, true},
        {QStringLiteral("Generar Reporte"), 25, true, true},
        {QStringLiteral("Exportar a Excel"), 17, true, true},
        {QStringLiteral("-"), 0, true, true},
        {QStringLiteral("Definir columnas"), 19, true, true},
        {QStringLiteral("Definir Columnas de Total"), 51, true, true},
        {QStringLiteral("Definir color de fondo"), 21, false, false},
        {QStringLiteral("Definir orden Ascendente/Descendente"), 1, true, true},
        {QStringLiteral("-"), 0, true, true},
        {QStringLiteral("-"), 0, true, true},
        {QStringLiteral("-"), 0, true, true},
        {QStringLiteral("Mostrar la barra de filtros"), 10, true, true},
        {QStringLiteral("Ayuda ..."), 52, true, true},
        {QStringLiteral("Seleccionar todo ..."), 24, true, true},
    };
    const QList<QAction *> actions = g.popUp()->actions();
    QCOMPARE(actions.size(), expected.size());
    for (int i = 0; i < actions.size(); ++i) {
        const QAction *a = actions[i];
        const Item &e = expected[i];
        QCOMPARE(a->isSeparator() ? QStringLiteral("-") : a->text(), e.caption);
        // tagOf reads the number each action carries; the expected numbers are compared as they
        // stand.
        QCOMPARE(grid::GridOptionsMenu::tagOf(a), e.tag);
        QCOMPARE(a->isEnabled(), e.enabled);
        QCOMPARE(a->isVisible(), e.visible);
    }
    // Two actions are also reachable through fixed object names.
    QCOMPARE(g.popUp()->acDefinirTotales->objectName(), QStringLiteral("popUpIdemDefinirTotales51"));
    QCOMPARE(g.popUp()->acDefinirColorFondo->objectName(), QStringLiteral("popDefinirColorFondo"));
}

void TestGrid::statusLine_data()
{
    // situacion selects the setup step done in statusLine; texto is the label text expected after
    // it.
    QTest::addColumn<QString>("situacion");
    QTest::addColumn<QString>("texto");

    QTest::newRow("sin data source") << "sin data source" << "DataSource No Asignado ...";
    QTest::newRow("sin dataset") << "sin dataset" << "DataSet No Asignado ...";
    QTest::newRow("cerrado") << "cerrado" << "  Inactivo  ...";
    // Record 3 of the 8 rows is current, so the label reads 3/8.
    QTest::newRow("registro") << "registro" << "  Registro: 3/8";
    // The price filter leaves two rows and the cursor on the first, so the label reads 1/2.
    QTest::newRow("filtrado") << "filtrado" << "  Registro: 1/2";
    QTest::newRow("edicion") << "edicion" << "  En edición ...";
    QTest::newRow("insercion") << "insercion" << "  Adicionando registro ...";
}

void TestGrid::statusLine()
{
    QFETCH(QString, situacion);
    QFETCH(QString, texto);

    // Only the "cerrado" row leaves the query closed.
    Fixture f(m_db.connection(), situacion != QLatin1String("cerrado"));
    if (situacion == QLatin1String("sin data source"))
        f.g.setDataSource(nullptr);
    else if (situacion == QLatin1String("sin dataset"))
        f.ds.setDataSet(nullptr);
    else if (situacion == QLatin1String("registro"))
        DB_CHECK(f.q.setRecNo(3));
    else if (situacion == QLatin1String("filtrado"))
        DB_CHECK(f.q.setFilter(QStringLiteral("(precio > 40)")); f.q.setFiltered(true));
    else if (situacion == QLatin1String("edicion"))
        DB_CHECK(f.q.edit());
    else if (situacion == QLatin1String("insercion"))
        DB_CHECK(f.q.insert());
    // Lets the grid update its label from the state change before it is read.
    QCoreApplication::processEvents();
    QCOMPARE(f.g.fTextoEstado(), texto);
    QCOMPARE(f.g.labelEstado()->text(), texto);
    // The status line sits right under the rows, across the grid.
    QCOMPARE(f.g.labelEstado()->y(), f.g.areaDatos().bottom() + 1);
    QVERIFY(f.g.labelEstado()->isVisible());
    // The edit and insert rows discard their pending change before the fixture is destroyed.
    if (f.q.state() == db::DataSetState::Edit || f.q.state() == db::DataSetState::Insert)
        f.q.cancel();
}

void TestGrid::enterKey_data()
{
    // postOnKey is the mode under test; postedOnPress is whether the key press alone posts;
    // recNoAfterPress is the record expected after the press.
    QTest::addColumn<TcustomDBGrid7::TPostOnKey>("postOnKey");
    QTest::addColumn<bool>("postedOnPress");
    QTest::addColumn<int>("recNoAfterPress");

    // pkNone leaves the record in edit on the press; pkPostOnly posts and stays on 2;
    // pkPostAndNext posts and moves to 3.
    QTest::newRow("pkNone") << TcustomDBGrid7::pkNone << false << 2;
    QTest::newRow("pkPostOnly") << TcustomDBGrid7::pkPostOnly << true << 2;
    QTest::newRow("pkPostAndNext") << TcustomDBGrid7::pkPostAndNext << true << 3;
}

void TestGrid::enterKey()
{
    QFETCH(TcustomDBGrid7::TPostOnKey, postOnKey);
    QFETCH(bool, postedOnPress);
    QFETCH(int, recNoAfterPress);

    Fixture f(m_db.connection());
    f.g.setPostOnKey(postOnKey);
    f.g.setFocus();
    DB_CHECK(f.q.setRecNo(2));
    // Puts record 2, which is id 2, into edit with a changed quantity so there is something to
    // post.
    DB_CHECK(f.q.edit(); f.q.fieldByName(QStringLiteral("cantidad")).setValue(44));

    QTest::keyPress(&f.g, Qt::Key_Return);
    QCOMPARE(f.q.state() == db::DataSetState::Browse, postedOnPress);
    QCOMPARE(f.q.recNo(), recNoAfterPress);
    // The key release posts what the press left in edit.
    QTest::keyRelease(&f.g, Qt::Key_Return);
    QCOMPARE(f.q.state(), db::DataSetState::Browse);
    QCOMPARE(f.q.recNo(), recNoAfterPress);

    // A separate query reads the table to prove the value reached the database and not only the
    // record buffer.
    db::Query check(&m_db.connection());
    check.setSql(QStringLiteral("SELECT cantidad FROM articulos WHERE id = 2"));
    DB_CHECK(check.open());
    QCOMPARE(check.field(0).asInteger(), 44);
    // Writes 10 back to id 2, the same value editingACellPostsWithEnter writes after it changes
    // that row.
    DB_CHECK(m_db.exec(QStringLiteral("UPDATE articulos SET cantidad = 10 WHERE id = 2")));
}

void TestGrid::typeAheadFilters_data()
{
    // column is the field that has focus, typed the keys sent ("\b" stands for Backspace), boxText
    // the text expected in that column's filter box, and ids the ids left visible.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QList<int>>("ids");

    // Stars around the text: the rows whose value contains what was typed.
    QTest::newRow("texto") << "nombre" << "ico" << "*ico*" << QList<int>{4};
    QTest::newRow("mayúsculas") << "nombre" << "dmi" << "*dmi*" << QList<int>{8};
    // "inax" followed by Backspace leaves "ina" in the box.
    QTest::newRow("retroceso") << "nombre" << "inax\b" << "*ina*" << QList<int>{1};
    // A numeric column gets the typed text without stars.
    QTest::newRow("número sin asterisco") << "cantidad" << "10" << "10" << QList<int>{2};
}

void TestGrid::typeAheadFilters()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, boxText);
    QFETCH(QList<int>, ids);

    Fixture f(m_db.connection());
    // Type-ahead works only on read-only grids, as typeAheadOnlyInReadOnlyListsWithoutRowSelect
    // checks.
    f.g.setReadOnly(true);
    // The filter boxes are created and then placed, in that order, before any typing.
    f.g.pCrearFiltros();
    f.g.pColocarFiltros();
    const int c = f.q.fieldByName(column).index();
    f.g.setSelectedIndex(c);
    f.g.setFocus();
    // Backspace is sent as its own key; every other character is sent as the Latin-1 key click of
    // that character.
    for (const QChar ch : typed) {
        if (ch == u'\b')
            QTest::keyClick(&f.g, Qt::Key_Backspace);
        else
            QTest::keyClick(&f.g, ch.toLatin1());
    }
    QCOMPARE(f.g.filtro(c)->text(), boxText);
    QCOMPARE(gridtest::idsVisibles(f.g.model()), ids);
    // Filtering by typing also switches the query's filtered flag on.
    QVERIFY(f.q.filtered());
}

void TestGrid::typeAheadStartsAgainAfterTwoSeconds()
{
    Fixture f(m_db.connection());
    f.g.setReadOnly(true);
    f.g.pCrearFiltros();
    const int c = f.q.fieldByName(QStringLiteral("nombre")).index();
    f.g.setSelectedIndex(c);
    const grid::GridTypeAhead *busqueda = f.g.busqueda();
    // FTimerBusquedas is the two-second pause after which the typed text starts again.
    QTimer *pausa = busqueda->FTimerBusquedas;
    QCOMPARE(pausa->interval(), 2000);
    QVERIFY(pausa->isSingleShot());
    QTest::keyClicks(&f.g, QStringLiteral("li"));
    QVERIFY(pausa->isActive());
    // Any key arms the pause again, and until it runs out the text goes on growing.
    pausa->stop();
    QTest::keyClicks(&f.g, QStringLiteral("b"));
    QVERIFY(pausa->isActive());
    // "li" and "b" add up to "lib" because the pause never ran out between them.
    QCOMPARE(f.g.filtro(c)->text(), QStringLiteral("*lib*"));
    QVERIFY(!busqueda->FTimer->isActive());   // the one-second timer is the locate mode's
    // Waits, for up to 30 seconds, for the pause to run out on its own.
    QTRY_VERIFY_WITH_TIMEOUT(!pausa->isActive(), 30000);
    // When the pause runs out the typed text is cleared.
    QVERIFY(f.g.textoBusqueda().isEmpty());
    // Typing now starts fresh, so the box reads "*sb*" rather than "*libsb*", and only id 3 is
    // left.
    QTest::keyClicks(&f.g, QStringLiteral("sb"));
    QCOMPARE(f.g.filtro(c)->text(), QStringLiteral("*sb*"));
    QCOMPARE(gridtest::idsVisibles(f.g.model()), QList<int>({3}));
}

void TestGrid::typeAheadWithLocate()
{
    Fixture f(m_db.connection());
    f.g.setReadOnly(true);
    // With UseFLocate on, typing moves the cursor to a matching record instead of filtering.
    f.g.setUseFLocate(true);
    f.g.pCrearFiltros();
    const int c = f.q.fieldByName(QStringLiteral("nombre")).index();
    f.g.setSelectedIndex(c);
    QTest::keyClicks(&f.g, QStringLiteral("MO"));
    QCOMPARE(f.q.fieldByName(QStringLiteral("id")).asInteger(), 4);   // Mouse óptico
    QTest::keyClicks(&f.g, QStringLiteral("n"));
    QCOMPARE(f.q.fieldByName(QStringLiteral("id")).asInteger(), 5);   // Monitor 24
    // Row 4 counted from zero is the fifth row, which is id 5 because of the ORDER BY id.
    QCOMPARE(f.g.currentIndex().row(), 4);
    // In locate mode the filter box stays empty and the query is never filtered.
    QVERIFY(f.g.filtro(c)->text().isEmpty());
    QVERIFY(!f.q.filtered());
    // A second without typing empties the text in this mode: with the two-second pause
    // stopped, only the one-second timer can do it.
    const grid::GridTypeAhead *busqueda = f.g.busqueda();
    QCOMPARE(busqueda->FTimer->interval(), 1000);
    QVERIFY(busqueda->FTimer->isSingleShot());
    QVERIFY(busqueda->FTimer->isActive());
    busqueda->FTimerBusquedas->stop();
    // The typed text has grown to "MOn" across both groups of keys.
    QCOMPARE(f.g.textoBusqueda(), QStringLiteral("MOn"));
    // Waits up to 30 seconds for the one-second timer to run out and clear the text.
    QTRY_VERIFY_WITH_TIMEOUT(!busqueda->FTimer->isActive(), 30000);
    QVERIFY(f.g.textoBusqueda().isEmpty());
}

void TestGrid::typeAheadOnlyInReadOnlyListsWithoutRowSelect_data()
{
    // readOnly and rowSelect configure the grid; searches is whether typing should filter.
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("rowSelect");
    QTest::addColumn<bool>("searches");

    // The editing option stays on, as every form leaves it: a read-only grid never edits.
    QTest::newRow("read-only list") << true << false << true;
    QTest::newRow("read-only, whole rows") << true << true << false;
}

void TestGrid::typeAheadOnlyInReadOnlyListsWithoutRowSelect()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, rowSelect);
    QFETCH(bool, searches);

    Fixture f(m_db.connection());
    f.g.setReadOnly(readOnly);
    // dgRowSelect is added on top of the options the grid already has.
    if (rowSelect)
        f.g.setOptions(f.g.Options() | TcustomDBGrid7::dgRowSelect);
    // dgEditing is still set in both rows, so only the read-only state and row selection decide
    // whether typing filters.
    QVERIFY(f.g.Options() & TcustomDBGrid7::dgEditing);
    f.g.pCrearFiltros();
    f.g.pColocarFiltros();
    const int c = f.q.fieldByName(QStringLiteral("nombre")).index();
    f.g.setSelectedIndex(c);
    f.g.setFocus();
    QTest::keyClicks(&f.g, QStringLiteral("ico"));
    QCOMPARE(f.g.filtro(c)->text(), searches ? QStringLiteral("*ico*") : QString());
    // When typing filters, "ico" leaves one of the 8 rows.
    QCOMPARE(f.g.model()->rowCount(), searches ? 1 : 8);
}

void TestGrid::noRowUnderStatusLineOrFilterRow_data()
{
    // showFilter turns the filter bar on or off; height is the grid height, chosen so the rows
    // have to scroll.
    QTest::addColumn<bool>("showFilter");
    QTest::addColumn<int>("height");

    QTest::newRow("filter bar, short grid") << true << 150;
    QTest::newRow("filter bar, taller grid") << true << 210;
    QTest::newRow("no filter bar") << false << 130;
}

// Scrolled to the end the last row shows whole above the status line; scrolled partway,
// the first row shown starts under the filter boxes.
void TestGrid::noRowUnderStatusLineOrFilterRow()
{
    QFETCH(bool, showFilter);
    QFETCH(int, height);

    Fixture f(m_db.connection());
    f.g.setReadOnly(true);
    f.g.setShowFilter(showFilter);
    f.g.resize(600, height);
    f.g.pCrearFiltros();
    f.g.pColocarFiltros();
    QCoreApplication::processEvents();
    const int rows = f.g.model()->rowCount();
    // visualRect returns viewport coordinates, while the status label and filter boxes are placed
    // in grid coordinates, so rects are shifted by the viewport's top-left.
    const QPoint origen = f.g.viewport()->geometry().topLeft();

    f.g.scrollToBottom();
    QCoreApplication::processEvents();
    // Proves the chosen height makes the grid scroll; otherwise the checks below would prove
    // nothing.
    QVERIFY(f.g.verticalScrollBar()->maximum() > 0);
    const QRect ultima = f.g.visualRect(f.g.model()->index(rows - 1, 0)).translated(origen);
    // The last row must start inside the viewport and end above the status label's first pixel.
    QVERIFY(ultima.top() >= origen.y());
    QVERIFY2(ultima.bottom() < f.g.labelEstado()->geometry().top(),
             qPrintable(QStringLiteral("fila %1-%2, estado en %3")
                            .arg(ultima.top()).arg(ultima.bottom()).arg(f.g.labelEstado()->geometry().top())));
    QVERIFY(f.g.labelEstado()->isVisible());

    // Scroll value 1 leaves the view partway down, neither at the top nor at the end.
    f.g.verticalScrollBar()->setValue(1);
    QCoreApplication::processEvents();
    // rowAt on the viewport's last pixel gives the bottom row that is at least partly shown.
    const int ultimaVisible = f.g.rowAt(f.g.viewport()->height() - 1);
    QVERIFY(ultimaVisible >= 0);
    // That row ends exactly at the viewport's bottom edge, so no row is cut off there.
    QCOMPARE(f.g.rowViewportPosition(ultimaVisible) + f.g.rowHeight(ultimaVisible), f.g.viewport()->height());
    // The topmost row shown, shifted into grid coordinates for comparison with the filter boxes.
    const QRect primera = f.g.visualRect(f.g.model()->index(f.g.rowAt(0), 0)).translated(origen);
    for (int i = 0; i < f.g.ColumnCount(); ++i) {
        const grid::TMyEdit *box = f.g.filtro(i);
        // Columns with no filter box, or with a hidden one, are skipped.
        if (!box || !box->isVisible())
            continue;
        // Each box's rect is mapped into grid coordinates and must end above the first row shown.
        const QRect caja(box->mapTo(&f.g, QPoint(0, 0)), box->size());
        QVERIFY2(caja.bottom() < primera.top(),
                 qPrintable(QStringLiteral("caja %1-%2, fila desde %3").arg(caja.top()).arg(caja.bottom()).arg(primera.top())));
    }
}

void TestGrid::columnsAreCappedAt750()
{
    Fixture f(m_db.connection());
    QHeaderView *h = f.g.horizontalHeader();
    // A request of 900 pixels is clamped to 750.
    h->resizeSection(1, 900);
    QCOMPARE(h->sectionSize(1), 750);
    // A width under the cap is kept as asked.
    h->resizeSection(1, 700);
    QCOMPARE(h->sectionSize(1), 700);
}

void TestGrid::defaultColumnAndCells()
{
    Fixture f(m_db.connection());
    // Leading and trailing spaces and upper case still find precio, which sits at index 2.
    f.g.setColumnaPredeterminada(QStringLiteral(" PRECIO "));
    f.g.pUbicarColumna();
    QCOMPARE(f.g.SelectedIndex(), 2);
    f.g.horizontalHeader()->setSectionHidden(3, true);
    f.g.setColumnaPredeterminada(QStringLiteral("cantidad"));
    f.g.pUbicarColumna();
    QCOMPARE(f.g.SelectedIndex(), 2);   // a hidden column is not chosen

    DB_CHECK(f.q.setRecNo(5));
    // GotoFirstCell moves to column 0 and to the topmost row on screen, and the query's current
    // row follows it.
    f.g.GotoFirstCell();
    QCOMPARE(f.g.SelectedIndex(), 0);
    QCOMPARE(f.g.currentIndex().row(), f.g.rowAt(0));
    QCOMPARE(f.q.currentRow(), f.g.rowAt(0));
}

void TestGrid::selectAll()
{
    Fixture f(m_db.connection());
    // Both flags are needed so whole rows, and many of them, can be selected.
    f.g.setOptions(f.g.Options() | TcustomDBGrid7::dgMultiSelect | TcustomDBGrid7::dgRowSelect);
    f.g.popUp()->acSeleccionarTodo->trigger();
    // All 8 rows are selected, the cursor ends on the last record, and no override cursor is left
    // behind.
    QCOMPARE(f.g.selectionModel()->selectedRows().size(), 8);
    QCOMPARE(f.q.recNo(), 8);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestGrid::editingACellPostsWithEnter()
{
    Fixture f(m_db.connection());
    // The window has to be active before keyboard focus and key clicks reach the grid.
    QVERIFY(QTest::qWaitForWindowActive(&f.g));
    f.g.setFocus();
    const int c = f.q.fieldByName(QStringLiteral("cantidad")).index();
    // Model row 1 is record 2, since recNo counts from 1.
    f.g.setCurrentIndex(f.g.model()->index(1, c));
    QCOMPARE(f.q.recNo(), 2);
    QTest::keyClick(&f.g, '5');   // typing opens the cell's editor
    QCOMPARE(f.q.state(), db::DataSetState::Edit);
    QCOMPARE(f.g.fTextoEstado(), QStringLiteral("  En edición ..."));
    // The cell editor now holds focus instead of the grid itself.
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != &f.g);
    // The first '5' opened the editor and was kept in it, so this second one makes "55".
    QTest::keyClick(editor, '5');
    QTest::keyPress(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the editor closes, its text goes to the record
    // Closing the editor gives focus back to the grid, so the release below goes to the grid.
    QCOMPARE(QApplication::focusWidget(), &f.g);
    QCOMPARE(f.q.fieldByName(QStringLiteral("cantidad")).asString(), QStringLiteral("55"));
    QCOMPARE(f.q.state(), db::DataSetState::Edit);   // pkNone: the press posts nothing
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.q.state(), db::DataSetState::Browse);

    db::Query check(&m_db.connection());
    check.setSql(QStringLiteral("SELECT cantidad FROM articulos WHERE id = 2"));
    DB_CHECK(check.open());
    QCOMPARE(check.field(0).asInteger(), 55);
    DB_CHECK(m_db.exec(QStringLiteral("UPDATE articulos SET cantidad = 10 WHERE id = 2")));
}

void TestGrid::insertingAndCancelling()
{
    // A separate two-row table is rebuilt on every run, so this test never changes articulos.
    DB_CHECK(m_db.exec(QStringLiteral("DROP TABLE IF EXISTS nuevos")));
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE nuevos (id INT PRIMARY KEY, nombre VARCHAR(20))")));
    DB_CHECK(m_db.exec(QStringLiteral("INSERT INTO nuevos VALUES (1, 'uno'), (2, 'dos')")));
    // The fixture leaves its query closed so the SQL can be switched to nuevos before opening.
    Fixture f(m_db.connection(), false);
    f.q.setSql(QStringLiteral("SELECT * FROM nuevos ORDER BY id"));
    DB_CHECK(f.q.open());
    f.g.setFocus();

    QTest::keyClick(&f.g, Qt::Key_Insert);
    QCOMPARE(f.q.state(), db::DataSetState::Insert);
    QCOMPARE(f.g.fTextoEstado(), QStringLiteral("  Adicionando registro ..."));
    // The pending new record shows as a third row while inserting.
    QCOMPARE(f.g.model()->rowCount(), 3);
    QCOMPARE(f.g.currentIndex().row(), f.q.currentRow());
    // The row header of the record being inserted shows "*".
    QCOMPARE(f.g.model()->headerData(f.q.currentRow(), Qt::Vertical).toString(), QStringLiteral("*"));
    // Escape cancels the insert and the extra row disappears.
    QTest::keyClick(&f.g, Qt::Key_Escape);
    QCOMPARE(f.q.state(), db::DataSetState::Browse);
    QCOMPARE(f.g.model()->rowCount(), 2);

    // Down on the last record appends one; Enter's release posts it.
    DB_CHECK(f.q.last());
    // Down on the last record starts an insert there instead of doing nothing.
    QTest::keyClick(&f.g, Qt::Key_Down);
    QCOMPARE(f.q.state(), db::DataSetState::Insert);
    // The new record is the third row, index 2 counted from zero.
    QCOMPARE(f.q.currentRow(), 2);
    // Values are written through the model, which passes them to the record being inserted.
    QVERIFY(f.g.model()->setData(f.g.model()->index(2, 0), QStringLiteral("3")));
    QVERIFY(f.g.model()->setData(f.g.model()->index(2, 1), QStringLiteral("tres")));
    // A key click is a press and a release; with the default pkNone the release is what posts.
    QTest::keyClick(&f.g, Qt::Key_Return);
    QCOMPARE(f.q.state(), db::DataSetState::Browse);

    db::Query check(&m_db.connection());
    check.setSql(QStringLiteral("SELECT nombre FROM nuevos WHERE id = 3"));
    DB_CHECK(check.open());
    QCOMPARE(check.field(0).asString(), QStringLiteral("tres"));
}

void TestGrid::deleteAsksFirst_data()
{
    // confirm sets dgConfirmDelete, ask is the answer the callback gives, and remaining is the row
    // count expected afterwards.
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("remaining");

    QTest::newRow("rechazado") << true << false << 8;
    QTest::newRow("aceptado") << true << true << 7;
    QTest::newRow("sin confirmación") << false << false << 7;
}

void TestGrid::deleteAsksFirst()
{
    QFETCH(bool, confirm);
    QFETCH(bool, ask);
    QFETCH(int, remaining);

    // Each data row gets a fresh copy of articulos, keyed on id, so deletes never touch the shared
    // table.
    DB_CHECK(m_db.exec(QStringLiteral("DROP TABLE IF EXISTS borrar")));
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE borrar AS SELECT * FROM articulos")));
    DB_CHECK(m_db.exec(QStringLiteral("ALTER TABLE borrar ADD PRIMARY KEY (id)")));
    Fixture f(m_db.connection(), false);
    f.q.setSql(QStringLiteral("SELECT * FROM borrar ORDER BY id"));
    DB_CHECK(f.q.open());
    TcustomDBGrid7::TDBGridOptions o = f.g.Options();
    o.setFlag(TcustomDBGrid7::dgConfirmDelete, confirm);
    f.g.setOptions(o);
    int asked = 0;
    // Counts the calls and says yes only when the text matches exactly and ask is true.
    grid::setConfirmacion([&](QWidget *, const QString &text) {
        ++asked;
        return text == QStringLiteral("¿Eliminar el registro?") && ask;
    });
    DB_CHECK(f.q.setRecNo(4));
    // Ctrl+Delete asks to delete the current record, record 4.
    QTest::keyClick(&f.g, Qt::Key_Delete, Qt::ControlModifier);
    // The callback runs once only when dgConfirmDelete is set; without the flag the record is
    // deleted without asking.
    QCOMPARE(asked, confirm ? 1 : 0);
    QCOMPARE(f.q.recordCount(), remaining);
    QCOMPARE(f.g.model()->rowCount(), remaining);

    db::Query check(&m_db.connection());
    check.setSql(QStringLiteral("SELECT COUNT(*) FROM borrar"));
    DB_CHECK(check.open());
    QCOMPARE(check.field(0).asInteger(), remaining);
    // The copy is dropped so the next data row builds its own.
    DB_CHECK(m_db.exec(QStringLiteral("DROP TABLE borrar")));
}

void TestGrid::takenOverEventsChainAndCoalesce()
{
    int opened = 0;
    db::Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT * FROM articulos"));
    // The query's own afterOpen handler; counting its calls shows when and how often the grid
    // passes the event on.
    q.afterOpen = [&](db::Query &) { ++opened; };
    db::DataSource ds(&q);
    {
        // The grid lives in this scope so its destruction can be checked against the open at the
        // end.
        tDBGrid7 g;
        g.setShowFilter(true);
        g.setDataSource(&ds);
        QCoreApplication::processEvents();   // loaded: the events are the grid's now
        // Records each time the grid finishes handling a dataset event.
        QSignalSpy done(&g, &TcustomDBGrid7::eventoDataSetProcesado);
        const grid::GridDataSetHooks *eventos = g.eventosDataSet();
        QTimer *afterOpen = eventos->timer(grid::GridDataSetHooks::AfterOpen);
        // AfterOpen handling is delayed by a single-shot 750 ms timer.
        QCOMPARE(afterOpen->interval(), 750);
        QVERIFY(afterOpen->isSingleShot());
        // Three opens in a row form one burst.
        DB_CHECK(q.open());
        DB_CHECK(q.open());
        DB_CHECK(q.open());
        // None of the opens reaches the query's handler at once; the timer is still pending.
        QCOMPARE(opened, 0);
        QVERIFY(afterOpen->isActive());
        // Waits up to 30 seconds for the burst to be handled once.
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
        QCOMPARE(opened, 1);   // once for the burst, 750 ms after its last event
        // With the filter bar on, handling the open also builds the filter boxes.
        QVERIFY(g.filtrosConstruidos());
        QVERIFY(g.filtro(1));
        // No timer of any kind is left running, so nothing more can come of the burst.
        for (int e = 0; e < grid::GridDataSetHooks::Eventos; ++e)
            QVERIFY(!eventos->timer(grid::GridDataSetHooks::Evento(e))->isActive());
        // One more pass of the event loop adds no second handling and no second call.
        QCoreApplication::processEvents();
        QCOMPARE(done.size(), 1);
        QCOMPARE(opened, 1);
    }
    // The grid gave the query its own handler back.
    DB_CHECK(q.open());
    // With the grid gone, the open reaches the query's handler directly, so the count goes to 2.
    QCOMPARE(opened, 2);
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
