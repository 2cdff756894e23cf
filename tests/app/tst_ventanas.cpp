// The main window's frame: child-window registration in the tab bar and the window list,
// renaming, single-instance opening, the window commands and the switching of commands.
#include "app/VentanasPrograma.h"
#include "app/LunaStyle.h"
#include "app/TRibbon.h"
#include "app/TRibbonGrupo.h"
#include "forms/Tadia2.h"
#include "forms/Tamdi.h"
#include "forms/Td.h"
#include "app/Tfmain.h"

#include "../dialogs/ModalDriver.h"
#include "Hijos.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <memory>

// A test child window that records the Tag of each window whose close is accepted into cerradas,
// in closing order.
class VentanaPrueba : public Tamdi {
    Q_OBJECT
public:
    // The caption defaults to "Prueba" and becomes the window title.
    explicit VentanaPrueba(Td &datos, const QString &caption = QStringLiteral("Prueba")) : Tamdi(datos)
    {
        setWindowTitle(caption);
    }
    static QList<int> &cerradas()
    {
        // A function-local static shared by every instance; cleanup clears it after each test.
        static QList<int> orden;
        return orden;
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The base class decides whether the close goes ahead; only accepted closes are recorded.
        Tamdi::closeEvent(event);
        if (event->isAccepted())
            cerradas() << Tag();
    }
};

// A subclass used to check that fAbrirVentanaUnica matches the exact class and not its
// descendants.
class VentanaDerivada : public VentanaPrueba {
    Q_OBJECT
public:
    using VentanaPrueba::VentanaPrueba;
};

// An unrelated window class, used to put some other window in front.
class OtraVentana : public Tamdi {
    Q_OBJECT
public:
    using Tamdi::Tamdi;
};

class TstVentanas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void alMostrarse();
    void ribbon();
    void identificadores();
    void registroTrasMostrarse();
    void cerradaAntesDelRegistro();
    void activarNoDuplica();
    void renombrar_data();
    void renombrar();
    void renombrarCancelado();
    void pBuscarNombreParaTab();
    void cerrarUltimaOcultaBarra();
    void cerrarPorPestana();
    void listaTeclaSuprimir_data();
    void listaTeclaSuprimir();
    void seleccionTraeAlFrente();
    void nuevaSobreMaximizada();
    void ventanaUnica();
    void ventanaUnicaDescendienteNoCuenta();
    void cerrarTodas();
    void mosaico_data();
    void mosaico();
    void habilitarPorTag_data();
    void habilitarPorTag();
    void cuatroPuntos_data();
    void cuatroPuntos();
    void cerrarBaseDeDatos();
    void tadia2_data();
    void tadia2();
    void estiloLuna();

private:
    VentanaPrueba *abrir(const QString &caption);
    QStringList activas() const;
    QStringList textosLista() const;
    QStringList textosTabs() const;

    // One main window serves every test; cleanup closes its children after each test.
    std::unique_ptr<Tfmain> principal;
    Td *datos = nullptr;   // the main window's session
};

// processEvents runs before returning because the tab and list entry are added only after the
// window is shown and events are processed.
VentanaPrueba *TstVentanas::abrir(const QString &caption)
{
    auto *v = new VentanaPrueba(*datos, caption);
    v->show();
    QCoreApplication::processEvents();
    return v;
}

// Returns the sorted object names of the enabled actions in group ac1.
QStringList TstVentanas::activas() const
{
    QStringList nombres;
    // The switched commands only: the lists' own commands are outside the tag scheme.
    const QList<QAction *> acciones = hijo<QActionGroup>(*principal, "ac1")->actions();
    for (QAction *a : acciones) {
        // Unnamed actions and acCambiarNombreVentana are skipped.
        if (a->isEnabled() && !a->objectName().isEmpty() && a != hijo<QAction>(*principal, "acCambiarNombreVentana"))
            nombres << a->objectName();
    }
    nombres.sort();
    return nombres;
}

QStringList TstVentanas::textosLista() const
{
    QStringList t;
    // Entry texts of the window list, in list order.
    for (int i = 0; i < hijo<QListWidget>(*principal, "ListBoxVentanas")->count(); ++i)
        t << hijo<QListWidget>(*principal, "ListBoxVentanas")->item(i)->text();
    return t;
}

