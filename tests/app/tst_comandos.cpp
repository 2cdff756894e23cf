// The main window's list commands against the test server: databases and tables created,
// renamed and dropped (names that need quoting among them), the column tools' texts on a
// click and on a drag, and the drops of routines, triggers and events.
#include "ListasPrueba.h"
#include "Hijos.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDrag>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace listasprueba;

namespace {

// Presses the left button on `w` at `p` and moves past the drag distance; the drag that
// starts is ended at once.
void arrastrar(QWidget *w, const QPoint &p)
{
    // QDrag::exec runs its own event loop and blocks. This timer fires inside that loop and ends
    // the drag, so the test goes on without a drop target.
    QTimer::singleShot(50, [] { QDrag::cancel(); });
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    // The move goes five pixels past the platform's drag threshold; with a threshold of 10 that is
    // 15 pixels to the right.
    const QPoint destino = p + QPoint(QApplication::startDragDistance() + 5, 0);
    // The event is built by hand so it carries the left button as held (buttons = LeftButton),
    // which is what makes a move count as the start of a drag.
    QMouseEvent mover(QEvent::MouseMove, destino, w->mapToGlobal(destino), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &mover);
    // The release comes after the cancelled drag has returned, so the widget ends its press state.
    QTest::mouseRelease(w, Qt::LeftButton, {}, destino);
}

// Every command tested here delivers its text through the system clipboard.
QString portapapeles()
{
    return QApplication::clipboard()->text();
}

} // namespace

// One Ventana serves every test; init gives each test an empty record of shown boxes and errors.
class TstComandos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void crearYEliminarBase_data();
    void crearYEliminarBase();
    void hechoTrasUnFallo();
    void eliminarRechazadoNoAnuncia();
    void tablas_data();
    void tablas();
    void renombrarSinCambio();
    void eliminarTablaRechazada();
    void herramientasDeColumnas_data();
    void herramientasDeColumnas();
    void arrastrarDeLasListas();
    void eliminarObjetos_data();
    void eliminarObjetos();

private:
    std::unique_ptr<Ventana> v;
    // The texts of the modal boxes the current test saw, filled by responder.
    std::shared_ptr<QStringList> vistos;
};

void TstComandos::initTestCase()
{
    v = std::make_unique<Ventana>(QStringLiteral("brenlo_tst_comandos"));
    // The scratch schema holds table t_base, a trigger on it, and routines and an event. Some
    // names contain a blank or ";", so commands must quote them to act on the right object.
    DB_CHECK({
        for (const char *t : {"CREATE TABLE t_base (id INT PRIMARY KEY, nombre_largo VARCHAR(20))",
                              "CREATE PROCEDURE p_uno() SELECT 1", "CREATE PROCEDURE `p con blanco`() SELECT 2",
                              "CREATE FUNCTION f_uno() RETURNS INT RETURN 1",
                              "CREATE FUNCTION `f;dos`() RETURNS INT RETURN 2",
                              "CREATE TRIGGER tg_uno BEFORE INSERT ON t_base FOR EACH ROW SET NEW.id = NEW.id",
                              "CREATE EVENT `ev uno` ON SCHEDULE EVERY 1 DAY DISABLE DO SELECT 1"})
            v->esquema.exec(QString::fromUtf8(t));
    });
    // Databases the tests create are dropped first, so existence checks start from a known state;
    // brenlo_tst_intrusa must never exist at all.
    for (const char *b : {"brenlo_tst_nueva", "brenlo tst-nueva", "brenlo_tst_a;b", "brenlo_tst_intrusa"})
        v->esquema.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(QString::fromUtf8(b)));
    QVERIFY(v->ingresar());
    QVERIFY(v->elegirBase(v->esquema.name()));
    v->principal->pAbrirBaseDeDatos();
    // Opening a database must leave the lists stack on the pag2 page.
    QCOMPARE(hijo<QStackedWidget>(*v->principal, "listas")->currentWidget(), hijo<QWidget>(*v->principal, "pag2"));
}

