// The main window's table commands and the table windows: "Crear tabla" opening the new
// table's window, "Estructura tabla" with Enter and a double click, a second request
// bringing the open window back, F10 on a table whose window is open, a rename and a drop
// closing the table's windows, and the ribbon's "Crear Tabla".
#include "ListasPrueba.h"

#include "db/SqlNames.h"
#include "editor/TfQuery.h"
#include "schema/Tftabla.h"
#include "schema/Tftabla2.h"

#include "Hijos.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace listasprueba;

namespace {

// Only visible table windows are counted, so a window that has been hidden rather than destroyed
// does not count.
QList<schema::Tftabla *> ventanasDeTabla(const Tfmain &m)
{
    QList<schema::Tftabla *> v;
    for (Tamdi *w : m.fVentanasHijas()) {
        if (auto *t = qobject_cast<schema::Tftabla *>(w); t && !t->isHidden())
            v << t;
    }
    return v;
}

// Same rule as above, for query windows.
int ventanasDeQuery(const Tfmain &m)
{
    int n = 0;
    for (Tamdi *w : m.fVentanasHijas())
        n += qobject_cast<editor::TfQuery *>(w) && !w->isHidden() ? 1 : 0;
    return n;
}

} // namespace

// All tests share one Ventana. init empties the list of seen dialogs and the errors, and closes
// every child window, so each test starts from no open windows.
class TstTablaVentanas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void crearTablaAbreSuVentana_data();
    void crearTablaAbreSuVentana();
    void abrirDesdeLaLista_data();
    void abrirDesdeLaLista();
    void f10TraeLaVentana();
    void renombrarCierraLaVentana_data();
    void renombrarCierraLaVentana();
    void eliminarCierraLaVentana();
    void crearTablaDeLaCinta();

private:
    void cerrarTodas();
    void abrirConEstructura(const QString &tabla);

    std::unique_ptr<Ventana> v;
    // Filled by responder with the dialogs it answered; created anew for each test in init.
    std::shared_ptr<QStringList> vistos;
};

void TstTablaVentanas::initTestCase()
{
    v = std::make_unique<Ventana>(QStringLiteral("brenlo_tst_tablaventanas"));
    // t_uno has two columns and t_dos has one; later checks rely on these counts.
    DB_CHECK({
        v->esquema.exec(QStringLiteral("CREATE TABLE t_uno (id INT PRIMARY KEY, nombre VARCHAR(20))"));
        v->esquema.exec(QStringLiteral("CREATE TABLE t_dos (id INT)"));
    });
    QVERIFY(v->ingresar());
    QVERIFY(v->elegirBase(v->esquema.name()));
    v->principal->pAbrirBaseDeDatos();
    // The structure command is enabled once a database with tables is open.
    QVERIFY(hijo<QAction>(*v->principal, "estructura_tabla")->isEnabled());
}

void TstTablaVentanas::init()
{
    vistos = std::make_shared<QStringList>();
    v->errores.clear();
    cerrarTodas();
}

void TstTablaVentanas::cerrarTodas()
{
    for (Tamdi *w : v->principal->fVentanasHijas())
        w->close();
    // Lets the close events take effect before the next test counts windows.
    QCoreApplication::processEvents();
}

void TstTablaVentanas::abrirConEstructura(const QString &tabla)
{
    QVERIFY(v->elegirTabla(tabla));
    hijo<QAction>(*v->principal, "estructura_tabla")->trigger();
}

void TstTablaVentanas::crearTablaAbreSuVentana_data()
{
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("tabla");
    // An inner blank stays part of the name, while surrounding blanks are trimmed: "  con bordes "
    // becomes "con bordes".
    QTest::newRow("blank kept") << "mi tabla" << "mi tabla";
    QTest::newRow("edges trimmed") << "  con bordes " << "con bordes";
    QTest::newRow("plain name") << "sin_blancos" << "sin_blancos";
}