QStringList TstVentanas::textosTabs() const
{
    QStringList t;
    // Tab texts, from left to right.
    for (int i = 0; i < hijo<QTabBar>(*principal, "ttb1")->count(); ++i)
        t << hijo<QTabBar>(*principal, "ttb1")->tabText(i);
    return t;
}

void TstVentanas::initTestCase()
{
    // Test mode points QStandardPaths at test locations, keeping the user's own settings out of
    // the run.
    QStandardPaths::setTestModeEnabled(true);
    // The window classes are registered before the main window is built.
    pRegistrarVentanasPrograma();
    principal = std::make_unique<Tfmain>();
    datos = &principal->datos();
    principal->show();
    // The tests that follow rely on the main window being exposed and active, for example tabs
    // following the active subwindow.
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    principal->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(principal.get()));
}

void TstVentanas::cleanup()
{
    // Closes every child, flushes deferred deletes so the closed windows are actually gone, and
    // then checks that none remain.
    principal->pCerrarTodasLasVentanas();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Clears the closing record for the next test.
    VentanaPrueba::cerradas().clear();
    QCOMPARE(principal->fVentanasHijas().size(), 0);
}

void TstVentanas::alMostrarse()
{
    QCOMPARE(principal->windowTitle(), QStringLiteral("Brenlo Mysql"));
    QCOMPARE(hijo<QLabel>(*principal, "lblversion")->text(), QStringLiteral("Ver. " BRENLO_VERSION));
    QVERIFY(hijo<QTabBar>(*principal, "ttb1")->isHidden());
    QVERIFY(hijo<QWidget>(*principal, "Panel1")->isHidden());
    QCOMPARE(hijo<QStackedWidget>(*principal, "listas")->currentWidget(), hijo<QWidget>(*principal, "pag1"));
    QCOMPARE(hijo<TRibbon>(*principal, "Ribbon1")->tabText(hijo<TRibbon>(*principal, "Ribbon1")->currentIndex()), QStringLiteral("Ventana"));
    // At start only connect, exit and close database are enabled. Their tags are 1, 99 and 99,
    // matching the " 1   99 " list in the later data rows.
    QCOMPARE(activas(), QStringList({"ac2conectar", "ac3salir", "acSalirBaseDeDatos"}));
}

