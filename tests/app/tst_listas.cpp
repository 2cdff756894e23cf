// The main window's object lists against the test server: opening a database, ordering
// by title clicks, the columns list behind the tables list, closing and filters.
#include "ListasPrueba.h"

#include "forms/Tamdi.h"
#include "grid/TMyEdit.h"
#include "Hijos.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

using namespace listasprueba;

// Qt Test runs these private slots in the order they are declared, against one window in `v` with
// no reset between them, so each slot starts from where the one before it left the lists:
// abrirBase needs the database that initTestCase opened, and cerrarYReabrir closes it, so it comes
// last.
class TstListas : public QObject {
    Q_OBJECT

private slots:
    // Fills the scratch database with four tables, two procedures, two functions, one trigger and
    // one event. Every count the later slots check comes from this set.
    void initTestCase();
    void abrirBase();
    void columnasDeLasListas();
    void ordenPorTitulo_data();
    void ordenPorTitulo();
    void camposUnaSolaVez();
    void filtrosAlRecargar();
    void cerrarYReabrir();

private:
    // Opens the scratch database the way a user does. A failed QVERIFY inside this helper returns
    // only from the helper, so the caller goes on.
    void abrir();
    std::unique_ptr<Ventana> v;
};

void TstListas::initTestCase()
{
    v = std::make_unique<Ventana>(QStringLiteral("brenlo_tst_listas"));
    DB_CHECK({
        for (const char *t : {"CREATE TABLE t_uno (id INT PRIMARY KEY, nombre_largo VARCHAR(20))",
                              "CREATE TABLE t_dos (a INT)", "CREATE TABLE t_tres (b INT, c INT, d INT)",
                              "CREATE TABLE t_cuatro (e INT)",
                              "CREATE PROCEDURE p_uno() SELECT 1", "CREATE PROCEDURE p_dos() SELECT 2",
                              "CREATE FUNCTION f_uno() RETURNS INT RETURN 1",
                              "CREATE FUNCTION f_dos() RETURNS INT RETURN 2",
                              "CREATE TRIGGER tg_uno BEFORE INSERT ON t_uno FOR EACH ROW SET NEW.id = NEW.id",
                              "CREATE EVENT ev_uno ON SCHEDULE EVERY 1 DAY DISABLE DO SELECT 1"})
            v->esquema.exec(QString::fromUtf8(t));
    });
    QVERIFY(v->ingresar());
    abrir();
}

// Enter on the databases list with the scratch database current.
void TstListas::abrir()
{
    // Makes the scratch database the current row of the databases list. Return is then sent to
    // that grid with focus, as a user would press it.
    QVERIFY(v->elegirBase(v->esquema.name()));
    hijo<grid::tDBGrid7>(*v->principal, "GBases")->setFocus();
    QTest::keyClick(hijo<grid::tDBGrid7>(*v->principal, "GBases"), Qt::Key_Return);
}