void TstComandos::init()
{
    // A fresh shared list per test, so that lambdas still queued from an earlier test do not write
    // into this one's record.
    vistos = std::make_shared<QStringList>();
    v->errores.clear();
}

void TstComandos::crearYEliminarBase_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::newRow("nombre simple") << "brenlo_tst_nueva";
    QTest::newRow("nombre que pide comillas") << "brenlo tst-nueva";
    // The whole text, semicolon and second statement included, must become the name of one
    // database. The check on brenlo_tst_intrusa shows the trailing text never ran as a statement
    // of its own.
    QTest::newRow("punto y coma") << "brenlo_tst_a;create database brenlo_tst_intrusa";
}

void TstComandos::crearYEliminarBase()
{
    QFETCH(QString, nombre);
    Tfmain &m = *v->principal;

    // The answer is queued before the trigger, because the prompt is modal and blocks inside
    // trigger().
    responder(vistos, {escribir(nombre)});
    hijo<QAction>(m, "acCrearBaseDeDatos")->trigger();
    // Prompts are recorded as title, then "|", then label.
    QCOMPARE(*vistos, QStringList({"Crear base de datos|Ingrese el nombre de la base de datos"}));
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
    QVERIFY(v->existeBase(nombre));
    QVERIFY(!v->existeBase(QStringLiteral("brenlo_tst_intrusa")));
    // The databases list was reloaded and shows the new name.
    QVERIFY(Ventana::valores(v->datos->qdatabase, QStringLiteral("Database")).contains(nombre));

    // Two confirmations, then "Hecho !!!".
    QVERIFY(v->elegirBase(nombre));
    vistos->clear();
    // The answers go in the order the boxes come: Ok for the first confirmation, Yes for the
    // second, Ok for "Hecho !!!".
    responder(vistos, {pulsar(QMessageBox::Ok), pulsar(QMessageBox::Yes), pulsar(QMessageBox::Ok)});
    hijo<QAction>(m, "acEliminarBaseDeDatos")->trigger();
    QCOMPARE(*vistos,
             QStringList({"Confirme que desea eliminar la base de datos seleccionada <<" + nombre
                              + ">> ES DEFINITIVO.   CUIDADO...",
                          "VUELVA  A CONFIRMAAR por favor, que desea eliminar la base de datos seleccionada <"
                              + nombre + ">> ES DEFINITIVO.   CUIDADO...",
                          "Hecho !!!"}));
    QVERIFY(v->errores.isEmpty());
    QVERIFY(!v->existeBase(nombre));
    QVERIFY(!Ventana::valores(v->datos->qdatabase, QStringLiteral("Database")).contains(nombre));
    // The scratch database is still there, so only the chosen database was dropped.
    QVERIFY(v->existeBase(v->esquema.name()));
}

// A drop the server refuses shows its error once and no "Hecho !!!"; the list then shows
// what the server has.
void TstComandos::hechoTrasUnFallo()
{
    Tfmain &m = *v->principal;
    // The database is created, listed and selected, then dropped directly on the server, so the
    // command's own DROP has nothing left to drop.
    v->esquema.exec(QStringLiteral("CREATE DATABASE brenlo_tst_nueva"));
    hijo<QAction>(m, "acActualizarBases")->trigger();
    QVERIFY(v->elegirBase(QStringLiteral("brenlo_tst_nueva")));
    v->esquema.exec(QStringLiteral("DROP DATABASE brenlo_tst_nueva"));

    vistos->clear();
    v->errores.clear();
    responder(vistos, {pulsar(QMessageBox::Ok), pulsar(QMessageBox::Yes)});
    hijo<QAction>(m, "acEliminarBaseDeDatos")->trigger();
    // Only two boxes were seen, so "Hecho !!!" was never shown after the failure.
    QCOMPARE(vistos->size(), 2);   // the two confirmations only
    QCOMPARE(v->errores.size(), 1);
    QVERIFY2(v->errores.front().contains(QStringLiteral("brenlo_tst_nueva")), qPrintable(v->errores.front()));
    // After the failure the list was reloaded from the server, which no longer has the database.
    QVERIFY(!Ventana::valores(v->datos->qdatabase, QStringLiteral("Database")).contains("brenlo_tst_nueva"));

    // Refused confirmations change nothing.
    QVERIFY(v->elegirBase(v->esquema.name()));
    vistos->clear();
    // The second confirmation is refused, so no DROP is sent at all.
    responder(vistos, {pulsar(QMessageBox::Ok), pulsar(QMessageBox::No)});
    hijo<QAction>(m, "acEliminarBaseDeDatos")->trigger();
    QCOMPARE(vistos->size(), 2);
    QVERIFY(v->existeBase(v->esquema.name()));
}