void TstVentanas::ribbon()
{
    // page / group: the commands in order
    QStringList esperado = {
        "Inicio/Sesión: ac2conectar ac3salir acDesconectar acNuevaVentana acReconectar",
        "Inicio/Base de Datos: acSalirBaseDeDatos",
        "Inicio/Transacción: acConfirmarTransaccion acDeshacerTransaccion",
        "Base de Datos/Adicionales: Action1 ac2abrirprocedures ac2abrirtrigers",
        "Base de Datos/Ejecución: ac2abrirscript ac2abriselect acQueryTable",
        "Base de Datos/Varios: CrearTabla ExtraerEstructura ac2comandosespeciales ac2tablas "
        "ac3estructura acCodificacion adRelacionesTabla",
        "Varios/Comandos: ",
        "Ventana/Ventanas: Action2 acCascada acHorizontal acVentanasCerrarTodo acVertical",
    };
    // Each entry reads "page/group: " followed by the group's action names, sorted. The
    // "Varios/Comandos" group has no buttons.
    QStringList visto;
    TRibbon *ribbon = hijo<TRibbon>(*principal, "Ribbon1");
    for (int p = 0; p < ribbon->count(); ++p) {
        const QList<TRibbonGrupo *> grupos = ribbon->groups(p);
        for (TRibbonGrupo *g : grupos) {
            QStringList acciones;
            // The buttons' default actions are sorted so that the check does not depend on the
            // order findChildren returns them in.
            const QList<QToolButton *> botones = g->findChildren<QToolButton *>();
            for (QToolButton *b : botones)
                acciones << b->defaultAction()->objectName();
            acciones.sort();
            visto << ribbon->tabText(p) + QLatin1Char('/') + g->caption() + QStringLiteral(": ")
                         + acciones.join(QLatin1Char(' '));
        }
    }
    QCOMPARE(visto, esperado);

    QCOMPARE(hijo<QAction>(*principal, "ac2conectar")->text(), QStringLiteral("Conectar con servidor (Ctrl+A)"));
    QCOMPARE(hijo<QAction>(*principal, "ac2conectar")->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    QCOMPARE(hijo<QAction>(*principal, "acSalirBaseDeDatos")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Q")));
    QCOMPARE(hijo<QAction>(*principal, "acNuevaVentana")->text(), QStringLiteral("Nueva ventana"));
    QCOMPARE(hijo<QAction>(*principal, "acNuevaVentana")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    QCOMPARE(hijo<QAction>(*principal, "acQueryTable")->toolTip(), QStringLiteral("Crea un Query de tablas"));
    // fTagAccion reads the tag that pHabilitarAccionesPorTag switches actions by.
    QCOMPARE(Tfmain::fTagAccion(hijo<QAction>(*principal, "ac2conectar")), 1);
    QCOMPARE(Tfmain::fTagAccion(hijo<QAction>(*principal, "ac1salir_base")), 98);
    QCOMPARE(Tfmain::fTagAccion(hijo<QAction>(*principal, "ac3salir")), 99);
    QCOMPARE(Tfmain::fTagAccion(hijo<QAction>(*principal, "acSalirBaseDeDatos")), 99);
}

void TstVentanas::identificadores()
{
    QList<int> tags;
    std::vector<std::unique_ptr<VentanaPrueba>> ventanas;
    // Twenty windows, never shown, each with a tag between 0 and 99999 that no other has. The
    // unique_ptrs delete them when the test ends.
    for (int i = 0; i < 20; ++i) {
        ventanas.push_back(std::make_unique<VentanaPrueba>(*datos));
        const int tag = ventanas.back()->Tag();
        QVERIFY(tag >= 0 && tag <= 99999);
        QVERIFY(!tags.contains(tag));
        tags << tag;
    }
}

void TstVentanas::registroTrasMostrarse()
{
    auto *v = new VentanaPrueba(*datos, QStringLiteral("Uno"));
    QCoreApplication::processEvents();
    // A window that is created but not shown has no tab.
    QCOMPARE(hijo<QTabBar>(*principal, "ttb1")->count(), 0);   // created, not yet shown

    v->show();
    QCoreApplication::processEvents();
    QCOMPARE(textosTabs(), QStringList({"Uno"}));
    // The tab's data holds the window's Tag; the list item holds a TFormSel with the same code and
    // the caption.
    QCOMPARE(hijo<QTabBar>(*principal, "ttb1")->tabData(0).toInt(), v->Tag());
    QVERIFY(hijo<QTabBar>(*principal, "ttb1")->isVisible());
    QCOMPARE(textosLista(), QStringList({"Uno"}));
    const TFormSel sel = hijo<QListWidget>(*principal, "ListBoxVentanas")->item(0)->data(Qt::UserRole).value<TFormSel>();
    QCOMPARE(sel.codigo, v->Tag());
    QCOMPARE(sel.caption, QStringLiteral("Uno"));
}

void TstVentanas::cerradaAntesDelRegistro()
{
    // The window is shown and closed before any event is processed, so it is gone before its
    // registration would run.
    auto *v = new VentanaPrueba(*datos, QStringLiteral("Fugaz"));
    v->show();
    v->close();
    QCoreApplication::processEvents();
    // Deferred deletes are flushed before events run again, so any queued registration meets a
    // deleted window. It must add neither a tab nor a list entry, and the bar stays hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCOMPARE(hijo<QTabBar>(*principal, "ttb1")->count(), 0);
    QCOMPARE(hijo<QListWidget>(*principal, "ListBoxVentanas")->count(), 0);
    QVERIFY(hijo<QTabBar>(*principal, "ttb1")->isHidden());
}

void TstVentanas::activarNoDuplica()
{
    VentanaPrueba *a = abrir(QStringLiteral("A"));
    VentanaPrueba *b = abrir(QStringLiteral("B"));
    // The newest window's tab is the current one.
    QCOMPARE(hijo<QTabBar>(*principal, "ttb1")->currentIndex(), 1);

    // Activating A through the MDI area selects its tab without adding a second tab or list entry.
    hijo<QMdiArea>(*principal, "mdiArea")->setActiveSubWindow(a->subVentana());
    QCoreApplication::processEvents();
    QCOMPARE(textosTabs(), QStringList({"A", "B"}));
    QCOMPARE(hijo<QTabBar>(*principal, "ttb1")->currentIndex(), 0);
    QCOMPARE(hijo<QListWidget>(*principal, "ListBoxVentanas")->count(), 2);

    // Activation also gives the tab the window's current caption.
    b->setWindowTitle(QStringLiteral("B2"));
    hijo<QMdiArea>(*principal, "mdiArea")->setActiveSubWindow(b->subVentana());
    QCoreApplication::processEvents();
    QCOMPARE(textosTabs(), QStringList({"A", "B2"}));
    // The list still shows the caption from when B was registered.
    QCOMPARE(textosLista(), QStringList({"A", "B"}));
}

void TstVentanas::renombrar_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::newRow("un nombre") << "Consulta de clientes";
    // The empty-name row checks that an empty title is accepted for both the tab and the window.
    QTest::newRow("vacío") << "";
}

void TstVentanas::renombrar()
{
    QFETCH(QString, nombre);
    abrir(QStringLiteral("Primera"));
    VentanaPrueba *segunda = abrir(QStringLiteral("Segunda"));

    // Answers the rename dialog by typing the name into its line edit and pressing Return.
    modaldriver::whenModal([nombre](QWidget *dialogo) {
        dialogo->findChild<QLineEdit *>()->setText(nombre);
        modaldriver::pressKey(dialogo, Qt::Key_Return);
    });
    // Renames the active window, which is the second one.
    principal->pCambiarNombreVentana();

    QCOMPARE(textosTabs(), QStringList({"Primera", nombre}));
    QCOMPARE(segunda->windowTitle(), nombre);
    // The list keeps the caption of the registration.
    QCOMPARE(textosLista(), QStringList({"Primera", "Segunda"}));
}

void TstVentanas::renombrarCancelado()
{
    VentanaPrueba *v = abrir(QStringLiteral("Primera"));
    // Escape cancels the dialog; the typed text is discarded.
    modaldriver::whenModal([](QWidget *dialogo) {
        dialogo->findChild<QLineEdit *>()->setText(QStringLiteral("Otra"));
        modaldriver::pressKey(dialogo, Qt::Key_Escape);
    });
    principal->pCambiarNombreVentana();
    QCOMPARE(textosTabs(), QStringList({"Primera"}));
    QCOMPARE(v->windowTitle(), QStringLiteral("Primera"));
}

void TstVentanas::pBuscarNombreParaTab()
{
    VentanaPrueba *v = abrir(QStringLiteral("Tabla: clientes"));
    // Changing only the title leaves the tab as it was. pBuscarNombreParaTab copies the title to
    // the tab but leaves the list unchanged.
    v->setWindowTitle(QStringLiteral("Tabla: proveedores"));
    QCOMPARE(textosTabs(), QStringList({"Tabla: clientes"}));
    v->pBuscarNombreParaTab();
    QCOMPARE(textosTabs(), QStringList({"Tabla: proveedores"}));
    QCOMPARE(textosLista(), QStringList({"Tabla: clientes"}));
}

void TstVentanas::cerrarUltimaOcultaBarra()
{
    VentanaPrueba *a = abrir(QStringLiteral("A"));
    VentanaPrueba *b = abrir(QStringLiteral("B"));
    // Closing one of two windows removes only its tab; the bar stays visible.
    a->close();
    QCOMPARE(textosTabs(), QStringList({"B"}));
    QVERIFY(hijo<QTabBar>(*principal, "ttb1")->isVisible());
    b->close();
    QCoreApplication::processEvents();
    // When the last window closes, the bar is hidden and the list is emptied. The next window to
    // open shows the bar again.
    QCOMPARE(hijo<QTabBar>(*principal, "ttb1")->count(), 0);
    QVERIFY(hijo<QTabBar>(*principal, "ttb1")->isHidden());
    QCOMPARE(hijo<QListWidget>(*principal, "ListBoxVentanas")->count(), 0);

    abrir(QStringLiteral("C"));
    QCOMPARE(textosTabs(), QStringList({"C"}));
    QVERIFY(hijo<QTabBar>(*principal, "ttb1")->isVisible());
}

void TstVentanas::cerrarPorPestana()
{
    abrir(QStringLiteral("A"));
    VentanaPrueba *b = abrir(QStringLiteral("B"));
    const int tagB = b->Tag();
    // Emitting the signal has the same effect as the tab's close button. The window really closes,
    // as cerradas shows.
    emit hijo<QTabBar>(*principal, "ttb1")->tabCloseRequested(1);
    QCoreApplication::processEvents();
    QCOMPARE(textosTabs(), QStringList({"A"}));
    QCOMPARE(textosLista(), QStringList({"A"}));
    QCOMPARE(VentanaPrueba::cerradas(), QList<int>({tagB}));
    QCOMPARE(principal->fVentanasHijas().size(), 1);
}

void TstVentanas::listaTeclaSuprimir_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QStringList>("quedan");
    // Delete on the selected entry, row 1 (B), closes that window; any other key leaves both open.
    QTest::newRow("Supr cierra") << int(Qt::Key_Delete) << QStringList({"A"});
    QTest::newRow("otra tecla nada") << int(Qt::Key_X) << QStringList({"A", "B"});
}

void TstVentanas::listaTeclaSuprimir()
{
    QFETCH(int, tecla);
    QFETCH(QStringList, quedan);
    abrir(QStringLiteral("A"));
    abrir(QStringLiteral("B"));
    hijo<QListWidget>(*principal, "ListBoxVentanas")->setCurrentRow(1);
    // The key is stored in the data row as an int and cast back to Qt::Key here.
    QTest::keyClick(hijo<QListWidget>(*principal, "ListBoxVentanas"), Qt::Key(tecla));
    QCoreApplication::processEvents();
    QCOMPARE(textosTabs(), quedan);
    QCOMPARE(textosLista(), quedan);
}

void TstVentanas::seleccionTraeAlFrente()
{
    VentanaPrueba *a = abrir(QStringLiteral("A"));
    VentanaPrueba *b = abrir(QStringLiteral("B"));
    QCOMPARE(hijo<QMdiArea>(*principal, "mdiArea")->activeSubWindow(), b->subVentana());

    // Choosing a tab activates its subwindow.
    hijo<QTabBar>(*principal, "ttb1")->setCurrentIndex(0);
    QCOMPARE(hijo<QMdiArea>(*principal, "mdiArea")->activeSubWindow(), a->subVentana());

    QListWidgetItem *entradaB = hijo<QListWidget>(*principal, "ListBoxVentanas")->item(1);
    hijo<QListWidget>(*principal, "ListBoxVentanas")->setCurrentItem(entradaB);
    // itemClicked is emitted by hand because setCurrentItem does not emit it. The click activates
    // B, and the tab bar follows.
    emit hijo<QListWidget>(*principal, "ListBoxVentanas")->itemClicked(entradaB);
    QCOMPARE(hijo<QMdiArea>(*principal, "mdiArea")->activeSubWindow(), b->subVentana());
    QCOMPARE(hijo<QTabBar>(*principal, "ttb1")->currentIndex(), 1);
}

// A window opened while another is maximized comes to the front maximized, and a tab
// brings the older one back in front of it.
void TstVentanas::nuevaSobreMaximizada()
{
    VentanaPrueba *a = abrir(QStringLiteral("A"));
    a->subVentana()->showMaximized();
    QCoreApplication::processEvents();
    VentanaPrueba *b = abrir(QStringLiteral("B"));
    QCOMPARE(hijo<QMdiArea>(*principal, "mdiArea")->activeSubWindow(), b->subVentana());
    QVERIFY(b->subVentana()->isMaximized());
    // The last entry in StackingOrder is the window on top.
    QCOMPARE(hijo<QMdiArea>(*principal, "mdiArea")->subWindowList(QMdiArea::StackingOrder).last(), b->subVentana());

    hijo<QTabBar>(*principal, "ttb1")->setCurrentIndex(0);
    QCOMPARE(hijo<QMdiArea>(*principal, "mdiArea")->activeSubWindow(), a->subVentana());
    QVERIFY(a->subVentana()->isMaximized());
    QCOMPARE(hijo<QMdiArea>(*principal, "mdiArea")->subWindowList(QMdiArea::StackingOrder).last(), a->subVentana());
}

void TstVentanas::ventanaUnica()
{
    // The first call opens a VentanaPrueba. The second call returns the same window and brings it
    // to the front instead of opening another.
    auto *primera = principal->fAbrirVentanaUnica<VentanaPrueba>();
    QCoreApplication::processEvents();
    auto *otra = new OtraVentana(*datos);   // the single one is no longer in front
    otra->show();
    QCoreApplication::processEvents();
    QCOMPARE(hijo<QMdiArea>(*principal, "mdiArea")->activeSubWindow(), otra->subVentana());
    auto *segunda = principal->fAbrirVentanaUnica<VentanaPrueba>();
    QCoreApplication::processEvents();
    QCOMPARE(segunda, primera);
    QCOMPARE(principal->fVentanasHijas().size(), 2);
    QCOMPARE(hijo<QMdiArea>(*principal, "mdiArea")->activeSubWindow(), primera->subVentana());
    // The wait form is gone again.
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    for (QWidget *w : ventanas)
        QVERIFY(w->objectName() != QLatin1String("frmwaitopen"));
}

void TstVentanas::ventanaUnicaDescendienteNoCuenta()
{
    auto *derivada = new VentanaDerivada(*datos);
    derivada->show();
    QCoreApplication::processEvents();

    // A derived window does not count as an instance of the base class. A new window of exactly
    // VentanaPrueba is opened, while asking for VentanaDerivada returns the one already open.
    auto *base = principal->fAbrirVentanaUnica<VentanaPrueba>();
    QVERIFY(base != derivada);
    QCOMPARE(base->metaObject(), &VentanaPrueba::staticMetaObject);
    QCOMPARE(principal->fVentanasHijas().size(), 2);

    QCOMPARE(principal->fAbrirVentanaUnica<VentanaDerivada>(), derivada);
    QCOMPARE(principal->fVentanasHijas().size(), 2);
}

void TstVentanas::cerrarTodas()
{
    QList<int> tags;
    for (const char *c : {"A", "B", "C"})
        tags << abrir(QString::fromLatin1(c))->Tag();
    principal->pCerrarTodasLasVentanas();
    QCoreApplication::processEvents();
    // Windows close in reverse order of opening: C, then B, then A.
    QCOMPARE(VentanaPrueba::cerradas(), QList<int>({tags[2], tags[1], tags[0]}));
    QCOMPARE(hijo<QTabBar>(*principal, "ttb1")->count(), 0);
    QCOMPARE(hijo<QListWidget>(*principal, "ListBoxVentanas")->count(), 0);
}

void TstVentanas::mosaico_data()
{
    QTest::addColumn<bool>("ladoALado");
    QTest::newRow("Verticales") << true;
    QTest::newRow("Horizontal") << false;
}

void TstVentanas::mosaico()
{
    QFETCH(bool, ladoALado);
    QList<VentanaPrueba *> v;
    for (const char *c : {"A", "B", "C"})
        v << abrir(QString::fromLatin1(c));
    if (ladoALado)
        principal->pMosaicoVertical();
    else
        principal->pMosaicoHorizontal();

    // Positions are checked against the viewport. Side-by-side tiles each take the full height,
    // and the i-th starts at width·i/3; a 900-pixel viewport gives lefts of 0, 300 and 600.
    // Horizontal tiling stacks them the same way by height.
    const QRect area = hijo<QMdiArea>(*principal, "mdiArea")->viewport()->rect();
    for (int i = 0; i < v.size(); ++i) {
        const QRect r = v[i]->subVentana()->geometry();
        if (ladoALado) {
            QCOMPARE(r.top(), 0);
            QCOMPARE(r.height(), area.height());
            QCOMPARE(r.left(), area.width() * i / 3);
        } else {
            QCOMPARE(r.left(), 0);
            QCOMPARE(r.width(), area.width());
            QCOMPARE(r.top(), area.height() * i / 3);
        }
    }
}

void TstVentanas::habilitarPorTag_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QList<int>>("activas");

    // tags of the commands: 0, 1, 9, 98, 99, 999, 1000 (the last two start enabled)
    QTest::newRow("al mostrarse") << " 1   99 " << true << QList<int>({1, 9, 99, 999, 1000});
    // Tags the list names get flag, and other tags below 999 get the opposite. For example, " 99
    // 98 " with true turns 0 and 1 off.
    QTest::newRow("conectado") << " 99  98 " << true << QList<int>({9, 98, 99, 999, 1000});
    QTest::newRow("base abierta") << " 0  99 98 " << true << QList<int>({0, 9, 98, 99, 999, 1000});
    // " 0  1  " with false turns 0 and 1 off and every other tag on.
    QTest::newRow("base cerrada") << " 0  1  " << false << QList<int>({9, 98, 99, 999, 1000});
    QTest::newRow("lista vacía, true") << "" << true << QList<int>({999, 1000});
    // With an empty list nothing is named, so false enables every tag below 999.
    QTest::newRow("lista vacía, false") << "" << false << QList<int>({0, 1, 9, 98, 99, 999, 1000});
    // 999 and above are left alone only when the list does not name them.
    QTest::newRow("999 nombrado") << " 999 " << false << QList<int>({0, 1, 98, 1000});
}