// Checks everything one open of the database sets: the page shown, the tab, the strip text, the
// action states and each object list's query and rows.
void TstListas::abrirBase()
{
    Tfmain &m = *v->principal;
    Td &d = *v->datos;
    QCOMPARE(m.baseDatos(), v->esquema.name());
    QCOMPARE(d.cx.database(), v->esquema.name());
    QCOMPARE(hijo<QStackedWidget>(m, "listas")->currentWidget(), hijo<QWidget>(m, "pag2"));
    QCOMPARE(hijo<QTabWidget>(m, "pcData")->currentWidget(), hijo<QWidget>(m, "tsTablas"));
    QCOMPARE(hijo<QLineEdit>(m, "txtdatabase")->text(), QStringLiteral("DATABASE: ") + v->esquema.name());
    QVERIFY(hijo<QAction>(m, "acReconectar")->isEnabled());
    // No wait cursor may be left over from the load.
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // The tables query binds the database to `:db` and ends in `ORDER BY TABLE_NAME ASC`. That
    // gives t_cuatro, t_dos, t_tres, t_uno, the order the sort and move checks rely on.
    QCOMPARE(d.tablas.sql(), QStringLiteral("SELECT *\nFROM information_schema.tables\n"
                                            "WHERE table_schema = :db \n\n ORDER BY TABLE_NAME ASC"));
    QCOMPARE(d.tablas.param(QStringLiteral("db")).toString(), v->esquema.name());
    QCOMPARE(Ventana::valores(d.tablas, QStringLiteral("TABLE_NAME")),
             QStringList({"t_cuatro", "t_dos", "t_tres", "t_uno"}));
    QCOMPARE(Ventana::valores(d.proc, QStringLiteral("ROUTINE_NAME")), QStringList({"p_dos", "p_uno"}));
    // Only the function count is compared, not their order.
    QCOMPARE(Ventana::valores(d.func, QStringLiteral("ROUTINE_NAME")).size(), 2);
    // Triggers are read with SHOW TRIGGERS, with the database name written into the text rather
    // than bound as a parameter.
    QCOMPARE(d.trig.sql(), QStringLiteral("show triggers from brenlo_tst_listas"));
    QCOMPARE(Ventana::valores(d.trig, QStringLiteral("Trigger")), QStringList({"tg_uno"}));
    QCOMPARE(Ventana::valores(d.eventos, QStringLiteral("EVENT_NAME")), QStringList({"ev_uno"}));
    // No table is chosen yet, though the current row is t_cuatro. Its single column `e` is what
    // the delayed columns load below must bring.
    QVERIFY(d.stablasel.isEmpty());
    // The columns follow half a second later.
    QTRY_COMPARE_WITH_TIMEOUT(Ventana::valores(d.campos, QStringLiteral("Field")), QStringList({"e"}), 2000);
}

// For each of the seven lists, checks that it is read-only, shows its filter bar and has no
// footer. It also checks the name of its settings file and the titles and widths of its visible
// columns, in screen order.
void TstListas::columnasDeLasListas()
{
    Tfmain &m = *v->principal;
    // One expected list. A width of 0 means that column's size is not compared.
    struct Esperado {
        grid::tDBGrid7 *grilla;
        QString archivo;
        QStringList titulos;
        QList<int> anchos;   // 0: not fixed
    };
    const Esperado listas[] = {
        {hijo<grid::tDBGrid7>(m, "GBases"), "grid_7A0B19F5-36A3-4839-BE3F-7E17A4740639", {"Database"}, {295}},
        {hijo<grid::tDBGrid7>(m, "gTablas"), "grid_F2E2E454-B788-433C-95D4-94AD32BE6939", {"TABLE_NAME"}, {290}},
        {hijo<grid::tDBGrid7>(m, "gCampos"), "grid_F6A86DC3-FD4B-48CF-8A5B-3E37B61D0AB0",
         {"Field", "Type", "Null", "Key", "Default", "Extra"}, {125, 0, 64, 64, 64, 100}},
        {hijo<grid::tDBGrid7>(m, "gProcs"), "grid_833AF7E4-CF10-456D-92A7-DAFEA01396D3", {"NOMBRE", "MODIFICADO"}, {190, 116}},
        {hijo<grid::tDBGrid7>(m, "gFunc"), "grid_4EF0A0B3-51FE-4506-9CBD-12BFF6B6AF64", {"NOMBRE", "MODIFICADO"}, {190, 116}},
        {hijo<grid::tDBGrid7>(m, "gTrig"), "grid_D00A62C2-8605-4339-AA58-DBE358BD6D13", {"Trigger", "Table", "Timing", "Event"},
         {112, 90, 0, 64}},
        {hijo<grid::tDBGrid7>(m, "gEventos"), "grid_92CE1988-6063-4322-8428-0866A86306C5", {"EVENT_NAME", "LAST_ALTERED"}, {197, 119}},
    };
    for (const Esperado &e : listas) {
        const QString nombre = e.grilla->objectName();
        QVERIFY2(e.grilla->ReadOnly() && e.grilla->ShowFilter() && !e.grilla->ShowFooter(), qPrintable(nombre));
        QCOMPARE(e.grilla->NombreUnicoArchivo(), e.archivo);
        QStringList titulos;
        QList<int> anchos;
        QHeaderView *h = e.grilla->horizontalHeader();
        // Walks visual positions, skips hidden columns, and maps each position to its logical
        // column to read the title and size.
        for (int i = 0; i < e.grilla->ColumnCount(); ++i) {
            if (!e.grilla->ColumnVisible(i))
                continue;
            const int logica = e.grilla->columnaLogica(i);
            titulos << e.grilla->model()->headerData(logica, Qt::Horizontal).toString();
            // The expected width is looked up at the count of visible columns kept so far, so it
            // lines up with `titulos`. Where it is 0, or out of range, 0 is recorded. For gCampos,
            // "Type" records 0 whatever its size.
            anchos << (e.anchos.value(int(anchos.size())) ? h->sectionSize(logica) : 0);
        }
        QCOMPARE(titulos, e.titulos);
        QCOMPARE(anchos, e.anchos);
    }
}

