// The main window's left panel: the server's databases, and the objects of the open
// database in five tabs, with how they are loaded, ordered and followed.
#include "Tfmain.h"
#include "TListaEventos.h"
#include "forms/Td.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/SystemMessage.h"
#include "dialogs/WaitCursor.h"
#include "dialogs/TextoEspera.h"
#include "grid/ColumnasLista.h"
#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"
#include "db/SqlNames.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>

namespace {

using grid::ColumnaLista;
using grid::fNuevaGrillaLista;
using grid::pConfigurarColumnas;

// Builds a bare, unparented page that takes its parent when added to a layout, stack or tab
// widget; the object name is taken as Latin-1 text.
QWidget *fPagina(const char *name)
{
    auto *w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Every toolbar in the panel shows icons only, at 20x20, so a tab's buttons fit the narrow panel.
QToolBar *fBarra(const char *name, QWidget *parent)
{
    auto *barra = new QToolBar(parent);
    barra->setObjectName(QString::fromLatin1(name));
    barra->setIconSize(QSize(20, 20));
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return barra;
}

// Installs a zero-margin, zero-spacing vertical layout on w, so toolbars and grids sit flush
// against each other and the panel edges.
QVBoxLayout *fColumna(QWidget *w)
{
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

} // namespace

// Builds the left panel as a two-page stack (databases, then objects of the open database) and the
// delayed loader of the current table's columns; the panel starts hidden.
void Tfmain::pCrearPanelListas()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumWidth(200);
    Panel1->resize(360, Panel1->height());

    // The actions must exist before the pages are built, because both pages add these QAction
    // pointers to their toolbars and menus.
    pCrearAccionesListas();

    listas = new QStackedWidget(Panel1);
    listas->setObjectName(QStringLiteral("listas"));
    // Stack order matters: index 0 is the databases page, index 1 the objects page that
    // pAbrirBaseDeDatos switches to.
    pag1 = fCrearPaginaBases();
    pag2 = fCrearPaginaObjetos();
    listas->addWidget(pag1);
    listas->addWidget(pag2);
    fColumna(Panel1)->addWidget(listas);

    // Single-shot and restarted by pEnlazarListas on every change of the tables list, so the
    // columns load once, 500 ms after the selection stops moving.
    TimerShowFields = new QTimer(this);
    TimerShowFields->setObjectName(QStringLiteral("TimerShowFields"));
    TimerShowFields->setInterval(500);
    TimerShowFields->setSingleShot(true);
    connect(TimerShowFields, &QTimer::timeout, this, [this] {
        // Moving along the tables while another window's request runs is no command: the
        // columns wait for the session instead of saying that it is busy.
        if (dialogs::fConexionOcupada(datos().cx)) {
            // Re-arming the timer retries every half second until the session is free, instead of
            // dropping the request.
            TimerShowFields->start();
            return;
        }
        db::pEjecutarSeguro([this] { pMostrarCampos(); });
    });

    Panel1->setVisible(false);
}

// The databases page is a toolbar over GBases, where Enter or a double-click opens the current
// database.
QWidget *Tfmain::fCrearPaginaBases()
{
    QWidget *pagina = fPagina("pag1");
    ToolBar1 = fBarra("ToolBar1", pagina);
    ToolBar1->addAction(acAbrirBaseDeDatos);
    ToolBar1->addAction(acActualizarBases);
    ToolBar1->addAction(acCrearBaseDeDatos);
    ToolBar1->addAction(acEliminarBaseDeDatos);
    ToolBar1->addSeparator();
    ToolBar1->addAction(acCopiarBDName);

    GBases = fNuevaGrillaLista("GBases", QStringLiteral("grid_7A0B19F5-36A3-4839-BE3F-7E17A4740639"), pagina);
    auto *eventos = new TListaEventos(GBases);
    eventos->alEnter = [this] { pAbrirBaseDeDatos(); };
    eventos->alDobleClic = [this] { pAbrirBaseDeDatos(); };

    QVBoxLayout *l = fColumna(pagina);
    l->addWidget(ToolBar1);
    // Stretch factor 1 gives the grid all height the toolbar leaves.
    l->addWidget(GBases, 1);
    return pagina;
}

QWidget *Tfmain::fCrearPaginaObjetos()
{
    QWidget *pagina = fPagina("pag2");
    pcData = new QTabWidget(pagina);
    pcData->setObjectName(QStringLiteral("pcData"));
    // The five tabs fit the panel's width without scroll arrows.
    pcData->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    fColumna(pagina)->addWidget(pcData);

    // "Tablas": the tables, a splitter, and the columns of the current table with their tools.
    tsTablas = fPagina("tsTablas");
    QToolBar *barraTablas = fBarra("ToolBarTablas", tsTablas);
    for (QAction *a : {nueva_tabla, estructura_tabla, actualizar_tablas, eliminar_tabla})
        barraTablas->addAction(a);
    gTablas = fNuevaGrillaLista("gTablas", QStringLiteral("grid_F2E2E454-B788-433C-95D4-94AD32BE6939"), tsTablas);
    // The grid is a scroll area, so the requested point is in viewport coordinates, which is why
    // the popup maps it from gTablas->viewport() rather than from the grid itself.
    gTablas->setContextMenuPolicy(Qt::CustomContextMenu);
    gTablas->setAcceptDrops(true);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(nueva_tabla);
    PopupMenu1->addAction(estructura_tabla);
    PopupMenu1->addAction(acQueryTabla);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(actualizar_tablas);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(renombrar_tabla);
    PopupMenu1->addAction(eliminar_tabla);
    connect(gTablas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(gTablas->viewport()->mapToGlobal(p)); });