// A drop the server refuses half way (a table of the database is the parent of another
// database's key): the error once, no "Hecho !!!", nobody told of a dropped database, and
// the list still shows it, picked.
void TstComandos::eliminarRechazadoNoAnuncia()
{
    Tfmain &m = *v->principal;
    const QString padre = QStringLiteral("brenlo_tst_padre");
    // A table in the child database keeps a foreign key on the parent's table; InnoDB is named
    // because it enforces such keys. The server therefore refuses to drop the parent.
    DB_CHECK({
        v->esquema.exec(QStringLiteral("DROP DATABASE IF EXISTS brenlo_tst_hija"));
        v->esquema.exec(QStringLiteral("DROP DATABASE IF EXISTS brenlo_tst_padre"));
        v->esquema.exec(QStringLiteral("CREATE DATABASE brenlo_tst_padre"));
        v->esquema.exec(QStringLiteral("CREATE DATABASE brenlo_tst_hija"));
        v->esquema.exec(QStringLiteral("CREATE TABLE brenlo_tst_padre.p (id INT PRIMARY KEY) ENGINE=InnoDB"));
        v->esquema.exec(QStringLiteral("CREATE TABLE brenlo_tst_hija.h (id INT, FOREIGN KEY (id) REFERENCES "
                                       "brenlo_tst_padre.p (id)) ENGINE=InnoDB"));
    });
    hijo<QAction>(m, "acActualizarBases")->trigger();
    QVERIFY(v->elegirBase(padre));
    QList<CambioObjeto> oidos;
    // Records every catalog change announced while the command runs. The connection is cut right
    // after the trigger because the lambda refers to a local list.
    const QMetaObject::Connection escucha =
        QObject::connect(&v->datos->catalogo, &CatalogoObjetos::cambiado, [&oidos](const CambioObjeto &c) { oidos << c; });

    vistos->clear();
    v->errores.clear();
    responder(vistos, {pulsar(QMessageBox::Ok), pulsar(QMessageBox::Yes)});
    hijo<QAction>(m, "acEliminarBaseDeDatos")->trigger();
    QObject::disconnect(escucha);
    QCOMPARE(vistos->size(), 2);   // the two confirmations, no "Hecho !!!"
    QCOMPARE(v->errores.size(), 1);
    QVERIFY(oidos.isEmpty());
    QVERIFY(v->existeBase(padre));
    QVERIFY(Ventana::valores(v->datos->qdatabase, QStringLiteral("Database")).contains(padre));
    // The database is not only still listed but is still the current row.
    QCOMPARE(Tfmain::fValorActual(v->datos->qdatabase, QStringLiteral("Database")), padre);

    // The child goes first; while its key points at the parent, the parent cannot be dropped.
    DB_CHECK({
        v->esquema.exec(QStringLiteral("DROP DATABASE brenlo_tst_hija"));
        v->esquema.exec(QStringLiteral("DROP DATABASE brenlo_tst_padre"));
    });
}

void TstComandos::tablas_data()
{
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("creada");
    QTest::addColumn<QString>("renombrada");
    // The typed name comes with outer blanks, and the table is expected under the trimmed name.
    // The renamed names contain a blank or a ";".
    QTest::newRow("mi tabla") << " mi tabla " << "mi tabla" << "t_renombrada";
    QTest::newRow("nombres que piden comillas") << "t-guion" << "t-guion" << "con blanco";
    QTest::newRow("punto y coma") << "pc;y" << "pc;y" << "r;drop table t_base";
}