void TstVentanas::habilitarPorTag()
{
    QFETCH(QString, lista);
    QFETCH(bool, flag);
    QFETCH(QList<int>, activas);

    // ExclusionPolicy::None keeps the group from making its actions exclusive. The group parents
    // the actions, so they are deleted with it when the test ends.
    QActionGroup grupo(nullptr);
    grupo.setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (int tag : {0, 1, 9, 98, 99, 999, 1000}) {
        auto *a = new QAction(&grupo);
        Tfmain::pPonerTagAccion(a, tag);
        // Tags 999 and 1000 start enabled and the rest disabled, so it shows which of them the
        // call leaves alone.
        a->setEnabled(tag >= 999);
        grupo.addAction(a);
    }
    Tfmain::pHabilitarAccionesPorTag(&grupo, lista, flag);

    QList<int> visto;
    const QList<QAction *> acciones = grupo.actions();
    // actions() keeps the order in which the actions were added, so visto follows the tag order.
    for (QAction *a : acciones) {
        if (a->isEnabled())
            visto << Tfmain::fTagAccion(a);
    }
    QCOMPARE(visto, activas);
}

void TstVentanas::cuatroPuntos_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QStringList>("activas");

    // "Reconectar" and "Desconectar" (tag 98) come on with the login and stay on.
    const QStringList salir = {"ac1salir_base", "ac3salir", "acDesconectar", "acReconectar", "acSalirBaseDeDatos"};
    // The same list as at start gives the same commands as alMostrarse.
    QTest::newRow("mostrada") << " 1   99 " << true
                              << QStringList({"ac2conectar", "ac3salir", "acSalirBaseDeDatos"});
    QTest::newRow("conectado") << " 99  98 " << true << salir;
    // Commands without a handler stay off.
    QTest::newRow("base abierta") << " 0  99 98 " << true
                                  << QStringList({"Action1", "CrearTabla", "ExtraerEstructura", "ac1salir_base", "ac2abrirprocedures",
                                                  "ac2abrirscript", "ac2abrirtrigers", "ac2abriselect",
                                                  "ac2comandosespeciales", "ac2tablas", "ac3estructura", "ac3salir",
                                                  "acCascada", "acCodificacion", "acDesconectar", "acHorizontal", "acQueryTable",
                                                  "acReconectar", "acSalirBaseDeDatos", "acVentanasCerrarTodo",
                                                  "acVertical", "adRelacionesTabla"});
    // Closing the database with " 0  1  " and false gives the same commands as just after
    // connecting.
    QTest::newRow("base cerrada") << " 0  1  " << false << salir;
}

