// The table window: its pages, lists and status bar, how its lists load, and its keys.
#include "Tftabla.h"
#include "Tfcrearcolumna.h"
#include "Tfcrearfk.h"

#include "editor/SqlEditor.h"
#include "forms/TMsgTransaccion.h"
#include "forms/Td.h"
#include "grid/ColumnasLista.h"
#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"

#include "db/ErrorDisplay.h"
#include "db/SqlNames.h"
#include "dialogs/MsgST.h"
#include "dialogs/PanelTitulado.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/WaitCursor.h"
#include "dialogs/TextoEspera.h"
#include "sqlgen/TextFormat.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace schema {

namespace {

using dialogs::fConTitulo;

// Makes a list grid through grid::fNuevaGrillaLista, then adds multi-row selection and whole-row
// selection to the options it came with. A caller that wants single selection clears dgMultiSelect
// afterwards, as the trigger grid does.
grid::tDBGrid7 *fGrilla(const char *nombre, const QString &archivo, bool filtros, QWidget *parent)
{
    grid::tDBGrid7 *g = grid::fNuevaGrillaLista(nombre, archivo, parent, filtros);
    g->setOptions(g->Options() | grid::tDBGrid7::dgMultiSelect | grid::tDBGrid7::dgRowSelect);
    return g;
}

// SHOW TRIGGERS LIKE reads its value as a pattern: "_" and "%" in a table's name must
// match only themselves.
QString fPatronExacto(const QString &nombre)
{
    QString p;
    // Each backslash, underscore and percent gets a backslash before it, so the name a_b%c becomes
    // the pattern a\_b\%c. Doubling a backslash in the name keeps it from escaping the character
    // after it.
    for (const QChar c : nombre) {
        if (c == u'\\' || c == u'_' || c == u'%')
            p += u'\\';
        p += c;
    }
    return p;
}

} // namespace

// Each query is bound to the data module's connection, and each data source to its query, before
// any widget exists; pConfigurarListas later wires the grids to these sources.
Tftabla::Tftabla(Td &datos, QWidget *parent)
    : Tamdi(datos, parent),
      qestruc(&datos.cx),
      qindex(&datos.cx),
      qfk(&datos.cx),
      trig(&datos.cx),
      qddl(&datos.cx),
      dsqestruc(&qestruc),
      dsqindex(&qindex),
      dsqfk(&qfk),
      dstrig(&trig)
{
    setWindowTitle(QStringLiteral("Tabla"));
    // The actions must exist first, because the toolbars and menus built by the page builders add
    // them and would otherwise receive the null pointers the members start with.
    pCrearAcciones();

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    pc->setStyleSheet(QStringLiteral("QTabBar::tab { height: 40px; padding: 0 12px; }"));
    tsEstructura = fCrearPaginaEstructura();
    // fCrearPaginaDDL also sets txtbuscar and mddl, which the tab handler below and pMostrarDDL
    // use.
    tsDDL = fCrearPaginaDDL();
    tsDisenador = fCrearPaginaDisenador();
    pc->addTab(tsEstructura, QStringLiteral("Estructura"));
    pc->addTab(tsDDL, QStringLiteral("DDL"));
    pc->addTab(tsDisenador, QStringLiteral("Diseñador Visual"));

    auto *estado = new QStatusBar(this);
    estado->setObjectName(QStringLiteral("StatusBar1"));
    estado->setSizeGripEnabled(false);
    stActualizar = new QLabel(QStringLiteral("F5:  Actualizar"), estado);
    stActualizar->setObjectName(QStringLiteral("stActualizar"));
    stActualizar->setMinimumWidth(120);
    stColumnas = new QLabel(QStringLiteral("Columnas: "), estado);
    stColumnas->setObjectName(QStringLiteral("stColumnas"));
    estado->addWidget(stActualizar);
    estado->addWidget(stColumnas, 1);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(pc, 1);
    l->addWidget(estado);

    // This can only run after the pages exist, since it configures the four grids they create.
    pConfigurarListas();

    // Showing the DDL page reloads SHOW CREATE TABLE only when the opener has set bactivar through
    // setReleerAlMostrar. A failed reload is shown by pEjecutarSeguro, and the search box gets the
    // focus either way.
    connect(pc, &QTabWidget::currentChanged, this, [this] {
        if (pc->currentWidget() != tsDDL || !bactivar)
            return;
        db::pEjecutarSeguro([this] { CargarDDL(); });
        txtbuscar->setFocus();
    });
}