    auto *panelCampos = new QWidget;
    panelCampos->setObjectName(QStringLiteral("pnlCampos"));
    QToolBar *barraCampos = fBarra("ToolBarCampos", panelCampos);
    for (QAction *a : {acToolSelectAll, acSelectSome, acSQLUpdate, acSQLInsert})
        barraCampos->addAction(a);
    gCampos = fNuevaGrillaLista("gCampos", QStringLiteral("grid_F6A86DC3-FD4B-48CF-8A5B-3E37B61D0AB0"), panelCampos);
    // Multi-select with whole-row selection lets the user mark several field rows at once.
    gCampos->setOptions(gCampos->Options() | grid::tDBGrid7::dgMultiSelect | grid::tDBGrid7::dgRowSelect);
    QVBoxLayout *lc = fColumna(panelCampos);
    lc->addWidget(barraCampos);
    lc->addWidget(gCampos, 1);

    // Each column tool's button can be dragged: its drag takes the text of its command.
    const std::pair<QAction *, std::function<QString()>> arrastres[] = {
        {acToolSelectAll, [this] {
             // Select-all first marks every field row, so the SELECT built next covers them all.
             gCampos->pSeleccionarTodo();
             return fSQLSelect(true);
         }},
        {acSelectSome, [this] { return fSQLSelect(true); }},
        {acSQLUpdate, [this] { return fSQLUpdate(); }},
        {acSQLInsert, [this] { return fSQLInsert(); }},
    };
    // widgetForAction finds the button that barraCampos made for each action; all four were added
    // to it above, so a button exists for each.
    for (const auto &[accion, texto] : arrastres) {
        QWidget *boton = barraCampos->widgetForAction(accion);
        boton->setObjectName(QStringLiteral("btn") + accion->objectName());
        auto *eventos = new TListaEventos(boton);
        // The lambda keeps its own copy of the std::function, since the arrastres array ends with
        // this method while the drag handler lives on with the button; t starts empty.
        eventos->alIniciarArrastre = [texto] {
            QString t;
            db::pEjecutarSeguro([&] { t = texto(); });
            return t;
        };
    }

    // Tables get stretch 1 and fields 0, so extra height on resize goes to the tables list; both
    // start at 300 and neither pane can be collapsed to zero.
    auto *division = new QSplitter(Qt::Vertical, tsTablas);
    division->setObjectName(QStringLiteral("divCampos"));
    division->setChildrenCollapsible(false);
    division->addWidget(gTablas);
    division->addWidget(panelCampos);
    division->setStretchFactor(0, 1);
    division->setStretchFactor(1, 0);
    division->setSizes({300, 300});
    QVBoxLayout *lt = fColumna(tsTablas);
    lt->addWidget(barraTablas);
    lt->addWidget(division, 1);
    pcData->addTab(tsTablas, QStringLiteral("Tablas"));