// "Creacióndetabla": the table under the name typed (trimmed), with its one column, and its
// window.
void TstTablaVentanas::crearTablaAbreSuVentana()
{
    QFETCH(QString, escrito);
    QFETCH(QString, tabla);
    responder(vistos, {escribir(escrito)});
    hijo<QAction>(*v->principal, "nueva_tabla")->trigger();
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
    const QList<schema::Tftabla *> abiertas = ventanasDeTabla(*v->principal);
    QCOMPARE(abiertas.size(), 1);
    schema::Tftabla *w = abiertas.constFirst();
    QCOMPARE(w->windowTitle(), QStringLiteral("Tabla: ") + tabla);
    // The structure query fills asynchronously, so this waits up to 5 s. A new table has the
    // single column campo1, varchar(10).
    QTRY_COMPARE_WITH_TIMEOUT(Ventana::valores(w->qestruc, QStringLiteral("COLUMN_NAME")), QStringList{"campo1"},
                              5000);
    QCOMPARE(Ventana::valores(w->qestruc, QStringLiteral("COLUMN_TYPE")), QStringList{"varchar(10)"});
    // Seen from another session under exactly that name.
    db::Query q(&v->esquema.connection());
    // Excluding the two fixed tables leaves only the new one, whose name must match exactly.
    q.setSql(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                            "AND TABLE_NAME NOT IN ('t_uno', 't_dos')"));
    DB_CHECK(q.open());
    QCOMPARE(Ventana::valores(q, QStringLiteral("TABLE_NAME")), QStringList{tabla});
    // fNombreSQL is used to write the name in the SQL, since the name may contain a blank.
    DB_CHECK(v->esquema.exec(QStringLiteral("DROP TABLE ") + db::fNombreSQL(tabla)));
}

void TstTablaVentanas::abrirDesdeLaLista_data()
{
    // 0 is the menu command, 1 the Enter key on the grid and 2 a double click on the row.
    QTest::addColumn<int>("gesto");
    QTest::newRow("Estructura tabla") << 0;
    QTest::newRow("Enter") << 1;
    QTest::newRow("double click") << 2;
}

// Each way opens the current table's window; a second time brings the same one back.
void TstTablaVentanas::abrirDesdeLaLista()
{
    QFETCH(int, gesto);
    Tfmain &m = *v->principal;
    QVERIFY(v->elegirTabla(QStringLiteral("t_uno")));
    // Key and mouse events need the grid to be shown on screen.
    QVERIFY(QTest::qWaitForWindowExposed(hijo<grid::tDBGrid7>(m, "gTablas")));
    const auto abrir = [&] {
        if (gesto == 0) {
            hijo<QAction>(m, "estructura_tabla")->trigger();
        } else if (gesto == 1) {
            QTest::keyClick(hijo<grid::tDBGrid7>(m, "gTablas"), Qt::Key_Return);
        } else {
            // Finds the grid column of TABLE_NAME; the double click below lands at the centre of
            // that cell in the current row.
            const int columna = int(hijo<grid::tDBGrid7>(m, "gTablas")->dataSetModel()->columnNames().indexOf(QStringLiteral("TABLE_NAME")));
            const QRect fila = hijo<grid::tDBGrid7>(m, "gTablas")->visualRect(hijo<grid::tDBGrid7>(m, "gTablas")->model()->index(v->datos->tablas.currentRow(), columna));
            QTest::mouseDClick(hijo<grid::tDBGrid7>(m, "gTablas")->viewport(), Qt::LeftButton, {}, fila.center());
        }
    };
    abrir();
    QCOMPARE(ventanasDeTabla(m).size(), 1);
    schema::Tftabla *w = ventanasDeTabla(m).constFirst();
    QCOMPARE(w->windowTitle(), QStringLiteral("Tabla: t_uno"));
    QVERIFY(w->releerAlMostrar());
    // t_uno has two columns, and the label must show the same count.
    QTRY_COMPARE_WITH_TIMEOUT(w->qestruc.recordCount(), 2, 5000);
    QCOMPARE(hijo<QLabel>(*w, "stColumnas")->text(), QStringLiteral("Columnas: 2"));

    // Opening t_dos makes it the active window, so the second request for t_uno has something to
    // bring forward.
    abrirConEstructura(QStringLiteral("t_dos"));
    QCOMPARE(ventanasDeTabla(m).size(), 2);
    QVERIFY(v->elegirTabla(QStringLiteral("t_uno")));
    abrir();
    // Still two windows: the second request opened none, and t_uno's existing window w became
    // active again.
    QCOMPARE(ventanasDeTabla(m).size(), 2);
    QCOMPARE(hijo<QMdiArea>(m, "mdiArea")->activeSubWindow(), w->subVentana());
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
}