// Each row clicks one title twice. `finales` is how the query text must end after each click, and
// `primeros` is the name on the first row after it.
void TstListas::ordenPorTitulo_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QStringList>("finales");   // how the text ends after each click
    QTest::addColumn<QStringList>("primeros");  // the first name after each click

    // With an empty `primeros`, only the query text is checked, not which procedure comes first.
    QTest::newRow("procedimientos dos veces por MODIFICADO")
        << "gProcs" << "LAST_ALTERED"
        << QStringList({"ORDER BY LAST_ALTERED DESC", "ORDER BY LAST_ALTERED ASC"}) << QStringList();
    QTest::newRow("procedimientos por NOMBRE")
        << "gProcs" << "ROUTINE_NAME" << QStringList({"ORDER BY ROUTINE_NAME DESC", "ORDER BY ROUTINE_NAME ASC"})
        << QStringList({"p_uno", "p_dos"});
    // Unlike the procedures rows, the first click here gives ascending order. Rows run one after
    // another on the same grid, so this expectation follows from what the earlier rows left.
    QTest::newRow("funciones: el primer clic ordena ascendente")
        << "gFunc" << "ROUTINE_NAME" << QStringList({"ORDER BY ROUTINE_NAME ASC", "ORDER BY ROUTINE_NAME DESC"})
        << QStringList({"f_dos", "f_uno"});
    // The tables start ascending, so the first click gives DESC with t_uno on top, and the second
    // gives ASC with t_cuatro on top.
    QTest::newRow("tablas: siempre por nombre")
        << "gTablas" << "TABLE_NAME" << QStringList({"ORDER BY TABLE_NAME DESC", "ORDER BY TABLE_NAME ASC"})
        << QStringList({"t_uno", "t_cuatro"});
    // With a single event, ev_uno is first either way.
    QTest::newRow("eventos")
        << "gEventos" << "LAST_ALTERED" << QStringList({"ORDER BY LAST_ALTERED DESC", "ORDER BY LAST_ALTERED ASC"})
        << QStringList({"ev_uno", "ev_uno"});
}

void TstListas::ordenPorTitulo()
{
    QFETCH(QString, lista);
    QFETCH(QString, campo);
    QFETCH(QStringList, finales);
    QFETCH(QStringList, primeros);
    auto *g = v->principal->findChild<grid::tDBGrid7 *>(lista);
    QVERIFY(g);
    // Brings the grid's page to the front, so the header click lands on a shown widget.
    hijo<QTabWidget>(*v->principal, "pcData")->setCurrentWidget(g->parentWidget()->objectName() == QLatin1String("tsTablas")
                                               ? hijo<QWidget>(*v->principal, "tsTablas")
                                               : g->parentWidget());
    QVERIFY(QTest::qWaitForWindowExposed(g));
    db::Query *q = g->DataSet();
    // Which column holds the object name in each list.
    const QString nombre = lista == QLatin1String("gEventos") ? QStringLiteral("EVENT_NAME")
        : lista == QLatin1String("gTablas")                  ? QStringLiteral("TABLE_NAME")
                                                              : QStringLiteral("ROUTINE_NAME");
    for (qsizetype i = 0; i < finales.size(); ++i) {
        clicTitulo(g, campo);
        // Each click must rebuild the query, keep it open and keep the `:db` parameter.
        QVERIFY2(q->sql().endsWith(finales.at(i)), qPrintable(q->sql()));
        QVERIFY(q->isActive());
        QCOMPARE(q->param(QStringLiteral("db")).toString(), v->esquema.name());
        if (!primeros.isEmpty())
            QCOMPARE(Ventana::valores(*q, nombre).value(0), primeros.at(i));
    }
    QVERIFY(v->errores.isEmpty());
    hijo<QTabWidget>(*v->principal, "pcData")->setCurrentWidget(hijo<QWidget>(*v->principal, "tsTablas"));
}