    // Describes one of the four remaining tabs; pagina and grilla point at the Tfmain members that
    // the loop fills in.
    struct Pestana {
        QWidget **pagina;
        const char *nombre;
        const char *barra;
        QString titulo;
        QList<QAction *> acciones;
        grid::tDBGrid7 **grilla;
        const char *nombreGrilla;
        QString archivo;
    };
    const Pestana pestanas[] = {
        {&tsProcs, "tsProcs", "ToolBarProcs", QStringLiteral("Procedures"),
         {acADDST, acEDITST, acOPENST, acDELST, acRefrescarST, acOrdenarST, acQuitarOrdenST}, &gProcs,
         "gProcs", QStringLiteral("grid_833AF7E4-CF10-456D-92A7-DAFEA01396D3")},
        {&tsFunc, "tsFunc", "ToolBarFunc", QStringLiteral("Functions"),
         {acADDFT, acEDITFT, acDELFT, acRefresarFT}, &gFunc, "gFunc",
         QStringLiteral("grid_4EF0A0B3-51FE-4506-9CBD-12BFF6B6AF64")},
        {&tsTrig, "tsTrig", "ToolBarTrig", QStringLiteral("Triggers"),
         {acADDTG, acEDITTG, acDELTG, acRefrescarTG}, &gTrig, "gTrig",
         QStringLiteral("grid_D00A62C2-8605-4339-AA58-DBE358BD6D13")},
        {&tsEventos, "tsEventos", "ToolBarEventos", QStringLiteral("Eventos"),
         {acADDEV, acEDITEV, acDELEV, acRECARGAREV}, &gEventos, "gEventos",
         QStringLiteral("grid_92CE1988-6063-4322-8428-0866A86306C5")},
    };
    // Tabs are added in array order after "Tablas": Procedures, Functions, Triggers, Eventos,
    // giving the five tabs.
    for (const Pestana &p : pestanas) {
        QWidget *w = fPagina(p.nombre);
        QToolBar *barra = fBarra(p.barra, w);
        barra->addActions(p.acciones);
        *p.grilla = fNuevaGrillaLista(p.nombreGrilla, p.archivo, w);
        QVBoxLayout *l = fColumna(w);
        l->addWidget(barra);
        l->addWidget(*p.grilla, 1);
        *p.pagina = w;
        pcData->addTab(w, p.titulo);
    }

    // Title clicks order the lists; the databases, columns and triggers lists have none.
    for (grid::tDBGrid7 *g : {gTablas, gProcs, gFunc, gEventos}) {
        // Each click runs pTituloClic inside pRefrescar, and both inside db::pEjecutarSeguro.
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, g](int columna) {
                    db::pEjecutarSeguro([this, g, columna] { pRefrescar([this, g, columna] { pTituloClic(g, columna); }); });
                });
    }

    // Enter and double-click: the tables list notes the table picked and opens its window.
    auto *eventosTablas = new TListaEventos(gTablas);
    // The picked table name is stored in stablasel before the structure action fires; the action
    // is triggered only when enabled.
    eventosTablas->alEnter = [this] {
        datos().stablasel = fValorActual(datos().tablas, QStringLiteral("TABLE_NAME"));
        if (estructura_tabla->isEnabled())
            estructura_tabla->trigger();
    };
    // Double-click gets a copy of the same handler, so both gestures behave alike.
    eventosTablas->alDobleClic = eventosTablas->alEnter;
    // A press on the tables list records "tabla" as the kind of the current object.
    eventosTablas->alPresionar = [this] { datos().sobjeto = QStringLiteral("tabla"); };
    // The drag text is the current table name; with no current row it is empty and stablasel keeps
    // its previous value.
    eventosTablas->alIniciarArrastre = [this] {
        Td &datos = this->datos();
        const QString nombre = fValorActual(datos.tablas, QStringLiteral("TABLE_NAME"));
        if (!nombre.isEmpty())
            datos.stablasel = nombre;
        return nombre;
    };
    // Field holding each list's object name, used as drag text; the triggers list gets no drag
    // text.
    const std::pair<grid::tDBGrid7 *, QString> nombres[] = {
        {gProcs, QStringLiteral("ROUTINE_NAME")},
        {gFunc, QStringLiteral("ROUTINE_NAME")},
        {gEventos, QStringLiteral("EVENT_NAME")},
    };
    // Enter and double-click on the routine, trigger and event lists edit the current one.
    const std::pair<grid::tDBGrid7 *, QAction *> ediciones[] = {
        {gProcs, acEDITST}, {gFunc, acEDITFT}, {gEventos, acEDITEV}, {gTrig, acEDITTG}};
    // Lets the drag loop below reuse the single TListaEventos made for each grid; every grid in
    // nombres is also in ediciones, so operator[] always finds an existing entry.
    std::map<grid::tDBGrid7 *, TListaEventos *> eventosDe;
    for (const auto &[g, accion] : ediciones) {
        auto *eventos = new TListaEventos(g);
        // The action is copied into an init-capture because structured bindings cannot be captured
        // directly before C++20.
        eventos->alEnter = [accion = accion] {
            if (accion->isEnabled())
                accion->trigger();
        };
        eventos->alDobleClic = eventos->alEnter;
        eventosDe[g] = eventos;
    }
    for (const auto &[g, campo] : nombres) {
        TListaEventos *eventos = eventosDe[g];
        eventos->alIniciarArrastre = [g = g, campo = campo] {
            // DataSet() may be null before the grid is bound to its data source; the drag text is
            // then empty.
            const db::Query *q = g->DataSet();
            return q ? fValorActual(*q, campo) : QString();
        };
    }
    return pagina;
}