Tftabla::~Tftabla() = default;

QWidget *Tftabla::fCrearPaginaEstructura()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsEstructura"));
    auto *aviso = new QLabel(QStringLiteral("Para eliminar el AUTO_INCREMENT, solo modifique la columna"), pagina);
    aviso->setObjectName(QStringLiteral("lblAutoIncremento"));

    ToolBar1 = new QToolBar(pagina);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->addActions({accrearcampo, acmodificarcampo, aceliminarcampo, acrefrescar, acsubir});
    ToolBar1->addSeparator();
    ToolBar1->addAction(acbajar);
    ToolBar1->addSeparator();
    ToolBar1->addAction(accrearconstraint);
    ToolBar1->addSeparator();
    ToolBar1->addAction(accrearindice);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aceliminarllaveprimaria);
    ToolBar1->addSeparator();
    ToolBar1->addActions({acCopiarFields, acSQL, acCrearAlterTableSel});

    // Column and index grids allow filters; the trigger and constraint grids do not.
    g11 = fGrilla("g11", QStringLiteral("grid_A4CB75AD-E3BC-4E19-B358-236EAA44B8CD"), true, pagina);
    G12 = fGrilla("G12", QStringLiteral("grid_47403772-DC40-4A9A-9415-1F91FEF69A95"), true, pagina);
    g13 = fGrilla("g13", QStringLiteral("grid_F8AF76D6-ECED-407E-AFF7-9C45C9C5D08C"), false, pagina);
    gfk = fGrilla("gfk", QString(), false, pagina);
    // The trigger grid keeps single-row selection, since its double click opens the one current
    // trigger.
    g13->setOptions(g13->Options() & ~grid::tDBGrid7::dgMultiSelect);
    gfk->setAlternatingRowColors(true);
    // The constraint grid shades alternate rows light grey, so rows of one multi-column constraint
    // stay readable.
    QPalette paleta = gfk->palette();
    paleta.setColor(QPalette::AlternateBase, QColor(0xF1, 0xF1, 0xF1));
    gfk->setPalette(paleta);

    // Each of the three grids gets a new menu, stored through the pointer to its member. The menu
    // pops up at the click point, mapped from the grid's viewport to the screen. The trigger grid
    // gets no context menu.
    for (auto [g, menu] : {std::pair{g11, &pmCampos}, std::pair{G12, &pmIndices}, std::pair{gfk, &pmConstraints}}) {
        *menu = new QMenu(this);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [g = g, menu = *menu](const QPoint &p) { menu->popup(g->viewport()->mapToGlobal(p)); });
    }
    // The menus are filled only here, because the loop above is what creates them.
    pmCampos->setObjectName(QStringLiteral("pmCampos"));
    pmCampos->addAction(acmodificarcampo);
    pmCampos->addAction(accrearcampo);
    pmCampos->addAction(aceliminarcampo);
    pmCampos->addSeparator();
    pmCampos->addAction(acautoincremento);
    pmCampos->addAction(acresetautoincremento);
    pmCampos->addSeparator();
    pmCampos->addAction(accrearindice);
    pmCampos->addAction(accrearconstraint);
    pmIndices->setObjectName(QStringLiteral("pmIndices"));
    pmIndices->addAction(aceliminarindice);
    pmIndices->addSeparator();
    pmIndices->addAction(aceliminarllaveprimaria);
    pmConstraints->setObjectName(QStringLiteral("pmConstraints"));
    pmConstraints->addAction(aceliminarconstraint);

    auto *derecha = new QSplitter(Qt::Vertical, pagina);
    derecha->setObjectName(QStringLiteral("divDerecha"));
    derecha->addWidget(fConTitulo(QStringLiteral("INDICES"), G12, derecha));
    derecha->addWidget(fConTitulo(QStringLiteral("TRIGGERS (Doble Clic)"), g13, derecha));
    derecha->addWidget(fConTitulo(QStringLiteral("CONSTRAINTS"), gfk, derecha));
    auto *division = new QSplitter(Qt::Horizontal, pagina);
    division->setObjectName(QStringLiteral("div1"));
    division->addWidget(fConTitulo(QStringLiteral("LISTA DE CAMPOS DE LA TABLA"), g11, division));
    division->addWidget(derecha);
    // The column list gets three fifths of the width and the index, trigger and constraint column
    // two fifths.
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);

    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(aviso);
    l->addWidget(ToolBar1);
    l->addWidget(division, 1);

    // Enter and a double click on a column change it; a double click on a trigger edits it.
    for (grid::tDBGrid7 *g : {g11, G12, g13, gfk})
        g->installEventFilter(this);
    // Mouse events of a scroll area reach its viewport, not the grid, so double clicks are
    // filtered there. Keys are filtered on the grids themselves.
    g11->viewport()->installEventFilter(this);
    g13->viewport()->installEventFilter(this);
    return pagina;
}