// Quick moves through the tables list must end in one columns load, for the row reached last, once
// the TimerShowFields wait runs out.
void TstListas::camposUnaSolaVez()
{
    Tfmain &m = *v->principal;
    Td &d = *v->datos;
    m.pCargarBaseDeDatos();
    // The columns of the first table are in before the moves start.
    QTRY_VERIFY_WITH_TIMEOUT(!hijo<QTimer>(m, "TimerShowFields")->isActive() && d.campos.isActive(), 10000);
    // A load is the set going from closed to open.
    int cargas = 0;
    // A load is counted only when `campos` goes from closed to open. A change that leaves it open,
    // or closes it, does not count.
    bool abierta = d.campos.isActive();
    QString ultima;
    // The handle is kept so the lambda, which captures these locals by reference, is disconnected
    // before they go out of scope.
    auto contar = connect(&d.dscampos, &db::DataSource::dataSetChanged, this, [&] {
        if (d.campos.isActive() && !abierta) {
            ++cargas;
            ultima = d.campos.sql();
        }
        abierta = d.campos.isActive();
    });
    // Ten quick moves: down three, up three, down three, up one; the last is t_tres.
    hijo<grid::tDBGrid7>(m, "gTablas")->setFocus();
    // Starting at t_cuatro (index 0): three downs reach t_uno (3), three ups return to 0, three
    // downs reach 3 again, and one up ends on t_tres (2).
    const Qt::Key teclas[] = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up,
                              Qt::Key_Up,   Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up};
    for (Qt::Key tecla : teclas) {
        QTest::keyClick(hijo<grid::tDBGrid7>(m, "gTablas"), tecla);
        // 30 ms between keys keeps each move well inside the half-second wait, so the timer keeps
        // restarting.
        QTest::qWait(30);
    }
    QCOMPARE(Tfmain::fValorActual(d.tablas, QStringLiteral("TABLE_NAME")), QStringLiteral("t_tres"));
    // Nothing loads while the half-second wait after the last move is still pending.
    QVERIFY(hijo<QTimer>(m, "TimerShowFields")->isActive());
    QCOMPARE(cargas, 0);
    QTRY_COMPARE_WITH_TIMEOUT(cargas, 1, 10000);
    // And nothing is left pending that could load a second time.
    QVERIFY(!hijo<QTimer>(m, "TimerShowFields")->isActive());
    QCOMPARE(cargas, 1);
    // The one load was for the final row, not for any row passed on the way.
    QCOMPARE(ultima, QStringLiteral("SHOW fields from t_tres"));
    QCOMPARE(Ventana::valores(d.campos, QStringLiteral("Field")), QStringList({"b", "c", "d"}));
    disconnect(contar);
}

