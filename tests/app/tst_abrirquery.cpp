// The main window's ways into a query window: "Query (Shift+F3)" and "Query de Tabla" (F10).
#include "ListasPrueba.h"

#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"
#include "Hijos.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTabBar>

using namespace listasprueba;

// Every slot shares the one Ventana that initTestCase builds. cleanup closes all child windows
// after each slot, so each test starts with none open.
class TstAbrirQuery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void abrirQuery_data();
    void abrirQuery();
    void ventanaDeTablaAlFrente();
    void teclasAlEditor_data();
    void teclasAlEditor();
    void pestanasConMaximizadas_data();
    void pestanasConMaximizadas();

private:
    // Only the child windows that are query windows, in the order fVentanasHijas gives them.
    QList<editor::TfQuery *> consultas() const;

    // One logged-in main window and scratch database for the whole run.
    std::unique_ptr<Ventana> v;
};

void TstAbrirQuery::initTestCase()
{
    v = std::make_unique<Ventana>(QStringLiteral("brenlo_tst_abrirquery"));
    DB_CHECK(v->esquema.exec("CREATE TABLE clientes (id INT PRIMARY KEY)"));
    // "order" is a reserved word, so any statement built from this table's name has to quote it
    // with backticks, as the F10 row expects.
    DB_CHECK(v->esquema.exec("CREATE TABLE `order` (id INT PRIMARY KEY)"));
    QVERIFY(v->ingresar());
    // Opening the scratch database loads its tables list, which elegirTabla searches in every
    // later test.
    QVERIFY(v->elegirBase(v->esquema.name()));
    v->principal->pAbrirBaseDeDatos();
}

void TstAbrirQuery::cleanup()
{
    // Editor windows are marked as saved before everything is closed, so closing them does not
    // stop on a question about their text.
    const QList<Tamdi *> ventanas = v->principal->fVentanasHijas();
    for (Tamdi *ventana : ventanas) {
        if (auto *editor = qobject_cast<editor::TaMdiEdicion *>(ventana))
            editor->pMarcarComoGuardado();
    }
    v->principal->pCerrarTodasLasVentanas();
    // Windows closed through a deferred delete are destroyed here, so consultas() and
    // fVentanasHijas() in the next test no longer see them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<editor::TfQuery *> TstAbrirQuery::consultas() const
{
    QList<editor::TfQuery *> lista;
    const QList<Tamdi *> ventanas = v->principal->fVentanasHijas();
    for (Tamdi *ventana : ventanas) {
        if (auto *q = qobject_cast<editor::TfQuery *>(ventana))
            lista << q;
    }
    return lista;
}

// Each row gives an action's object name, the table to select, and the text the new editor must
// hold. Shift+F3 opens an empty query. F10 opens a SELECT of the table limited to 1000 rows, with
// a reserved name in backticks.
void TstAbrirQuery::abrirQuery_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("texto");
    QTest::newRow("Shift+F3") << "ac2abriselect" << "clientes" << "";
    QTest::newRow("F10") << "acQueryTabla" << "clientes" << "SELECT * FROM clientes \nLIMIT 1000";
    QTest::newRow("F10, nombre reservado") << "acQueryTabla" << "order" << "SELECT * FROM `order` \nLIMIT 1000";
}

void TstAbrirQuery::abrirQuery()
{
    QFETCH(QString, accion);
    QFETCH(QString, tabla);
    QFETCH(QString, texto);
    QVERIFY(v->elegirTabla(tabla));
    auto *a = v->principal->findChild<QAction *>(accion);
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    a->trigger();
    const QList<editor::TfQuery *> abiertas = consultas();
    // Exactly one is expected only because cleanup closed the windows of the previous row.
    QCOMPARE(abiertas.size(), 1);
    // The text is compared exactly, line break and blank before it included.
    QCOMPARE(abiertas.first()->m1->text(), texto);
    QVERIFY(abiertas.first()->windowTitle().startsWith(QStringLiteral("Query ")));
    QVERIFY(v->errores.isEmpty());
}

void TstAbrirQuery::ventanaDeTablaAlFrente()
{
    // A table's own window is found by what it shows, whatever its caption.
    auto *tabla = new editor::TaMdiEdicion(*v->datos);
    // The window is tied to the table through pPonerObjeto. Its caption is set separately, so the
    // lookup can only match on the object.
    tabla->pPonerObjeto(TipoObjeto::Tabla, QStringLiteral("clientes"));
    tabla->setWindowTitle(QStringLiteral("Tabla: clientes"));
    tabla->show();
    // A second window shown after the first becomes the active one, so the final check proves F10
    // moved the table window back to the front.
    auto *otra = new editor::TaMdiEdicion(*v->datos);
    otra->setWindowTitle(QStringLiteral("Otra"));
    otra->show();
    QCoreApplication::processEvents();
    QVERIFY(v->elegirTabla(QStringLiteral("clientes")));
    v->principal->findChild<QAction *>(QStringLiteral("acQueryTabla"))->trigger();
    // No query window was opened; the existing table window answered F10 instead.
    QVERIFY(consultas().isEmpty());
    QCOMPARE(tabla->subVentana()->mdiArea()->activeSubWindow(), tabla->subVentana());
}