// Binds every list grid to the current Td's data sources and wires the columns timer and catalog
// changes; calling it again for the same Td returns at once, so connections are not made twice.
void Tfmain::pEnlazarListas()
{
    Td &datos = this->datos();
    if (FDatosEnlazados == &datos)
        return;
    FDatosEnlazados = &datos;

    pConfigurarColumnas(GBases, &datos.dsqdatabase, {{QStringLiteral("Database"), {}, 295}});
    pConfigurarColumnas(gTablas, &datos.dstablas, {{QStringLiteral("TABLE_NAME"), {}, 290}});
    pConfigurarColumnas(gCampos, &datos.dscampos,
                        {{QStringLiteral("Field"), {}, 125},
                         {QStringLiteral("Type"), {}, 0},
                         {QStringLiteral("Null"), {}, 64},
                         {QStringLiteral("Key"), {}, 64},
                         {QStringLiteral("Default"), {}, 64},
                         {QStringLiteral("Extra"), {}, 100}});
    const QList<ColumnaLista> rutinas = {{QStringLiteral("ROUTINE_NAME"), QStringLiteral("NOMBRE"), 190},
                                         {QStringLiteral("LAST_ALTERED"), QStringLiteral("MODIFICADO"), 116}};
    // Procedures and functions share one column list, since both come with ROUTINE_NAME and
    // LAST_ALTERED.
    pConfigurarColumnas(gProcs, &datos.dsproc, rutinas);
    pConfigurarColumnas(gFunc, &datos.dsfunc, rutinas);
    pConfigurarColumnas(gTrig, &datos.dstrig,
                        {{QStringLiteral("Trigger"), {}, 112},
                         {QStringLiteral("Table"), {}, 90},
                         {QStringLiteral("Timing"), {}, 0},
                         {QStringLiteral("Event"), {}, 64}});
    pConfigurarColumnas(gEventos, &datos.dseventos,
                        {{QStringLiteral("EVENT_NAME"), {}, 197}, {QStringLiteral("LAST_ALTERED"), {}, 119}});

    // Every move or change of the tables list puts the columns query off by half a second.
    const auto reiniciar = [this] {
        // stop() then start() restarts the countdown: three row moves 200 ms apart start one
        // columns query, 500 ms after the third.
        TimerShowFields->stop();
        TimerShowFields->start();
    };
    // TimerShowFields is the connection context, so these connections end if the timer is
    // destroyed.
    connect(&datos.dstablas, &db::DataSource::currentChanged, TimerShowFields, reiniciar);
    connect(&datos.dstablas, &db::DataSource::dataSetChanged, TimerShowFields, reiniciar);
    connect(&datos.dstablas, &db::DataSource::recordChanged, TimerShowFields, reiniciar);

    // A table renamed or dropped anywhere in the program takes its windows with it.
    connect(&datos.catalogo, &CatalogoObjetos::cambiado, this, [this](const CambioObjeto &c) {
        // Only table changes matter here; a rename closes the windows under the old name, since
        // they were opened with it, and a drop under the dropped name.
        if (c.tipo != TipoObjeto::Tabla)
            return;
        if (c.cambio == TipoCambio::Renombrado)
            pCerrarVentanasDeTabla(c.anterior);
        else if (c.cambio == TipoCambio::Eliminado)
            pCerrarVentanasDeTabla(c.nombre);
    });
}

