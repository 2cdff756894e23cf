// The procedure and trigger list windows against the test server: the selection in grid
// order, drops, exports and DEFINER changes.
#include "routines/TFSTLista.h"
#include "routines/TFTGLista.h"

#include "editor/LogPanel.h"
#include "grid/tDBGrid7.h"

#include "../dialogs/ModalDriver.h"
#include "../editor/EditorWindowFixture.h"
#include "Hijos.h"

#include <QAbstractButton>
#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>

#include <Qsci/qsciscintilla.h>

using namespace routines;

// Each test gets a fresh procedure list window from the fixture, and init rebuilds the schema
// objects, so drops and DEFINER changes made by one test never reach the next.
class TstListas : public QObject, private EditorWindowFixture<TFSTLista> {
    Q_OBJECT
public:
    TstListas() : EditorWindowFixture(QStringLiteral("brenlo_tst_listasrutinas")) {}

private slots:
    void initTestCase();
    void init();
    void definerCitado_data();
    void definerCitado();
    void exportarSinSeleccion();
    void seleccionEnOrdenDeGrilla();
    void rutinaDesaparecida();
    void definerSinArrobaNoTocaNada();
    void cambiarDefiner();
    void eliminarTriggers();
    void eliminarRechazado();
    void exportarTriggerConDefiner();
    void barraSinPintarAlInstante();
    void seleccionSobreviveExportarYDefiner();
    void sinSeleccionNoHaceNada_data();
    void sinSeleccionNoHaceNada();

private:
    int fila(TaListaRutinas &w, const QString &nombre);
    void seleccionar(TaListaRutinas &w, const QList<int> &filas);
    static QStringList seleccionados(TaListaRutinas &w);
    QString definerDe(const QString &rutina);
};

// Runs once before all tests. The session opened here is the one the windows use, and
// eliminarRechazado swaps its user and then restores it.
void TstListas::initTestCase()
{
    abrirSesion();
}

// Runs before every test. It builds three procedures, one with a blank in its name so quoting is
// exercised, and two triggers on t, one named `t 2`. Dropping table t also drops its triggers, so
// no DROP TRIGGER is needed before they are created again.
void TstListas::init()
{
    DB_CHECK({
        for (const char *s : {"DROP TABLE IF EXISTS t", "DROP PROCEDURE IF EXISTS p_a", "DROP PROCEDURE IF EXISTS `p b`",
                              "DROP PROCEDURE IF EXISTS p_c", "CREATE TABLE t (x INT)",
                              "CREATE PROCEDURE p_a() SELECT 'a'", "CREATE PROCEDURE `p b`() SELECT 'b'",
                              "CREATE PROCEDURE p_c() SELECT 'c'",
                              "CREATE TRIGGER t1 BEFORE INSERT ON t FOR EACH ROW SET NEW.x = 1",
                              "CREATE TRIGGER `t 2` BEFORE UPDATE ON t FOR EACH ROW SET NEW.x = 2"})
            m_esquema.exec(QString::fromUtf8(s));
    });
}

// Walks the query's 1-based records and returns the 0-based grid row whose name column matches, or
// -1. It leaves the current record moved, so callers that need a current row set it again. If "p
// b" is the second record, this returns 1, and setRecNo(1 + 1) makes it current.
int TstListas::fila(TaListaRutinas &w, const QString &nombre)
{
    for (int i = 1; i <= w.q.recordCount(); ++i) {
        w.q.setRecNo(i);
        if (w.q.fieldByName(w.columnaNombre()).asString() == nombre)
            return i - 1;
    }
    return -1;
}