void TstComandos::tablas()
{
    QFETCH(QString, escrito);
    QFETCH(QString, creada);
    QFETCH(QString, renombrada);
    Tfmain &m = *v->principal;
    Td &d = *v->datos;

    responder(vistos, {escribir(escrito)});
    hijo<QAction>(m, "nueva_tabla")->trigger();
    // The title is compared character for character, exactly as the command sets it.
    QCOMPARE(*vistos, QStringList({"Creacióndetabla|Ingrese el nombre de la NUEVA TABLA"}));
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
    QVERIFY(v->existeTabla(creada));
    QVERIFY(Ventana::valores(d.tablas, QStringLiteral("TABLE_NAME")).contains(creada));

    // Its columns load like any other table's.
    QVERIFY(v->elegirTabla(creada));
    // The fields list may fill a while after the table changes, so it is polled for up to 2000 ms;
    // a new table has the single column campo1.
    QTRY_COMPARE_WITH_TIMEOUT(Ventana::valores(d.campos, QStringLiteral("Field")), QStringList({"campo1"}), 2000);

    vistos->clear();
    responder(vistos, {escribir(renombrada)});
    hijo<QAction>(m, "renombrar_tabla")->trigger();
    QCOMPARE(*vistos, QStringList({"Cambiar nombre tabla|Ingrese el nombre de la tabla"}));
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
    QVERIFY(!v->existeTabla(creada));
    QVERIFY(v->existeTabla(renombrada));

    QVERIFY(v->elegirTabla(renombrada));
    vistos->clear();
    responder(vistos, {pulsar(QMessageBox::Ok), pulsar(QMessageBox::Yes)});
    hijo<QAction>(m, "eliminar_tabla")->trigger();
    QCOMPARE(*vistos, QStringList({"Confirme que desea eliminar la tabla seleccionada.  CUIDADO:  Es definitivo",
                                   "Vuelva a confirmar por favor, que va a eliminar la tabla " + renombrada.toUpper()
                                       + " Definitivamente, con todo y sus datos"}));
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
    QVERIFY(!v->existeTabla(renombrada));
    QVERIFY(!Ventana::valores(d.tablas, QStringLiteral("TABLE_NAME")).contains(renombrada));
    // t_base survives, so the "drop table" inside the new name never ran as a statement.
    QVERIFY(v->existeTabla(QStringLiteral("t_base")));
}

void TstComandos::renombrarSinCambio()
{
    QVERIFY(v->elegirTabla(QStringLiteral("t_base")));
    // The prompt is accepted with the text it already shows, so the name does not change. Exactly
    // one box, no error and the table still present show nothing was sent or nothing failed.
    responder(vistos, {[](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); }});
    hijo<QAction>(*v->principal, "renombrar_tabla")->trigger();
    QCOMPARE(vistos->size(), 1);
    QVERIFY(v->existeTabla(QStringLiteral("t_base")));
    QVERIFY(v->errores.isEmpty());
}