// Returns empty when the query is closed, has no current row (currentRow() below 0) or lacks the
// field; otherwise the field's text for the cell at the current row.
QString Tfmain::fValorActual(const db::Query &query, const QString &campo)
{
    if (!query.isActive() || query.currentRow() < 0)
        return {};
    const db::Field *f = query.findField(campo);
    return f ? f->textOf(query.cellAt(query.currentRow(), f->index())) : QString();
}

// Opens the database of the current row: loads it, switches the panel to the objects page on the
// tables tab and shows the name in txtdatabase.
void Tfmain::pAbrirBaseDeDatos()
{
    Td &datos = this->datos();
    // With no current row nothing happens and no message is shown.
    if (!datos.qdatabase.isActive() || datos.qdatabase.currentRow() < 0)
        return;
    // BaseDatos must be set before the load, because pCargarBaseDeDatos reads it.
    BaseDatos = fValorActual(datos.qdatabase, QStringLiteral("Database"));

    dialogs::CursorDeEspera cursor;
    try {
        pRefrescar([this] { pCargarBaseDeDatos(); });
        pHabilitarAccionesPorTag(ac1, QStringLiteral(" 0  99 98 "), true);
        listas->setCurrentWidget(pag2);
        pcData->setCurrentWidget(tsTablas);
        gTablas->setFocus();
        cursor.restore();
        txtdatabase->setText(QStringLiteral("DATABASE: ") + BaseDatos);
    } catch (const db::DbError &e) {
        // If loading throws, the page switch and label update are skipped, so the panel stays on
        // the databases list; the cursor is restored before the message box appears.
        cursor.restore();
        dialogs::fMsgSistema(e.message(), dialogs::mbIconError);
    }
}

// Clears grid and dataset filters so the new database's lists are not hidden by filters set on the
// previous one.
void Tfmain::pCargarBaseDeDatos()
{
    Td &datos = this->datos();
    for (grid::tDBGrid7 *g : {gTablas, gFunc, gEventos})
        g->pQuitarFiltros();
    for (db::Query *q : {&datos.tablas, &datos.proc, &datos.func, &datos.eventos}) {
        q->setFiltered(false);
        q->setFilter(QString());
    }

    // A table picked in the previous database must not carry over.
    datos.stablasel.clear();

    // The default database changes on the live session, so what the query and script windows
    // hold on it (an open transaction, temporary tables, @variables, their result sets) stays.
    // The switch and every list run as one request off the GUI thread, behind one wait form.
    // A session the server dropped fails the switch; pRefrescar then reconnects and says so.
    const QString base = BaseDatos;
    // The name is copied into the callback, so it switches to the database picked now even if
    // BaseDatos changes before the callback runs.
    datos.catalogo.pCargarBase(BaseDatos, [base](db::Connection &c) { c.selectDatabase(base); });
}

// Loads the columns of the current table into datos.campos; nothing happens without a current row
// or while the tables query is not browsing, for example during an edit.
void Tfmain::pMostrarCampos()
{
    Td &datos = this->datos();
    if (!datos.tablas.isActive() || datos.tablas.currentRow() < 0
        || datos.tablas.state() != db::DataSetState::Browse)
        return;
    // A session the server dropped is opened again (with the lists) before the columns load.
    fRecuperarConexion();
    datos.campos.close();
    // The table name is passed through db::fNombreSQL before it is joined into the SHOW statement.
    datos.campos.setSql(QStringLiteral("SHOW fields from ")
                        + db::fNombreSQL(fValorActual(datos.tablas, QStringLiteral("TABLE_NAME"))));
    dialogs::pAbrirConEspera(datos.campos, dialogs::fTextoEspera());
}

// Maps a header click to a column name and hands it to the catalog; an index outside the model's
// columns is ignored.
void Tfmain::pTituloClic(grid::tDBGrid7 *grilla, int columna)
{
    const QStringList nombres = grilla->dataSetModel()->columnNames();
    if (columna < 0 || columna >= nombres.size())
        return;
    const std::pair<grid::tDBGrid7 *, TipoObjeto> listasOrdenables[] = {
        {gTablas, TipoObjeto::Tabla},
        {gEventos, TipoObjeto::Evento},
        {gProcs, TipoObjeto::Procedimiento},
        {gFunc, TipoObjeto::Funcion},
    };
    // Only the four listed grids are orderable; a click from any other grid changes nothing, and a
    // match passes its object kind with the column name to catalogo.pInvertirOrden.
    for (const auto &[g, lista] : listasOrdenables) {
        if (g == grilla)
            datos().catalogo.pInvertirOrden(lista, nombres.at(columna));
    }
}