// Clears the selection and then selects whole rows in the order given. The selection model's order
// therefore follows the list, which lets seleccionEnOrdenDeGrilla pick rows in reverse.
void TstListas::seleccionar(TaListaRutinas &w, const QList<int> &filas)
{
    QItemSelectionModel *s = hijo<grid::tDBGrid7>(w, "g1")->selectionModel();
    s->clearSelection();
    for (const int f : filas)
        s->select(hijo<grid::tDBGrid7>(w, "g1")->model()->index(f, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Per these rows, fDefinerCitado splits at '@', backquotes each part and doubles any backquote
// inside it. It keeps only the first two parts and gives an empty string when there is no '@'.
void TstListas::definerCitado_data()
{
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("citado");
    QTest::newRow("root@%") << "root@%" << "`root`@`%`";
    QTest::newRow("blanks kept") << "mi usuario@localhost" << "`mi usuario`@`localhost`";
    QTest::newRow("backquote doubled") << "a`b@h" << "`a``b`@`h`";
    QTest::newRow("parts after the second ignored") << "a@b@c" << "`a`@`b`";
    QTest::newRow("no @") << "root" << "";
}

void TstListas::definerCitado()
{
    QFETCH(QString, escrito);
    QFETCH(QString, citado);
    QCOMPARE(TaListaRutinas::fDefinerCitado(escrito), citado);
}

// With nothing selected, the script covers only the current row. It has two entries: the DELIMITER
// line and one DROP plus CREATE block that ends in ";\n//\n\r".
void TstListas::exportarSinSeleccion()
{
    auto w = nuevaVentana();
    QCOMPARE(w->windowTitle(), QStringLiteral("LISTA DE PROCEDIMIENTOS ALMACENADOS"));
    QTRY_VERIFY(w->q.isActive());
    // fila is 0-based and setRecNo is 1-based, hence the +1.
    w->q.setRecNo(fila(*w, QStringLiteral("p b")) + 1);
    const QStringList script = w->fGenerarScript();
    QCOMPARE(script.size(), 2);
    QCOMPARE(script.first(), QStringLiteral("DELIMITER //"));
    QVERIFY2(script.at(1).startsWith(QStringLiteral("DROP PROCEDURE IF EXISTS `p b`;\nCREATE ")), qPrintable(script.at(1)));
    QVERIFY(script.at(1).endsWith(QStringLiteral(";\n//\n\r")));
}

void TstListas::seleccionEnOrdenDeGrilla()
{
    auto w = nuevaVentana();
    QTRY_VERIFY(w->q.isActive());
    const int a = fila(*w, QStringLiteral("p_a"));
    const int c = fila(*w, QStringLiteral("p_c"));
    // Picked last to first: the script still follows the grid's order.
    seleccionar(*w, {c, a});
    const QStringList script = w->fGenerarScript();
    // Three entries: the DELIMITER line plus one per selected routine, taken in grid order and not
    // selection order.
    QCOMPARE(script.size(), 3);
    QVERIFY(script.at(1).contains(QStringLiteral("p_a")));
    QVERIFY(script.at(2).contains(QStringLiteral("p_c")));
    // The progress bar advances one step per routine, so it ends at 2 for two selected rows.
    QCOMPARE(w->findChild<QProgressBar *>(QStringLiteral("ProgressBarDatos"))->value(), 2);
}

// A name the server no longer has gives an empty script and logs "ERROR: " followed by the name.
void TstListas::rutinaDesaparecida()
{
    auto w = nuevaVentana();
    QCOMPARE(w->fScriptDeRutina(QStringLiteral("no_existe")), QString());
    QVERIFY(w->logPanel()->text().contains(QStringLiteral("ERROR: no_existe")));
}

// A DEFINER with no '@' is refused before anything runs. The call returns false, logs an error,
// and the procedure still exists, so it was not dropped first.
void TstListas::definerSinArrobaNoTocaNada()
{
    auto w = nuevaVentana();
    QVERIFY(!w->fCambiarDefiner(QStringLiteral("root"), QString(), QStringLiteral("p b")));
    QVERIFY(w->logPanel()->text().contains(QStringLiteral("ERROR: ")));
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                                  "AND ROUTINE_NAME = 'p b'")),
             QStringLiteral("1"));
}