// With sobreMaximizada, a query window is opened and maximized first, so the new window opens over
// a maximized one.
void TstAbrirQuery::teclasAlEditor_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<bool>("sobreMaximizada");
    QTest::newRow("Shift+F3") << "ac2abriselect" << false;
    QTest::newRow("Shift+F4") << "ac2abrirscript" << false;
    QTest::newRow("F10") << "acQueryTabla" << false;
    QTest::newRow("Shift+F4 sobre una maximizada") << "ac2abrirscript" << true;
    QTest::newRow("F10 sobre una maximizada") << "acQueryTabla" << true;
}

void TstAbrirQuery::teclasAlEditor()
{
    QFETCH(QString, accion);
    QFETCH(bool, sobreMaximizada);
    if (sobreMaximizada) {
        v->principal->findChild<QAction *>(QStringLiteral("ac2abriselect"))->trigger();
        QCoreApplication::processEvents();
        v->principal->fVentanasHijas().last()->subVentana()->showMaximized();
        QCoreApplication::processEvents();
    }
    // The main window has to be active for keyboard focus to land in it; qWaitForWindowActive
    // fails the test if it never does.
    v->principal->activateWindow();
    QApplication::setActiveWindow(v->principal.get());
    QVERIFY(QTest::qWaitForWindowActive(v->principal.get()));
    QVERIFY(v->elegirTabla(QStringLiteral("clientes")));
    v->principal->findChild<QAction *>(accion)->trigger();
    // What the user types right after the window appeared goes into its text, well before
    // any timer could move the caret there.
    QCoreApplication::processEvents();
    QWidget *foco = QApplication::focusWidget();
    QVERIFY(foco);
    // The last child window is taken as the one the action just opened.
    auto *ventana = qobject_cast<editor::TaMdiEdicion *>(v->principal->fVentanasHijas().last());
    QVERIFY(ventana);
    QCOMPARE(foco, static_cast<QWidget *>(ventana->m1));
    // The keys go to whatever widget holds the focus. The text must then start with them, so the
    // caret was at the start of the editor.
    QTest::keyClicks(foco, QStringLiteral("-- 1"));
    QVERIFY2(ventana->m1->text().startsWith(QStringLiteral("-- 1")), qPrintable(ventana->m1->text()));
}

void TstAbrirQuery::pestanasConMaximizadas_data()
{
    // The same switch is made either by clicking a tab or by clicking the "Ventanas Abiertas"
    // list.
    QTest::addColumn<bool>("porLista");
    QTest::newRow("pestaña") << false;
    QTest::newRow("Ventanas Abiertas") << true;
}

// With maximized windows, a click on another window's tab or list entry shows that window
// (maximized, whole inside the work area) and keeps showing it.
void TstAbrirQuery::pestanasConMaximizadas()
{
    QFETCH(bool, porLista);
    v->principal->activateWindow();
    QApplication::setActiveWindow(v->principal.get());
    QVERIFY(QTest::qWaitForWindowActive(v->principal.get()));
    v->principal->findChild<QAction *>(QStringLiteral("ac2abriselect"))->trigger();
    QCoreApplication::processEvents();
    Tamdi *primera = v->principal->fVentanasHijas().last();
    primera->subVentana()->showMaximized();
    QCoreApplication::processEvents();
    v->principal->findChild<QAction *>(QStringLiteral("ac2abrirscript"))->trigger();
    // The short wait lets the second window finish opening before the active window is checked.
    QTest::qWait(50);
    Tamdi *segunda = v->principal->fVentanasHijas().last();
    QVERIFY(segunda != primera);
    QMdiArea *area = hijo<QMdiArea>(*v->principal, "mdiArea");
    QCOMPARE(area->activeSubWindow(), segunda->subVentana());

    if (porLista) {
        QListWidget *lista = hijo<QListWidget>(*v->principal, "ListBoxVentanas");
        // Item 0, like tab 0 below, stands for the first window opened; the check on currentIndex
        // afterwards relies on that order.
        const QRect r = lista->visualItemRect(lista->item(0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    } else {
        QTabBar *tabs = hijo<QTabBar>(*v->principal, "ttb1");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    }
    // Long enough for any timer of the window left behind to have fired.
    QTest::qWait(1500);
    QCOMPARE(area->activeSubWindow(), primera->subVentana());
    QCOMPARE(hijo<QTabBar>(*v->principal, "ttb1")->currentIndex(), 0);
    // The last window in stacking order is the one on top, so the first window must be both active
    // and topmost.
    QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), primera->subVentana());
    QVERIFY(primera->subVentana()->isMaximized());
    // Both windows are checked, so neither one was left outside the visible work area.
    QVERIFY(area->viewport()->rect().contains(primera->subVentana()->geometry()));
    QVERIFY(area->viewport()->rect().contains(segunda->subVentana()->geometry()));
}

QTEST_MAIN(TstAbrirQuery)
#include "tst_abrirquery.moc"