// After a reload the tables, functions and events filter bars are empty; the procedures
// bar keeps its text but its set is no longer filtered; the triggers keep their filter.
void TstListas::filtrosAlRecargar()
{
    // Filters every list with text that matches some rows, reloads the database, then checks each
    // filter bar and filtered flag against the table.
    Tfmain &m = *v->principal;
    Td &d = *v->datos;
    struct Filtro {
        grid::tDBGrid7 *grilla;
        QString texto;
        bool barraVacia;
        bool filtrado;
    };
    // Per list: the text typed, whether the bar must be empty after the reload, and whether the
    // set must still be filtered.
    const Filtro filtros[] = {
        {hijo<grid::tDBGrid7>(m, "gTablas"), "uno", true, false}, {hijo<grid::tDBGrid7>(m, "gProcs"), "uno", false, false}, {hijo<grid::tDBGrid7>(m, "gFunc"), "uno", true, false},
        {hijo<grid::tDBGrid7>(m, "gTrig"), "tg", false, true},    {hijo<grid::tDBGrid7>(m, "gEventos"), "ev", true, false},
    };
    for (const Filtro &f : filtros) {
        hijo<QTabWidget>(m, "pcData")->setCurrentWidget(f.grilla == hijo<grid::tDBGrid7>(m, "gTablas") ? hijo<QWidget>(m, "tsTablas") : f.grilla->parentWidget());
        // Waits until the grid's filter boxes exist before using the first one.
        QTRY_VERIFY(f.grilla->filtrosConstruidos());
        grid::TMyEdit *caja = f.grilla->filtro(0);
        QVERIFY2(caja, qPrintable(f.grilla->objectName()));
        caja->setText(f.texto);
        f.grilla->pFiltrar();
        // The filter has to be in force before the reload, or the checks after it prove nothing.
        QVERIFY2(f.grilla->DataSet()->filtered(), qPrintable(f.grilla->objectName()));
    }
    m.pCargarBaseDeDatos();
    for (const Filtro &f : filtros) {
        const QString nombre = f.grilla->objectName();
        QVERIFY2(f.grilla->filtro(0)->text().isEmpty() == f.barraVacia, qPrintable(nombre));
        QVERIFY2(f.grilla->DataSet()->filtered() == f.filtrado, qPrintable(nombre));
    }
    // The full counts, 4 tables and 2 procedures, show the reload dropped the "uno" filter even
    // where the procedures bar still shows it.
    QCOMPARE(Ventana::valores(d.tablas, QStringLiteral("TABLE_NAME")).size(), 4);
    QCOMPARE(Ventana::valores(d.proc, QStringLiteral("ROUTINE_NAME")).size(), 2);
    // Clears what the reload kept, the procedures text and the triggers filter, so the next slot
    // sees full lists.
    for (grid::tDBGrid7 *g : {hijo<grid::tDBGrid7>(m, "gProcs"), hijo<grid::tDBGrid7>(m, "gTrig")})
        g->pQuitarFiltros();
    hijo<QTabWidget>(m, "pcData")->setCurrentWidget(hijo<QWidget>(m, "tsTablas"));
}

// Closing the database closes its child windows and clears the chosen table. It returns to the
// databases page and keeps the connection, and a double click opens the database again.
void TstListas::cerrarYReabrir()
{
    Tfmain &m = *v->principal;
    Td &d = *v->datos;
    // A Tamdi on this session counts as a child window of the main window.
    auto *hija = new Tamdi(d);
    hija->show();
    QCOMPARE(m.fVentanasHijas().size(), 1);
    d.stablasel = QStringLiteral("t_uno");

    hijo<QAction>(m, "acSalirBaseDeDatos")->trigger();
    // Closed children are deleted later, so pending deletions are run before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m.fVentanasHijas().size(), 0);
    QCOMPARE(hijo<QStackedWidget>(m, "listas")->currentWidget(), hijo<QWidget>(m, "pag1"));
    QVERIFY(!d.tablas.isActive());
    QVERIFY(d.stablasel.isEmpty());
    QCOMPARE(m.windowTitle(), QStringLiteral("Brenlo Mysql - ") + testsupport::serverParams().host);
    QVERIFY(d.cx.isConnected());

    // A double click on the database opens it again.
    QVERIFY(v->elegirBase(v->esquema.name()));
    QVERIFY(QTest::qWaitForWindowExposed(hijo<grid::tDBGrid7>(m, "GBases")));
    // The cell of the current database row in column 0. The double click goes to its center.
    const QRect fila = hijo<grid::tDBGrid7>(m, "GBases")->visualRect(hijo<grid::tDBGrid7>(m, "GBases")->model()->index(d.qdatabase.currentRow(), 0));
    QVERIFY(fila.isValid());
    QTest::mouseDClick(hijo<grid::tDBGrid7>(m, "GBases")->viewport(), Qt::LeftButton, {}, fila.center());
    QCOMPARE(hijo<QStackedWidget>(m, "listas")->currentWidget(), hijo<QWidget>(m, "pag2"));
    // The reopened database lists all four tables again.
    QCOMPARE(Ventana::valores(d.tablas, QStringLiteral("TABLE_NAME")).size(), 4);
    QVERIFY(v->errores.isEmpty());
}

QTEST_MAIN(TstListas)
#include "tst_listas.moc"