// The clause alone changes: a body that needs its backquotes keeps them.
void TstListas::cambiarDefiner()
{
    // The body holds backquotes both in a string literal and in a quoted alias. A rewrite that
    // touched anything but the DEFINER clause would alter it.
    DB_CHECK(m_esquema.exec("CREATE PROCEDURE p_q() SELECT '`x`' AS `a b`"));
    auto w = nuevaVentana();
    QVERIFY(w->fCambiarDefiner(QStringLiteral("otro@%"), QString(), QStringLiteral("p_q")));
    QCOMPARE(valor(QStringLiteral("SELECT DEFINER FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                                  "AND ROUTINE_NAME = 'p_q'")),
             QStringLiteral("otro@%"));
    // The stored body must come back exactly as it was created.
    QCOMPARE(valor(QStringLiteral("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                  "DATABASE() AND ROUTINE_NAME = 'p_q'")),
             QStringLiteral("SELECT '`x`' AS `a b`"));
    const QString create = TaListaRutinas::fConDefiner(QStringLiteral("CREATE DEFINER=`a`@`%` PROCEDURE `p`() SELECT 1"),
                                                       QStringLiteral("`root`@`%`"));
    // The old clause is replaced in place, and a newline follows the new clause.
    QCOMPARE(create, QStringLiteral("CREATE DEFINER=`root`@`%`\n PROCEDURE `p`() SELECT 1"));
}

// The trigger window is built on the stack. pRecorrerSeleccion makes each selected row current in
// turn before it calls the lambda, so fieldByName reads that row's trigger name.
void TstListas::eliminarTriggers()
{
    TFTGLista w(m_td);
    w.resize(900, 700);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("LISTA DE TRIGGERS"));
    QTRY_VERIFY(w.q.isActive());
    QCOMPARE(w.q.recordCount(), 2);
    seleccionar(w, {0, 1});
    QStringList eliminados;
    w.pRecorrerSeleccion([&] { QVERIFY(w.fEliminarObjeto(w.q.fieldByName(QStringLiteral("Trigger")).asString())); });
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()")),
             QStringLiteral("0"));
    // Marks the window as saved before it is destroyed at the end of scope.
    w.pMarcarComoGuardado();
}

// A DROP the server refuses (the session may not alter routines) leaves the procedure in
// place, and no change of it reaches the catalogue.
void TstListas::eliminarRechazado()
{
    const QString usuario = QStringLiteral("brenlo_limitado");
    const QString clave = QStringLiteral("Clave_limitada_1");
    // The limited account can read and execute in the schema but cannot alter routines, so its
    // DROP fails on the server.
    DB_CHECK({
        m_esquema.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(usuario));
        m_esquema.exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%2'").arg(usuario, clave));
        m_esquema.exec(QStringLiteral("GRANT SELECT, EXECUTE ON `%1`.* TO '%2'@'%'").arg(m_esquema.name(), usuario));
    });
    const testsupport::ServerParams p = testsupport::serverParams();
    // The guard reconnects as the original user and drops the limited account even when a QVERIFY
    // below returns early. Without it, later tests would run as the limited user.
    const auto volver = qScopeGuard([&] {
        m_td.cx.disconnect();
        m_td.cx.setUserName(p.user);
        m_td.cx.setPassword(p.password);
        DB_CHECK(m_td.sesion.open());
        DB_CHECK(m_esquema.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(usuario)));
    });
    // The session is reopened under the limited account before the window is created, so the
    // window's queries use it.
    m_td.cx.disconnect();
    m_td.cx.setUserName(usuario);
    m_td.cx.setPassword(clave);
    DB_CHECK(m_td.sesion.open());

    auto w = nuevaVentana();
    QTRY_VERIFY(w->q.isActive());
    const int p_a = fila(*w, QStringLiteral("p_a"));
    QVERIFY(p_a >= 0);
    seleccionar(*w, {p_a});
    // Counts catalogue change notifications, which a failed drop must not send.
    QSignalSpy cambios(&m_td.catalogo, &CatalogoObjetos::cambiado);
    // Answers the confirmation box with Ok so that the drop is attempted. The handler fails the
    // test if the modal window is not a QMessageBox.
    modaldriver::whenModal([](QWidget *box) {
        auto *mensaje = qobject_cast<QMessageBox *>(box);
        QVERIFY(mensaje);
        mensaje->button(QMessageBox::Ok)->click();
    });
    w->pEliminar();
    QVERIFY2(w->logPanel()->text().contains(QStringLiteral("ERROR")), qPrintable(w->logPanel()->text()));
    QCOMPARE(cambios.count(), 0);
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                                  "AND ROUTINE_NAME = 'p_a'")),
             QStringLiteral("1"));
    w->pMarcarComoGuardado();
}