// A DROP TABLE the server refuses (another table's key points at it): its error once, with
// the server's number and SQLSTATE and what the command was doing; the table stays in the
// list and nobody hears of a drop.
void TstComandos::eliminarTablaRechazada()
{
    Tfmain &m = *v->principal;
    Td &d = *v->datos;
    const QString padre = QStringLiteral("t padre");
    // The parent's name has a blank, so the refused DROP also exercises quoting; the child's
    // foreign key is what makes the server refuse.
    DB_CHECK({
        v->esquema.exec(QStringLiteral("DROP TABLE IF EXISTS t_hija"));
        v->esquema.exec(QStringLiteral("DROP TABLE IF EXISTS `t padre`"));
        v->esquema.exec(QStringLiteral("CREATE TABLE `t padre` (id INT PRIMARY KEY) ENGINE=InnoDB"));
        v->esquema.exec(QStringLiteral(
            "CREATE TABLE t_hija (id INT, FOREIGN KEY (id) REFERENCES `t padre` (id)) ENGINE=InnoDB"));
    });
    hijo<QAction>(m, "actualizar_tablas")->trigger();
    QVERIFY(v->elegirTabla(padre));
    QList<CambioObjeto> oidos;
    const QMetaObject::Connection escucha =
        QObject::connect(&d.catalogo, &CatalogoObjetos::cambiado, [&oidos](const CambioObjeto &c) { oidos << c; });
    // Cleared so the single error counted below is the one this drop produced.
    v->erroresMostrados.clear();
    responder(vistos, {pulsar(QMessageBox::Ok), pulsar(QMessageBox::Yes)});
    hijo<QAction>(m, "eliminar_tabla")->trigger();
    QObject::disconnect(escucha);
    QCOMPARE(vistos->size(), 2);
    QCOMPARE(int(v->erroresMostrados.size()), 1);
    const db::DbError &e = v->erroresMostrados.front();
    QCOMPARE(e.errorNumber(), 1451u);   // a foreign key constraint fails
    QCOMPARE(e.sqlState(), QStringLiteral("23000"));
    // The command adds one context naming the table to the server's error.
    QCOMPARE(e.contexts(), QStringList{QStringLiteral("al eliminar la tabla ") + padre});
    QVERIFY(oidos.isEmpty());
    QVERIFY(v->existeTabla(padre));
    QVERIFY(Ventana::valores(d.tablas, QStringLiteral("TABLE_NAME")).contains(padre));
    // The child is dropped before the parent for the same reason as in the databases test.
    DB_CHECK({
        v->esquema.exec(QStringLiteral("DROP TABLE t_hija"));
        v->esquema.exec(QStringLiteral("DROP TABLE `t padre`"));
    });
}

void TstComandos::herramientasDeColumnas_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<bool>("arrastre");
    QTest::addColumn<QList<int>>("filas");
    QTest::addColumn<QString>("texto");

    const QList<int> ambas = {0, 1};
    // The texts use "\r\n" line ends. Parameter names are ":lv" followed by the column name with
    // underscores dropped and the first letter of each part upper-cased (nombre_largo gives
    // :lvNombrelargo). SET names are padded to the longest one.
    QTest::newRow("UPDATE") << "acSQLUpdate" << false << ambas
                            << "UPDATE t_base\r\nSET\r\n  t_base.id           = :lvId,\r\n"
                               "  t_base.nombre_largo = :lvNombrelargo\r\nWHERE    \r\n";
    QTest::newRow("UPDATE arrastrado") << "acSQLUpdate" << true << ambas
                                       << "UPDATE t_base\r\nSET\r\n  t_base.id           = :lvId,\r\n"
                                          "  t_base.nombre_largo = :lvNombrelargo\r\nWHERE    \r\n";
    // With no row selected, the INSERT lists only nombre_largo, not id.
    QTest::newRow("INSERT sin selección") << "acSQLInsert" << false << QList<int>()
                                          << "INSERT INTO t_base (\r\n  nombre_largo\r\n)\r\nVALUES (\r\n"
                                             "  :lvNombrelargo\r\n);\r\n";
    QTest::newRow("INSERT arrastrado") << "acSQLInsert" << true << ambas
                                       << "INSERT INTO t_base (\r\n  id,\r\n  nombre_largo\r\n)\r\nVALUES (\r\n"
                                          "  :lvId,\r\n  :lvNombrelargo\r\n);\r\n";
    // A click writes FROM and the table on two lines; the dragged rows below expect them on one
    // line.
    QTest::newRow("SELECT: FROM en dos líneas")
        << "acSelectSome" << false << ambas
        << "SELECT \r\n\tt_base.id,\r\n\tt_base.nombre_largo\r\n\tFROM  \r\n\tt_base\r\n";
    QTest::newRow("SELECT arrastrado: FROM en una línea")
        << "acSelectSome" << true << ambas << "SELECT \r\n\tt_base.id,\r\n\tt_base.nombre_largo\r\n\tFROM t_base\r\n";
    // With no selection, dragging "all" still lists both columns.
    QTest::newRow("todos arrastrados") << "acToolSelectAll" << true << QList<int>()
                                       << "SELECT \r\n\tt_base.id,\r\n\tt_base.nombre_largo\r\n\tFROM t_base\r\n";
}