// Builds a layout only: no signal is connected here, and the designer list is not filled in this
// document.
QWidget *Tftabla::fCrearPaginaDisenador()
{
    // An empty drawing area with its small panel; nothing else happens on this page.
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsDisenador"));
    auto *area = new QWidget(pagina);
    area->setObjectName(QStringLiteral("pnlDibujo"));
    area->setAttribute(Qt::WA_StyledBackground);
    area->setStyleSheet(QStringLiteral("#pnlDibujo { background: white; border: 1px solid silver; }"));
    auto *panel = new QWidget(pagina);
    panel->setObjectName(QStringLiteral("pnlDisenador"));
    panel->setFixedWidth(200);
    auto *barra = new QToolBar(panel);
    barra->setObjectName(QStringLiteral("ToolBarDisenador"));
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    barra->addActions({accrearcampo, acmodificarcampo, aceliminarcampo});
    lstDisenador = new QListWidget(panel);
    lstDisenador->setObjectName(QStringLiteral("lstDisenador"));
    auto *lp = new QVBoxLayout(panel);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(barra);
    lp->addWidget(lstDisenador, 1);
    auto *l = new QHBoxLayout(pagina);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(area, 1);
    l->addWidget(panel);
    return pagina;
}

void Tftabla::pConfigurarListas()
{
    // Each entry names a field of the query's result, with the column's width in pixels.
    grid::pConfigurarColumnas(g11, &dsqestruc,
                              {{QStringLiteral("COLUMN_NAME"), {}, 150},
                               {QStringLiteral("COLUMN_TYPE"), {}, 130},
                               {QStringLiteral("IS_NULLABLE"), {}, 80},
                               {QStringLiteral("COLUMN_DEFAULT"), {}, 110},
                               {QStringLiteral("COLUMN_KEY"), {}, 80},
                               {QStringLiteral("EXTRA"), {}, 120}});
    grid::pConfigurarColumnas(G12, &dsqindex,
                              {{QStringLiteral("Key_name"), {}, 140}, {QStringLiteral("Column_name"), {}, 120}});
    grid::pConfigurarColumnas(g13, &dstrig,
                              {{QStringLiteral("Trigger"), {}, 120},
                               {QStringLiteral("Event"), {}, 60},
                               {QStringLiteral("Timing"), {}, 60},
                               {QStringLiteral("Definer"), {}, 120}});
    grid::pConfigurarColumnas(gfk, &dsqfk,
                              {{QStringLiteral("CONSTRAINT_NAME"), {}, 130},
                               {QStringLiteral("COLUMN_NAME"), {}, 100},
                               {QStringLiteral("REFERENCED_TABLE_NAME"), {}, 130},
                               {QStringLiteral("REFERENCED_COLUMN_NAME"), {}, 130}});
    // A header click sorts by that column's field. The logical section index picks the name from
    // the model's column list, and an index outside that list does nothing. The sort runs through
    // pEjecutarSeguro, so a failure is shown and does not escape the slot.
    connect(g11->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logica) {
        const QStringList nombres = g11->dataSetModel()->columnNames();
        if (logica >= 0 && logica < nombres.size())
            db::pEjecutarSeguro([this, campo = nombres.at(logica)] { pOrdenarPor(campo); });
    });
}