// F10 on a table whose window is open brings that window to the front and opens no query.
void TstTablaVentanas::f10TraeLaVentana()
{
    Tfmain &m = *v->principal;
    abrirConEstructura(QStringLiteral("t_uno"));
    abrirConEstructura(QStringLiteral("t_dos"));
    const QList<schema::Tftabla *> abiertas = ventanasDeTabla(m);
    QCOMPARE(abiertas.size(), 2);
    // The most recently opened window, t_dos, is the active one.
    QCOMPARE(hijo<QMdiArea>(m, "mdiArea")->activeSubWindow(), abiertas.at(1)->subVentana());
    // The number of query windows is taken before F10 (acQueryTabla), so that no new query window
    // can be detected afterwards.
    const int queries = ventanasDeQuery(m);
    QVERIFY(v->elegirTabla(QStringLiteral("t_uno")));
    hijo<QAction>(m, "acQueryTabla")->trigger();
    QCOMPARE(ventanasDeQuery(m), queries);
    QCOMPARE(hijo<QMdiArea>(m, "mdiArea")->activeSubWindow(), abiertas.at(0)->subVentana());
    QCOMPARE(ventanasDeTabla(m).size(), 2);
}

void TstTablaVentanas::renombrarCierraLaVentana_data()
{
    QTest::addColumn<QString>("nuevo");
    QTest::addColumn<bool>("cerrada");
    // A new name closes the table's window. Typing the same name sends nothing, so the window
    // stays open and the table keeps its name.
    QTest::newRow("mi tabla to mi_tabla") << "mi_tabla" << true;
    QTest::newRow("same name: nothing sent") << "mi tabla" << false;
}

void TstTablaVentanas::renombrarCierraLaVentana()
{
    QFETCH(QString, nuevo);
    QFETCH(bool, cerrada);
    Tfmain &m = *v->principal;
    // Both names are dropped before and after, so each row starts from the same state whatever the
    // previous row left.
    v->esquema.exec(QStringLiteral("DROP TABLE IF EXISTS `mi tabla`, mi_tabla"));
    v->esquema.exec(QStringLiteral("CREATE TABLE `mi tabla` (id INT)"));
    // Refreshing the list makes the table created outside the program selectable.
    hijo<QAction>(m, "actualizar_tablas")->trigger();
    abrirConEstructura(QStringLiteral("mi tabla"));
    QCOMPARE(ventanasDeTabla(m).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(ventanasDeTabla(m).constFirst()->qestruc.recordCount(), 1, 5000);
    QVERIFY(v->elegirTabla(QStringLiteral("mi tabla")));

    responder(vistos, {escribir(nuevo)});
    hijo<QAction>(m, "renombrar_tabla")->trigger();
    // Exactly one dialog is shown, the name prompt; no confirmation follows.
    QCOMPARE(vistos->size(), 1);
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
    QCOMPARE(ventanasDeTabla(m).size(), cerrada ? 0 : 1);
    QCOMPARE(v->existeTabla(QStringLiteral("mi tabla")), !cerrada);
    QCOMPARE(v->existeTabla(QStringLiteral("mi_tabla")), cerrada);
    v->esquema.exec(QStringLiteral("DROP TABLE IF EXISTS `mi tabla`, mi_tabla"));
}

void TstTablaVentanas::eliminarCierraLaVentana()
{
    Tfmain &m = *v->principal;
    // order is a reserved word in SQL, so every statement the program sends for this table must
    // quote its name.
    v->esquema.exec(QStringLiteral("CREATE TABLE `order` (id INT)"));
    hijo<QAction>(m, "actualizar_tablas")->trigger();
    abrirConEstructura(QStringLiteral("order"));
    QCOMPARE(ventanasDeTabla(m).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(ventanasDeTabla(m).constFirst()->qestruc.recordCount(), 1, 5000);
    QVERIFY(v->elegirTabla(QStringLiteral("order")));
    // Two dialogs are answered in the order shown: Ok, then Yes.
    responder(vistos, {pulsar(QMessageBox::Ok), pulsar(QMessageBox::Yes)});
    hijo<QAction>(m, "eliminar_tabla")->trigger();
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
    QVERIFY(!v->existeTabla(QStringLiteral("order")));
    QCOMPARE(ventanasDeTabla(m).size(), 0);
}

void TstTablaVentanas::crearTablaDeLaCinta()
{
    Tfmain &m = *v->principal;
    QVERIFY(hijo<QAction>(m, "CrearTabla")->isEnabled());
    // Triggered twice, yet the loop below must find only one Tftabla2 window, so a second request
    // opens no new one.
    hijo<QAction>(m, "CrearTabla")->trigger();
    hijo<QAction>(m, "CrearTabla")->trigger();
    int n = 0;
    for (Tamdi *w : m.fVentanasHijas()) {
        if (qobject_cast<schema::Tftabla2 *>(w)) {
            ++n;
            QCOMPARE(w->windowTitle(), QStringLiteral("Crear modificar tabla"));
        }
    }
    QCOMPARE(n, 1);
}

QTEST_MAIN(TstTablaVentanas)
#include "tst_tablaventanas.moc"