void TstComandos::herramientasDeColumnas()
{
    QFETCH(QString, accion);
    QFETCH(bool, arrastre);
    QFETCH(QList<int>, filas);
    QFETCH(QString, texto);
    Tfmain &m = *v->principal;
    Td &d = *v->datos;

    QVERIFY(v->elegirTabla(QStringLiteral("t_base")));
    // Polled, because the fields of t_base may arrive after the selection changes.
    QTRY_COMPARE_WITH_TIMEOUT(Ventana::valores(d.campos, QStringLiteral("Field")),
                              QStringList({"id", "nombre_largo"}), 2000);
    d.campos.setRecNo(2);
    hijo<grid::tDBGrid7>(m, "gCampos")->clearSelection();
    // Whole rows are selected through the grid's own selection model; an empty list leaves nothing
    // selected.
    for (int fila : filas)
        hijo<grid::tDBGrid7>(m, "gCampos")->selectionModel()->select(hijo<grid::tDBGrid7>(m, "gCampos")->model()->index(fila, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The clipboard is seeded with "antes", so the comparison proves the command wrote the text
    // rather than finding it there.
    QApplication::clipboard()->setText(QStringLiteral("antes"));

    auto *a = m.findChild<QAction *>(accion);
    QVERIFY(a);
    if (arrastre) {
        // The tool button behind each action is found by "btn" plus the action's object name; the
        // text comes from dragging it, not from triggering it.
        auto *boton = m.findChild<QToolButton *>(QStringLiteral("btn") + accion);
        QVERIFY(boton);
        QVERIFY(QTest::qWaitForWindowExposed(boton));
        arrastrar(boton, boton->rect().center());
    } else {
        a->trigger();
    }
    QCOMPARE(portapapeles(), texto);
    QVERIFY(v->errores.isEmpty());
}

void TstComandos::arrastrarDeLasListas()
{
    Tfmain &m = *v->principal;
    Td &d = *v->datos;
    QVERIFY(v->elegirTabla(QStringLiteral("t_base")));
    // Both are emptied so the checks below prove the drag itself filled them.
    d.stablasel.clear();
    d.sobjeto.clear();
    QVERIFY(QTest::qWaitForWindowExposed(hijo<grid::tDBGrid7>(m, "gTablas")));
    const int columna = int(hijo<grid::tDBGrid7>(m, "gTablas")->dataSetModel()->columnNames().indexOf(QStringLiteral("TABLE_NAME")));
    // The cell to drag is the TABLE_NAME cell of the tables list's current row.
    const QRect fila = hijo<grid::tDBGrid7>(m, "gTablas")->visualRect(hijo<grid::tDBGrid7>(m, "gTablas")->model()->index(d.tablas.currentRow(), columna));
    arrastrar(hijo<grid::tDBGrid7>(m, "gTablas")->viewport(), fila.center());
    QCOMPARE(portapapeles(), QStringLiteral("t_base"));
    QCOMPARE(d.stablasel, QStringLiteral("t_base"));
    QCOMPARE(d.sobjeto, QStringLiteral("tabla"));

    // The procedures grid is on another tab and has to be shown before it can be dragged from.
    hijo<QTabWidget>(m, "pcData")->setCurrentWidget(hijo<QWidget>(m, "tsProcs"));
    QVERIFY(QTest::qWaitForWindowExposed(hijo<grid::tDBGrid7>(m, "gProcs")));
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    const QRect rutina = hijo<grid::tDBGrid7>(m, "gProcs")->visualRect(hijo<grid::tDBGrid7>(m, "gProcs")->model()->index(0, 0));
    arrastrar(hijo<grid::tDBGrid7>(m, "gProcs")->viewport(), rutina.center());
    // Pressing on row 0 makes it current, so the clipboard must hold that routine's name; the next
    // line rules out the seed text and an empty text.
    QCOMPARE(portapapeles(), Tfmain::fValorActual(d.proc, QStringLiteral("ROUTINE_NAME")));
    QVERIFY(!portapapeles().isEmpty() && portapapeles() != QLatin1String("antes"));
    // The tables tab is shown again for the tests that follow.
    hijo<QTabWidget>(m, "pcData")->setCurrentWidget(hijo<QWidget>(m, "tsTablas"));
}

void TstComandos::eliminarObjetos_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("pregunta");
    // Each row names the action, the field that holds the object's name, the object, and the exact
    // question the program's own box shows before that name.
    QTest::newRow("procedimiento") << "acDELST" << "ROUTINE_NAME" << "p_uno"
                                   << "Confirme que desea ELIMINAR \n<PERMANENTEMENTE> \nEL PROCEDIMIENTO: ";
    QTest::newRow("procedimiento con blanco") << "acDELST" << "ROUTINE_NAME" << "p con blanco"
                                              << "Confirme que desea ELIMINAR \n<PERMANENTEMENTE> \nEL PROCEDIMIENTO: ";
    QTest::newRow("función con punto y coma")
        << "acDELFT" << "ROUTINE_NAME" << "f;dos" << "Confirme que desea ELIMINAR\n <PERMANENTEMENTE> \n LA FUNCION ALMACENADA: ";
    QTest::newRow("trigger") << "acDELTG" << "Trigger" << "tg_uno"
                             << "Confirme que desea ELIMINAR\n <PERMANENTEMENTE> \n EL TRIGGER: ";
    QTest::newRow("evento con blanco") << "acDELEV" << "EVENT_NAME" << "ev uno"
                                       << "Confirme que desea ELIMINAR\n <PERMANENTEMENTE> \n EL EVENTO: ";
}

void TstComandos::eliminarObjetos()
{
    QFETCH(QString, accion);
    QFETCH(QString, campo);
    QFETCH(QString, nombre);
    QFETCH(QString, pregunta);
    Tfmain &m = *v->principal;
    Td &d = *v->datos;
    // The list query each drop action works on, picked by the action's object name.
    db::Query *q = accion == QLatin1String("acDELST")   ? &d.proc
        : accion == QLatin1String("acDELFT")            ? &d.func
        : accion == QLatin1String("acDELTG")            ? &d.trig
                                                        : &d.eventos;
    // Locating the object makes it the current row, which is what the action drops.
    QVERIFY(q->locate([&](const db::Query &x) { return x.fieldByName(campo).asString() == nombre; }));
    const int antes = q->recordCount();

    // Refused first: nothing happens.
    auto texto = std::make_shared<QString>();
    // Reads the question from the dtMemo text of the program's message box before the box is
    // answered.
    auto leer = [texto](QWidget *w) {
        if (auto *memo = w->findChild<QPlainTextEdit *>(QStringLiteral("dtMemo")))
            *texto = memo->toPlainText();
    };
    // The first run is refused: one box seen and the row count unchanged.
    responder(vistos, {[](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }});
    m.findChild<QAction *>(accion)->trigger();
    QCOMPARE(vistos->size(), 1);
    QCOMPARE(q->recordCount(), antes);

    responder(vistos, {[leer](QWidget *w) {
                  leer(w);
                  aceptarMensaje()(w);
              }});
    m.findChild<QAction *>(accion)->trigger();
    QCOMPARE(vistos->size(), 2);
    // The question ends with the object's name exactly as the server stores it, blanks and
    // semicolons included.
    QCOMPARE(*texto, pregunta + nombre);
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
    QCOMPARE(q->recordCount(), antes - 1);
    QVERIFY(!Ventana::valores(*q, campo).contains(nombre));
    // The drop did not also remove t_base, the table the trigger is on.
    QVERIFY(v->existeTabla(QStringLiteral("t_base")));
}

QTEST_MAIN(TstComandos)
#include "tst_comandos.moc"