// pPrepararConsultas compares with startsWith, so a statement that begins with this text and
// continues, such as one with an ORDER BY added, is kept across reloads.
QString Tftabla::fTextoSQL()
{
    return QStringLiteral("SELECT  *   \n\nFROM INFORMATION_SCHEMA.COLUMNS\n"
                          "WHERE TABLE_NAME =  :tabla  AND TABLE_SCHEMA = :db");
}

// The statements of the lists, parameters bound (never spliced in).
void Tftabla::pPrepararConsultas()
{
    // The connection's current database fills both schema parameters.
    const QString base = datos().cx.database();
    if (!qestruc.sql().startsWith(fTextoSQL()))
        qestruc.setSql(fTextoSQL());
    qestruc.setParam(QStringLiteral("tabla"), stabla);
    qestruc.setParam(QStringLiteral("db"), base);
    // A table name is an identifier, which a bound parameter cannot stand for, so it goes into the
    // text through db::fNombreSQL.
    qindex.setSql(QStringLiteral("show index from ") + db::fNombreSQL(stabla));
    qfk.setSql(QStringLiteral("select\n*\nfrom\n    information_schema.key_column_usage\nwhere\n table_schema =:esquema\n"
                              "and \ntable_name =:tabla\norder by referenced_table_name"));
    qfk.setParam(QStringLiteral("esquema"), base);
    qfk.setParam(QStringLiteral("tabla"), stabla);
    trig.setSql(QStringLiteral("show triggers like :tabla"));
    // The escaped name keeps, for example, the table a_b from also listing the triggers of a table
    // named axb.
    trig.setParam(QStringLiteral("tabla"), fPatronExacto(stabla));
    qddl.setSql(QStringLiteral("SHOW CREATE TABLE ") + db::fNombreSQL(stabla));
}

// Resetting the text to fTextoSQL drops any ORDER BY before the full reload, so the columns come
// back in the server's order.
void Tftabla::CargarDatosTabla()
{
    qestruc.close();
    qestruc.setSql(fTextoSQL());
    pRecargar(QString());
}

void Tftabla::pRecargar(const QString &campo)
{
    // An empty argument means the column current before the reload. The row number is read before
    // reopening, for when that name is gone.
    const QString volverA = campo.isEmpty() ? fCampoActual() : campo;
    const int fila = qestruc.isActive() ? qestruc.currentRow() : -1;
    pPrepararConsultas();
    // The other four lists are closed so that the run opens them again with the text just set.
    for (db::Query *q : {&qindex, &qfk, &trig, &qddl})
        q->close();
    // One run, one wait form: the lists come back together, as the server has the table.
    dialogs::pAbrirConEspera({&qestruc, &qindex, &qfk, &trig, &qddl}, dialogs::fTextoEspera());
    // The count and the DDL text are refreshed only after every list has come back.
    pMostrarCantidad();
    pMostrarDDL();
    // A column gone (dropped, renamed) leaves the list on the same row number.
    if (!pIrACampo(volverA) && fila >= 0 && qestruc.rowCount() > 0)
        qestruc.setRecNo(std::min(fila, qestruc.rowCount() - 1) + 1);
}

// Reads only the DDL again. The column, index, constraint and trigger lists stay as they were.
void Tftabla::CargarDDL()
{
    // The wait cursor stays for the whole function and is restored when the object goes out of
    // scope, even if the open throws.
    const dialogs::CursorDeEspera cursor;
    qddl.close();
    qddl.setSql(QStringLiteral("SHOW CREATE TABLE ") + db::fNombreSQL(stabla));
    dialogs::pAbrirConEspera(qddl, dialogs::fTextoEspera());
    pMostrarDDL();
}