// The trigger list's export names each trigger's definer, so a replay by another account
// keeps it.
void TstListas::exportarTriggerConDefiner()
{
    // Gives t1 an explicit DEFINER that differs from the session user, so the export must read it
    // from the server rather than assume the current account.
    DB_CHECK(m_esquema.exec("CREATE OR REPLACE DEFINER=`brenlo_alguien`@`%` TRIGGER t1 BEFORE INSERT ON t FOR EACH ROW "
                            "SET NEW.x = 1"));
    TFTGLista w(m_td);
    w.resize(900, 700);
    w.show();
    QTRY_VERIFY(w.q.isActive());
    const int t1 = fila(w, QStringLiteral("t1"));
    QVERIFY(t1 >= 0);
    seleccionar(w, {t1});
    // The entries are joined with CRLF, so the header line must end exactly after "TRIGGER t1".
    const QString script = w.fGenerarScript().join(QStringLiteral("\r\n"));
    QVERIFY2(script.contains(QStringLiteral("CREATE DEFINER=`brenlo_alguien`@`%` TRIGGER t1\r\n")), qPrintable(script));
    w.pMarcarComoGuardado();
}

// The progress bar's last value is painted by the event loop, not at once inside the export:
// a synchronous paint there takes the whole window along.
void TstListas::barraSinPintarAlInstante()
{
    TFTGLista w(m_td);
    w.resize(900, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.q.isActive());
    seleccionar(w, {0, 1});
    // Lets the paints caused by the selection finish, so the counters below see only what the
    // export does.
    QTest::qWait(50);   // whatever the selection made the window paint, painted now
    // An event filter that counts Paint events and always returns false, so nothing is blocked.
    struct Pintadas : QObject {
        int n = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            n += e->type() == QEvent::Paint;
            return false;
        }
    } barra, grilla;
    hijo<QProgressBar>(w, "ProgressBarDatos")->installEventFilter(&barra);
    // The grid's cells are painted on its viewport, not on the grid widget itself.
    hijo<grid::tDBGrid7>(w, "g1")->viewport()->installEventFilter(&grilla);
    const QStringList script = w.fGenerarScript();
    QCOMPARE(script.size(), 5);   // DELIMITER, a blank line, the two triggers, the closing "//"
    // No paint may happen while fGenerarScript runs, neither on the bar nor on the grid.
    QCOMPARE(barra.n, 0);
    QCOMPARE(grilla.n, 0);
    // The value is already set when the export returns. Only the painting is deferred.
    QCOMPARE(hijo<QProgressBar>(w, "ProgressBarDatos")->value(), 2);
    // The deferred paint arrives once the event loop runs.
    QTRY_VERIFY(barra.n > 0);
    w.pMarcarComoGuardado();
}

// Reads the selected rows' names straight from the cells instead of through setRecNo, so the
// current record is left where the test put it.
QStringList TstListas::seleccionados(TaListaRutinas &w)
{
    QStringList nombres;
    const db::Field *campo = w.q.findField(w.columnaNombre());
    for (const int fila : w.fFilasSeleccionadas())
        nombres << campo->textOf(w.q.cellAt(fila, campo->index()));
    return nombres;
}