void TstVentanas::cuatroPuntos()
{
    QFETCH(QString, lista);
    QFETCH(bool, flag);
    QFETCH(QStringList, activas);
    Tfmain::pHabilitarAccionesPorTag(hijo<QActionGroup>(*principal, "ac1"), lista, flag);
    QCOMPARE(this->activas(), activas);
    // Restores the startup state for the tests that follow.
    Tfmain::pHabilitarAccionesPorTag(hijo<QActionGroup>(*principal, "ac1"), QStringLiteral(" 1   99 "), true);
}

void TstVentanas::cerrarBaseDeDatos()
{
    abrir(QStringLiteral("A"));
    abrir(QStringLiteral("B"));
    // The table selection and server are set so the close can be seen to clear the one and put the
    // other in the title.
    datos->stablasel = QStringLiteral("clientes");
    datos->cx.setServer(QStringLiteral("servidor.ejemplo"));
    // As after opening a database.
    hijo<QStackedWidget>(*principal, "listas")->setCurrentWidget(hijo<QWidget>(*principal, "pag2"));
    Tfmain::pHabilitarAccionesPorTag(hijo<QActionGroup>(*principal, "ac1"), QStringLiteral(" 0  99 98 "), true);
    // Closing the database closes every child window, returns to pag1, shows the server in the
    // title and leaves the commands as after connecting.
    principal->pCerrarBaseDeDatos();
    QCoreApplication::processEvents();
    QCOMPARE(principal->fVentanasHijas().size(), 0);
    QCOMPARE(hijo<QTabBar>(*principal, "ttb1")->count(), 0);
    QVERIFY(datos->stablasel.isEmpty());
    QCOMPARE(hijo<QStackedWidget>(*principal, "listas")->currentWidget(), hijo<QWidget>(*principal, "pag1"));
    QCOMPARE(principal->windowTitle(), QStringLiteral("Brenlo Mysql - servidor.ejemplo"));
    QCOMPARE(activas(), QStringList({"ac1salir_base", "ac3salir", "acDesconectar", "acReconectar", "acSalirBaseDeDatos"}));
    // Restores the startup commands and title for the tests that follow.
    Tfmain::pHabilitarAccionesPorTag(hijo<QActionGroup>(*principal, "ac1"), QStringLiteral(" 1   99 "), true);
    principal->setWindowTitle(QStringLiteral("Brenlo Mysql"));
}