void Tftabla::pMostrarDDL()
{
    // The second column: the CREATE TABLE text, or the CREATE VIEW text of a view.
    if (qddl.isActive() && qddl.fieldCount() > 1 && !qddl.isEmpty()) {
        qddl.first();
        mddl->setText(qddl.field(1).asString());
    }
}

// Reloads only the trigger list, with the same escaped pattern pPrepararConsultas binds.
void Tftabla::Ver_Triggers()
{
    trig.close();
    trig.setSql(QStringLiteral("show triggers like :tabla"));
    trig.setParam(QStringLiteral("tabla"), fPatronExacto(stabla));
    dialogs::pAbrirConEspera(trig, dialogs::fTextoEspera());
}

// Only the column list is reopened, with any ORDER BY it has. The current column is found again by
// name, not by row.
void Tftabla::Actualizar_records()
{
    const QString campo = fCampoActual();
    pPrepararConsultas();
    dialogs::pAbrirConEspera(qestruc, dialogs::fTextoEspera());
    pMostrarCantidad();
    pIrACampo(campo);
}

void Tftabla::pMostrarCantidad()
{
    // The "?" in the text takes the count, so twelve columns show "Columnas: 12". An inactive list
    // shows 0.
    stColumnas->setText(sqlgen::fFormatearConValores(QStringLiteral("Columnas: ?"),
                                                     {qestruc.isActive() ? qestruc.recordCount() : 0}));
}

// Reads the cell through cellAt without moving the query's current row. An inactive query, a row
// outside 0..rowCount-1 or an unknown field name all give an empty string.
QString Tftabla::fValor(const db::Query &q, int fila, const QString &campo) const
{
    if (!q.isActive() || fila < 0 || fila >= q.rowCount())
        return {};
    const db::Field *f = q.findField(campo);
    return f ? f->textOf(q.cellAt(fila, f->index())) : QString();
}

QString Tftabla::fCampoActual() const
{
    return fValor(qestruc, qestruc.currentRow(), QStringLiteral("COLUMN_NAME"));
}

// A linear scan for the first row whose COLUMN_NAME equals the name exactly, case included. The
// row found is made current through the 1-based setRecNo. An empty name or an inactive list
// returns false without scanning.
bool Tftabla::pIrACampo(const QString &nombre)
{
    if (nombre.isEmpty() || !qestruc.isActive())
        return false;
    for (int fila = 0; fila < qestruc.rowCount(); ++fila) {
        if (fValor(qestruc, fila, QStringLiteral("COLUMN_NAME")) == nombre) {
            qestruc.setRecNo(fila + 1);
            return true;
        }
    }
    return false;
}

bool Tftabla::fEjecutar(const QString &sql, const QString &volverA)
{
    // Every change of this window is DDL, which would commit an open transaction unasked.
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return false;
    bool ok = false;
    // The result is declared outside the try, so lastSucceeded can still be read after
    // raiseFailures has thrown.
    db::SqlRunResult r;
    try {
        db::fConContexto(QStringLiteral("al modificar la tabla ") + stabla, [&] {
            r = dialogs::fEjecutarSqlConEspera(datos().cx, sql, db::RunPolicy::GoOnAfterFailures);
            r.raiseFailures();
        });
        // This is reached only when no failure was raised, so a single failed statement makes the
        // function return false.
        ok = true;
    } catch (const db::DbError &e) {
        // "Cancelar" ends here too: the server rolled the statement back.
        db::showError(e);
    }
    // Whatever happened, this window's lists show what the server has now.
    db::pEjecutarSeguro([this, &volverA] { pRecargar(volverA); });
    // The other windows hear only of a change the server made: a refused statement (a DROP
    // of a column a key needs) changed nothing.
    if (r.lastSucceeded())
        db::pEjecutarSeguro(
            [this] { datos().catalogo.pNotificar({TipoObjeto::Tabla, TipoCambio::Modificado, stabla, {}}); });
    return ok;
}

// ---------------------------------------------------------------- showing and keys