// Returns the DEFINER exactly as the catalogue lists it, user@host unquoted.
QString TstListas::definerDe(const QString &rutina)
{
    return valor(QStringLiteral("SELECT DEFINER FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                                "AND ROUTINE_NAME = '%1'")
                     .arg(rutina));
}

// Two rows picked: "EXPORTAR SQL" shows both and keeps them selected, so "CAMBIAR Definer"
// after it changes both, and the list reloaded still has them selected.
void TstListas::seleccionSobreviveExportarYDefiner()
{
    auto w = nuevaVentana();
    QTRY_VERIFY(w->q.isActive());
    const QString antes = definerDe(QStringLiteral("p b"));
    // Rows are picked p_c first, and the current row is then set to "p b", which is not selected.
    seleccionar(*w, {fila(*w, QStringLiteral("p_c")), fila(*w, QStringLiteral("p_a"))});
    w->q.setRecNo(fila(*w, QStringLiteral("p b")) + 1);

    QString exportado;
    // Copies the exported text out of the editor form and closes it, so trigger() returns.
    modaldriver::whenModal([&exportado](QWidget *form) {
        exportado = form->findChild<QsciScintilla *>(QStringLiteral("SynEdit"))->text();
        form->close();
    });
    hijo<QAction>(*w, "acExportar9")->trigger();
    QVERIFY(exportado.contains(QStringLiteral("PROCEDURE IF EXISTS p_a;")));
    QVERIFY(exportado.contains(QStringLiteral("PROCEDURE IF EXISTS p_c;")));
    // The export covers the selection only, not the current row.
    QVERIFY(!exportado.contains(QStringLiteral("`p b`")));
    QCOMPARE(seleccionados(*w), (QStringList{"p_a", "p_c"}));
    // The current record is still "p b" after the export.
    QCOMPARE(w->q.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("p b"));

    // Types the new DEFINER into the dialog and confirms it with Return.
    modaldriver::whenModal([](QWidget *form) {
        auto *edit = form->findChild<QLineEdit *>(QStringLiteral("edit"));
        edit->setText(QStringLiteral("otro@%"));
        modaldriver::pressKey(form, Qt::Key_Return);
    });
    hijo<QAction>(*w, "acCambiarDefiner9")->trigger();
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join(u'\n')));
    QCOMPARE(definerDe(QStringLiteral("p_a")), QStringLiteral("otro@%"));
    QCOMPARE(definerDe(QStringLiteral("p_c")), QStringLiteral("otro@%"));
    // The current but unselected routine keeps its original DEFINER.
    QCOMPARE(definerDe(QStringLiteral("p b")), antes);
    // After the reload, the same rows are selected and the same row is current.
    QCOMPARE(seleccionados(*w), (QStringList{"p_a", "p_c"}));
    QCOMPARE(w->q.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("p b"));
}

// Each row names the object name of a QAction. The window's own action is looked up by that name.
void TstListas::sinSeleccionNoHaceNada_data()
{
    QTest::addColumn<QString>("accion");
    QTest::newRow("CAMBIAR Definer") << "acCambiarDefiner9";
    QTest::newRow("ELIMINAR SELECCIONADOS") << "acEliminar9";
    QTest::newRow("EXPORTAR SQL") << "acExportar9";
    QTest::newRow("GUARDAR TODOS EN DISCO") << "acGuadarEnDisco";
}

// With a current row but nothing selected a command asks nothing, changes nothing and
// says why.
void TstListas::sinSeleccionNoHaceNada()
{
    QFETCH(QString, accion);
    auto w = nuevaVentana();
    QTRY_VERIFY(w->q.isActive());
    // The selection is cleared while a current row is still set, so a command that fell back to
    // the current row would act on p_a.
    hijo<grid::tDBGrid7>(*w, "g1")->selectionModel()->clearSelection();
    w->q.setRecNo(fila(*w, QStringLiteral("p_a")) + 1);
    m_errores.clear();
    QString visto;
    modaldriver::whenModal([&visto](QWidget *form) {
        visto = QString::fromLatin1(form->metaObject()->className());
        form->close();
    });
    w->findChild<QAction *>(accion)->trigger();
    QCOMPARE(m_errores, QStringList{QStringLiteral("No hay ningun registro seleccionado ..")});
    // Gives any modal form posted through the event loop time to open, so its absence is real.
    QTest::qWait(50);
    QCOMPARE(visto, QString());
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                                  "AND ROUTINE_NAME IN ('p_a', 'p b', 'p_c')")),
             QStringLiteral("3"));
    // p_a must not have picked up the DEFINER set in another test.
    QCOMPARE(definerDe(QStringLiteral("p_a")).contains(QStringLiteral("otro")), false);
    m_errores.clear();
}

QTEST_MAIN(TstListas)
#include "tst_listas.moc"