void TstVentanas::tadia2_data()
{
    QTest::addColumn<int>("gesto");
    QTest::addColumn<int>("resultado");
    // Enter returns 1; Escape and the close box both return 2.
    QTest::newRow("Enter acepta") << int(modaldriver::Gesture::Enter) << 1;
    QTest::newRow("Esc cancela") << int(modaldriver::Gesture::Escape) << 2;
    QTest::newRow("cerrar cancela") << int(modaldriver::Gesture::CloseBox) << 2;
}

void TstVentanas::tadia2()
{
    QFETCH(int, gesto);
    QFETCH(int, resultado);
    Tadia2 dialogo;
    QCOMPARE(dialogo.sBitBtn1->text(), QStringLiteral("Aceptar"));
    QVERIFY(dialogo.sBitBtn1->isDefault());
    // Set by perform; it must still be false after each gesture.
    bool ignorado = false;
    modaldriver::whenModal([&](QWidget *w) {
        modaldriver::perform(w, modaldriver::Gesture(gesto), &ignorado);
    });
    QCOMPARE(dialogo.exec(), resultado);
    QVERIFY(!ignorado);
}

void TstVentanas::estiloLuna()
{
    QString motivo;
    // fAplicar returns false and gives its reason in motivo.
    QVERIFY2(LunaStyle::fAplicar(*qApp, &motivo), qPrintable(motivo));
    // The window colour of the palette and a style sheet that names #Ribbon1 show that the style
    // was applied.
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(QStringLiteral("#dbe6f4")));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("#Ribbon1")));
}

QTEST_MAIN(TstVentanas)
#include "tst_ventanas.moc"