void Tftabla::showEvent(QShowEvent *event)
{
    Tamdi::showEvent(event);
    // Only the first show sets up the load; showing the window again after hiding it reloads
    // nothing.
    if (bMostrada)
        return;
    bMostrada = true;
    // The window always opens on the structure page, whatever page was current before.
    pc->setCurrentWidget(tsEstructura);
    // The lists load right after the window's first paint, so it shows at once.
    bCargaPendiente = true;
    // update() schedules the paint whose Paint event, handled in event(), starts the load.
    update();
}

void Tftabla::pCargaInicial()
{
    // Without a table name there is nothing to load. A window hidden since it was shown waits for
    // nothing either.
    if (stabla.isEmpty() || isHidden())
        return;
    // Shown while another request holds the connection: the load is asked for again as
    // soon as that request is over, instead of being refused as busy.
    if (dialogs::fConexionOcupada(datos().cx)) {
        // The same function is registered to run again once the connection is free, so this path
        // can repeat until it finds the connection free.
        dialogs::pAlQuedarLibre(datos().cx, this, [this] { pCargaInicial(); });
        return;
    }
    try {
        CargarDatosTabla();
    } catch (const db::DbError &e) {
        // What failed while the window was being made.
        dialogs::fMsgError(QStringLiteral("ERROR: \n") + e.message(), QStringLiteral("Info(590)"));
    }
}

// The first Paint after showEvent queues pCargaInicial with a zero timer, so it runs after the
// paint has finished. The flag is cleared first, so later paints queue nothing.
bool Tftabla::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (bCargaPendiente) {
            bCargaPendiente = false;
            QTimer::singleShot(0, this, &Tftabla::pCargaInicial);
        }
        break;
    // Accepting ShortcutOverride makes Qt deliver F5 as a KeyPress, handled by keyPressEvent,
    // instead of matching it as a shortcut. Ctrl or Alt with F5 still goes on as a shortcut; Shift
    // does not.
    case QEvent::ShortcutOverride: {
        // F5 belongs to this window while its structure page is shown.
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_F5 && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && pc->currentWidget() == tsEstructura) {
            event->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return Tamdi::event(event);
}

// F5 without Ctrl or Alt on the structure page runs acrefrescar, whose trigger reloads the column
// list through pEjecutarSeguro. Any other key goes to Tamdi.
void Tftabla::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && pc->currentWidget() == tsEstructura) {
        acrefrescar->trigger();
        return;
    }
    Tamdi::keyPressEvent(event);
}

bool Tftabla::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: events still come while the lists are destroyed.
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // Enter on the column grid opens the change of the current column instead of reaching the
        // grid.
        if (watched == g11 && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            acmodificarcampo->trigger();
            return true;
        }
        // The grid gets F5 only if keyPressEvent leaves it unaccepted.
        if (tecla->key() == Qt::Key_F5 && (watched == g11 || watched == G12 || watched == g13 || watched == gfk)) {
            // Before the grid, which would take the key for itself.
            keyPressEvent(tecla);
            return tecla->isAccepted();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == g11->viewport()) {
            acmodificarcampo->trigger();
            return true;
        }
        if (watched == g13->viewport()) {
            // pAbrirTriggerActual runs through pEjecutarSeguro, so a failure is shown without
            // leaving the filter by an exception.
            db::pEjecutarSeguro([this] { pAbrirTriggerActual(); });
            return true;
        }
    }
    return Tamdi::eventFilter(watched, event);
}

// The dialog is made on the first call and reused afterwards, so it keeps its state between uses.
Tfcrearcolumna *Tftabla::fDialogoColumna()
{
    if (!m_columna)
        m_columna = std::make_unique<Tfcrearcolumna>(datos(), this);
    return m_columna.get();
}

// Made on first use like the column dialog, and returned unchanged on every later call.
Tfcrearfk *Tftabla::fDialogoFK()
{
    if (!m_fk)
        m_fk = std::make_unique<Tfcrearfk>(datos(), this);
    return m_fk.get();
}

} // namespace schema
