/*
 * Implements the data grid on a QTableView. A DataSetModel shows the rows of the DataSource's
 * query. Helper objects own the filter bar, type-ahead, dataset hooks, keys, column bookkeeping,
 * colours, totals, layout saving and the report, and many p-methods only forward to them. The
 * view's current cell and the query's current record follow each other both ways, guarded by
 * m_sincronizando. Setup ends in Loaded, queued from the constructor. FbDestruyendo, set first in
 * the destructor, makes every handler that tests it return at once. The viewport keeps a bottom
 * strip for the status line and the totals row.
 */
#include "TcustomDBGrid7.h"

#include "DataSetModel.h"
#include "GridColumnas.h"
#include "GridCornerButton.h"
#include "GridDataSetHooks.h"
#include "GridDelegate.h"
#include "GridExport.h"
#include "GridFilterBar.h"
#include "GridFormato.h"
#include "GridKeys.h"
#include "GridLayoutMenu.h"
#include "GridLayoutStore.h"
#include "GridOptionsMenu.h"
#include "GridPrompts.h"
#include "GridReport.h"
#include "GridStatusBar.h"
#include "GridTotals.h"
#include "GridTypeAhead.h"
#include "TMyEdit.h"

#include "dialogs/WaitCursor.h"

#include "db/DataSource.h"
#include "db/DisabledControls.h"
#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QUuid>

namespace grid {

namespace {

const QColor ColorBtnPopUp(0x00, 0x00, 0xFF);
const QColor ColorBtnFiltro(0xC0, 0xC0, 0xC0);

// The symbols of the two corner buttons: a menu arrow and a cross.
const QString SimboloMenu = QStringLiteral("\u25BC");
const QString SimboloQuitarFiltros = QStringLiteral("\u2716");

} // namespace

TcustomDBGrid7::TcustomDBGrid7(QWidget *parent)
    : QTableView(parent),
      FOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs
               | dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack)
{
    // Every helper exists before any signal below is connected, because the connected handlers
    // call straight into them.
    m_filtros = std::make_unique<GridFilterBar>(this);
    m_busqueda = std::make_unique<GridTypeAhead>(this);
    m_hooks = std::make_unique<GridDataSetHooks>(this);
    m_teclas = std::make_unique<GridKeys>(this);
    m_columnas = std::make_unique<GridColumnas>(this);
    m_colores = std::make_unique<GridFormato>(this);
    m_totales = std::make_unique<GridTotals>(this);

    m_model = new DataSetModel(this);
    setModel(m_model);
    auto *delegate = new GridDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &GridDelegate::enterPressed, this, [this] { m_teclas->enterAbajo(); });

    // Rows and columns scroll whole, like the cells of a classic data grid.
    setHorizontalScrollMode(ScrollPerItem);
    setVerticalScrollMode(ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are a fixed height: the font's line height plus 4 pixels. updateGeometries sizes the
    // rows area in whole multiples of this height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(8);
    // The filter routes presses on the title row to eventFilter, which reports them through
    // FOnMouseDown.
    horizontalHeader()->viewport()->installEventFilter(this);

    FLabelBtnPopUp = new GridCornerButton(SimboloMenu, this);
    FLabelBtnPopUp->setColor(ColorBtnPopUp);
    FLabelBtnPopUp->setToolTip(QStringLiteral("Mostrar el menú de opciones"));
    FLabelBtnPopUp->setAccessibleName(QStringLiteral("Mostrar el menú de opciones"));
    connect(FLabelBtnPopUp, &GridCornerButton::clicked, this,
            [this] { FPopUp->popup(FLabelBtnPopUp->mapToGlobal(QPoint(0, 0))); });

    FLabelBtnFiltro = new GridCornerButton(SimboloQuitarFiltros, this);
    FLabelBtnFiltro->setColor(ColorBtnFiltro);
    FLabelBtnFiltro->setAccessibleName(QStringLiteral("Quitar los filtros"));
    // Its hint shows only for a grid that had its filter bar on from the start.
    if (FShowFilter)
        FLabelBtnFiltro->setToolTip(QStringLiteral("Quitar los filtros"));
    connect(FLabelBtnFiltro, &GridCornerButton::clicked, this, [this] {
        if (!FbDestruyendo)
            pQuitarFiltros();
    });

    FPopUp = new GridOptionsMenu(this);
    m_reporte = std::make_unique<GridReport>(this);
    connect(FPopUp->acGenerarReporte, &QAction::triggered, this, [this] {
        // A database error from the report is shown in a dialog instead of escaping the slot.
        try {
            m_reporte->pGenerarReporteFAST();
        } catch (const db::DbError &e) {
            db::showError(e);
        }
    });
    pConectarExportaciones(this);
    connectColumnMenu(this);
    FPopUp->acMostrarFiltros->setChecked(FShowFilter);
    connect(FPopUp->acMostrarFiltros, &QAction::triggered, this,
            [this] { pMostrarBarradeFiltros(FPopUp->acMostrarFiltros); });
    connect(FPopUp->acSeleccionarTodo, &QAction::triggered, this,
            [this] { pSeleccionarTodo(FPopUp->acSeleccionarTodo); });

    FRecno = new GridStatusBar(this);

    FTimerCalcularTotalesObjeto = new QTimer(this);
    FTimerCalcularTotalesObjeto->setSingleShot(true);
    // Single shot: each pSolicitarTotales restarts the timer, so a burst of dataset events is
    // summed once, IntervaloEventos after the last event.
    FTimerCalcularTotalesObjeto->setInterval(IntervaloEventos);
    connect(FTimerCalcularTotalesObjeto, &QTimer::timeout, this, &TcustomDBGrid7::pCalcularSumatoriasTotales);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TcustomDBGrid7::onAnchoColumna);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TcustomDBGrid7::onColumnaMovida);
    connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, &TcustomDBGrid7::pColocarFiltros);
    // The column helper is told about a reset on both sides: before it here, and after it in
    // onModeloReiniciado.
    connect(m_model, &DataSetModel::modelAboutToBeReset, this, [this] { m_columnas->antesDeReiniciar(); });
    connect(m_model, &DataSetModel::modelReset, this, &TcustomDBGrid7::onModeloReiniciado);
    connect(m_model, &DataSetModel::columnsChanged, this, &TcustomDBGrid7::onColumnasCambiadas);
    // After the grid's own handling of new columns, which puts them in field order.
    m_layout = std::make_unique<GridLayoutStore>(this);

    pAplicarOpciones();
    pAplicarLayoutColumnas();
    // This is called again from Loaded after FLoading is cleared, since the method returns at once
    // while FLoading is set.
    pEngancharDataSet();
    // The form sets the properties right after construction; the grid counts as loaded
    // once the event loop runs, unless the form calls Loaded() itself before.
    QMetaObject::invokeMethod(this, &TcustomDBGrid7::Loaded, Qt::QueuedConnection);
}

TcustomDBGrid7::~TcustomDBGrid7()
{
    // Set first, so the handlers reached by the saving and disconnecting below return early.
    FbDestruyendo = true;
    // The layout is saved while the header still holds every column and width.
    m_layout->pGuardarGrid();
    m_hooks->soltar();
    // The base classes' destruction still sends signals (the header lays itself out as
    // the window closes); none may reach the part of the grid that is gone by then.
    horizontalHeader()->disconnect(this);
    horizontalHeader()->viewport()->removeEventFilter(this);
    m_model->disconnect(this);
    itemDelegate()->disconnect(this);
    if (FDataSource)
        FDataSource->disconnect(this);
    FLabelBtnPopUp->disconnect(this);
    FLabelBtnFiltro->disconnect(this);
    for (QAction *a : FPopUp->actions())
        a->disconnect(this);
    FTimerCalcularTotalesObjeto->disconnect(this);
}

void TcustomDBGrid7::Loaded()
{
    // Loaded clears FLoading at its end, so a later call returns at once, whether it is the queued
    // call or a manual one.
    if (!FLoading || FbDestruyendo)
        return;
    m_layout->pCargarNombresArchivos();
    // File names come first; saved columns are restored only with FGuardaColumnasAutomatico.
    if (FGuardaColumnasAutomatico)
        m_layout->pCargarColumnas();
    const QList<QAction *> items = FPopUp->actions();
    if (!items.isEmpty()) {
        if (FShowDebug)
            pAvisar(this, QStringLiteral("loaded 6"));
        for (QAction *a : items) {
            const int tag = GridOptionsMenu::tagOf(a);
            if (tag == 21) {
                a->setVisible(false);
                break;
            }
            if (tag == 11) {
                a->setChecked(FUseFLocate);
                break;
            }
        }
    }
    FLoading = false;
    pEngancharDataSet();
    // The filter boxes are built in a later turn of the event loop, and pCrearFiltrosPendientes
    // checks the loading and destroying flags again at that point.
    QMetaObject::invokeMethod(this, &TcustomDBGrid7::pCrearFiltrosPendientes, Qt::QueuedConnection);
}

void TcustomDBGrid7::pCrearFiltrosPendientes()
{
    if (FLoading || FbDestruyendo || !FShowFilter || ColumnCount() == 0)
        return;
    // The order matters: boxes are built, then placed, then widths are capped. Only then is the
    // saved default column loaded, and pUbicarColumna selects it.
    pCrearFiltros();
    pColocarFiltros();
    pAnchoColumnas();
    m_layout->pCargarColPred();
    pUbicarColumna();
}

// ---------------------------------------------------------------- data

void TcustomDBGrid7::setDataSource(db::DataSource *source)
{
    // The same source again causes no reconnection and no refresh.
    if (FDataSource == source)
        return;
    if (FDataSource)
        disconnect(FDataSource, nullptr, this, nullptr);
    FDataSource = source;
    m_model->setDataSource(source);
    if (source) {
        connect(source, &db::DataSource::dataSetChanged, this, &TcustomDBGrid7::pActualizarEstado);
        connect(source, &db::DataSource::stateChanged, this, &TcustomDBGrid7::pActualizarEstado);
        connect(source, &db::DataSource::currentChanged, this, &TcustomDBGrid7::pActualizarEstado);
        // currentChanged reaches pActualizarEstado and then pSincronizarVista, in the order they
        // were connected.
        connect(source, &db::DataSource::currentChanged, this, &TcustomDBGrid7::pSincronizarVista);
        // Totals cover every row: rows streamed in after the first pass count once the load ends.
        connect(source, &db::DataSource::loadChanged, this, [this] {
            if (DataSet() && !DataSet()->isLoading())
                pSolicitarTotales();
        });
    }
    // Called directly so the status and current cell reflect the new source at once, including a
    // null one.
    pActualizarEstado();
    pSincronizarVista();
}

db::Query *TcustomDBGrid7::DataSet() const
{
    return FDataSource ? FDataSource->dataSet() : nullptr;
}

db::Field *TcustomDBGrid7::fieldAt(int logical) const
{
    db::Query *q = DataSet();
    // Returns null for an inactive query, or for an index outside either the model's columns or
    // the query's fields. The index is a model column, not a screen position.
    if (!q || !q->isActive() || logical < 0 || logical >= m_model->columnCount() || logical >= q->fieldCount())
        return nullptr;
    return &q->field(logical);
}

int TcustomDBGrid7::ColumnCount() const
{
    // Counts header sections, hidden ones included; the public methods below take visual positions
    // 0 to count-1.
    return horizontalHeader()->count();
}

int TcustomDBGrid7::columnaLogica(int i) const
{
    return horizontalHeader()->logicalIndex(i);
}

db::Field *TcustomDBGrid7::ColumnField(int i) const
{
    return fieldAt(columnaLogica(i));
}

bool TcustomDBGrid7::ColumnVisible(int i) const
{
    const int logical = columnaLogica(i);
    // An out-of-range position maps to logical -1 and so counts as not visible.
    return logical >= 0 && !horizontalHeader()->isSectionHidden(logical);
}

int TcustomDBGrid7::SelectedIndex() const
{
    const int n = ColumnCount();
    if (n == 0)
        return -1;
    // With no current cell, the method falls back to the last column used, clamped. For example,
    // m_ultimaColumna 7 with 5 columns gives logical 4. The result is converted to a visual
    // position.
    const int logical = currentIndex().isValid() ? currentIndex().column() : std::clamp(m_ultimaColumna, 0, n - 1);
    return horizontalHeader()->visualIndex(logical);
}

void TcustomDBGrid7::setSelectedIndex(int i)
{
    if (i < 0 || i >= ColumnCount())
        return;
    const int logical = columnaLogica(i);
    // The column is remembered even when no row is available below, so the next current cell lands
    // in it.
    m_ultimaColumna = logical;
    int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row < 0 && DataSet())
        row = DataSet()->currentRow();
    if (row < 0 || row >= m_model->rowCount())
        return;
    pFijarCeldaActual(m_model->index(row, logical));
}

// A multi-selection grid keeps its selected rows when the current cell moves.
void TcustomDBGrid7::pFijarCeldaActual(const QModelIndex &index)
{
    // NoUpdate moves only the current index and leaves the selected rows untouched.
    if (FOptions & dgMultiSelect)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else
        setCurrentIndex(index);
}

// Keeps the view's current row on the dataset's current record.
void TcustomDBGrid7::pSincronizarVista()
{
    // The flag stops the loop: pFijarCeldaActual fires currentChanged, which would otherwise write
    // the row back to the query.
    if (m_sincronizando || FbDestruyendo)
        return;
    db::Query *q = DataSet();
    const int row = q && q->isActive() ? q->currentRow() : -1;
    const int columns = m_model->columnCount();
    if (row < 0 || row >= m_model->rowCount() || columns == 0)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : std::clamp(m_ultimaColumna, 0, columns - 1);
    const QModelIndex index = m_model->index(row, column);
    if (currentIndex() == index)
        return;
    m_sincronizando = true;
    pFijarCeldaActual(index);
    m_sincronizando = false;
}

void TcustomDBGrid7::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_ultimaColumna = current.column();
    if (m_sincronizando || !current.isValid() || FbDestruyendo)
        return;
    db::Query *q = DataSet();
    // Moving between columns of the same row does not touch the query.
    if (!q || !q->isActive() || current.row() == q->currentRow())
        return;
    m_sincronizando = true;
    int row = current.row();
    try {
        // Leaving a record posts it, or drops a new one nothing was typed into. A posted
        // record keeps its place, so the row asked for is still the same row afterwards.
        if (q->state() == db::DataSetState::Insert && !q->modified()) {
            const int nuevo = q->currentRow();
            q->cancel();
            if (row > nuevo)
                --row;
        } else if (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert) {
            q->post();
        }
        // setRecNo is 1-based, so view row 4 is record 5. A row past recordCount leaves the record
        // where it is.
        if (row < q->recordCount())
            q->setRecNo(row + 1);
    } catch (const db::DbError &e) {
        // The flag is cleared before the dialog; pSincronizarVista then puts the view back on the
        // record the query kept.
        m_sincronizando = false;
        db::showError(e);
        pSincronizarVista();
        return;
    }
    m_sincronizando = false;
    // The view is realigned afterwards in case the query ended on another row than the one
    // clicked.
    pSincronizarVista();
}

void TcustomDBGrid7::onModeloReiniciado()
{
    // The column helper restores its state first; the current cell, status line and order
    // indicator follow.
    m_columnas->trasReiniciar();
    pSincronizarVista();
    pActualizarEstado();
    pMostrarIndicadorOrden();
}

void TcustomDBGrid7::pMostrarIndicadorOrden()
{
    // The rows' client-side order (its first field) shows in the titles, so that rows out of
    // the server's order never look as if the server had sent them so.
    QHeaderView *titulos = horizontalHeader();
    const db::Query *q = DataSet();
    const QString orden = q && q->isActive() ? q->indexFieldNames() : QString();
    // Only the first key counts. For example, "nombre DESC;id" shows a descending indicator on
    // "nombre".
    QString primero = orden.section(QLatin1Char(';'), 0, 0).trimmed();
    bool descendente = false;
    for (const QLatin1String palabra : {QLatin1String(" DESC"), QLatin1String(" ASC")}) {
        if (primero.endsWith(palabra, Qt::CaseInsensitive)) {
            descendente = palabra == QLatin1String(" DESC");
            primero = primero.chopped(palabra.size()).trimmed();
            break;
        }
    }
    // The name must match a model column exactly, case included; otherwise the indicator is
    // hidden.
    const int columna = primero.isEmpty() ? -1 : int(m_model->columnNames().indexOf(primero));
    titulos->setSortIndicatorShown(columna >= 0);
    if (columna >= 0)
        titulos->setSortIndicator(columna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TcustomDBGrid7::onColumnasCambiadas()
{
    m_columnas->columnasNuevas();
    // Filter boxes follow new columns only once loading is over.
    if (!FLoading && !FbDestruyendo)
        m_filtros->columnasNuevas();
}

// ---------------------------------------------------------------- settings

void TcustomDBGrid7::setOptions(TDBGridOptions options)
{
    FOptions = options;
    pAplicarOpciones();
}

void TcustomDBGrid7::setReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    pAplicarOpciones();
}

void TcustomDBGrid7::pAplicarOpciones()
{
    // Editing needs dgEditing and no FReadOnly. The model is told as well, so the view and the
    // model refuse edits together.
    const bool editable = (FOptions & dgEditing) && !FReadOnly;
    horizontalHeader()->setVisible(FOptions & dgTitles);
    verticalHeader()->setVisible(FOptions & dgIndicator);
    horizontalHeader()->setSectionResizeMode((FOptions & dgColumnResize) ? QHeaderView::Interactive
                                                                         : QHeaderView::Fixed);
    // dgColumnResize also decides whether columns can be dragged to a new position.
    horizontalHeader()->setSectionsMovable(FOptions & dgColumnResize);
    horizontalHeader()->setSectionsClickable(FOptions & dgTitleClick);
    // setShowGrid draws lines in both directions, so either option shows all of them.
    setShowGrid((FOptions & dgColLines) || (FOptions & dgRowLines));
    setTabKeyNavigation(FOptions & dgTabs);
    setSelectionBehavior((FOptions & dgRowSelect) ? SelectRows : SelectItems);
    setSelectionMode((FOptions & dgMultiSelect) ? ExtendedSelection : SingleSelection);
    setEditTriggers(editable ? (DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked) : NoEditTriggers);
    m_model->setEditable(editable);
}

// The indicator column is 18 pixels wide; with the filter bar the title row is 40 pixels
// high and its captions sit at the top, above the boxes.
void TcustomDBGrid7::pAplicarLayoutColumnas()
{
    verticalHeader()->setFixedWidth(AnchoIndicador);
    if (FShowFilter) {
        horizontalHeader()->setFixedHeight(AltoTitulosConFiltro);
        horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
        // Clearing the minimum and maximum releases the fixed height set while the filter bar was
        // on.
        horizontalHeader()->setMinimumHeight(0);
        horizontalHeader()->setMaximumHeight(QWIDGETSIZE_MAX);
        horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Recomputes the viewport margins and the status strip for the new title height.
    updateGeometries();
}

void TcustomDBGrid7::setFormato(TFormato formato)
{
    // An unchanged scheme is not reapplied; TFrmSeleccionarColores calls pAplicarFormato directly
    // to force it.
    if (formato == FFormato)
        return;
    FFormato = formato;
    if (!FbDestruyendo)
        pAplicarFormato();
}

void TcustomDBGrid7::pAplicarFormato()
{
    m_colores->pAplicarFormato(FFormato);
    viewport()->update();
}

void TcustomDBGrid7::setSumFields(const QString &fields)
{
    FSumFields = fields;
    // The boxes are recoloured and placed now; the totals follow after the timer.
    pColocarFiltros();
    pSolicitarTotales();
    viewport()->update();
}

void TcustomDBGrid7::setShowFooter(bool show)
{
    FShowFooter = show;
    // The footer changes fAlturaPie, so the strip under the rows is resized.
    pAplicarLayoutColumnas();
    viewport()->update();
}

void TcustomDBGrid7::setShowFilter(bool show)
{
    FShowFilter = show;
    // The title height is set first, so the boxes are built and placed in the new header. The
    // corner button, status line and menu items follow. Totals are recomputed at once instead of
    // through the timer.
    pAplicarLayoutColumnas();
    pCrearFiltros();
    pColocarFiltros();
    FLabelBtnFiltro->setVisible(show);
    pColocarEstado();
    // Every menu action tagged 10 carries the filter-bar state.
    for (QAction *a : FPopUp->actionsWithTag(10))
        a->setChecked(show);
    pCalcularSumatoriasTotales();
}

void TcustomDBGrid7::setNombreUnicoArchivo(const QString &name)
{
    FNombreUnico = name;
    // A blank name becomes "grid_" plus a fresh uppercase UUID, so each blank assignment yields a
    // new, distinct name.
    if (FNombreUnico.trimmed().isEmpty())
        FNombreUnico = QStringLiteral("grid_") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void TcustomDBGrid7::setTitulo(const QString &titulo)
{
    FTitulo = titulo;
    viewport()->update();
}

void TcustomDBGrid7::setFontSizeTotales(int size)
{
    FFontSizeTotales = size;
    // The font size only affects the layout while the totals row is shown.
    if (FShowFooter)
        updateGeometries();
    pColocarFiltros();
    viewport()->update();
}

void TcustomDBGrid7::setDrawFields(const QString &fields)
{
    FDrawFields = fields;
    viewport()->update();
}

// ---------------------------------------------------------------- status line and layout

QLabel *TcustomDBGrid7::labelEstado() const
{
    return FRecno;
}

QString TcustomDBGrid7::fTextoEstado() const
{
    return GridStatusBar::fTextoEstado(FDataSource);
}

void TcustomDBGrid7::pActualizarEstado()
{
    if (!FbDestruyendo)
        FRecno->actualizar(FDataSource);
}

// Height of the strip under the rows: the status line, and the totals row when shown.
int TcustomDBGrid7::fAlturaPie() const
{
    if (FShowFooter) {
        QFont f = font();
        f.setPointSize(FFontSizeTotales);
        // For example, a totals font 15 pixels high gives a 41-pixel strip. Without the footer,
        // the strip is the grid font's height plus 3.
        return QFontMetrics(f).height() + 26;
    }
    return fontMetrics().height() + 3;
}

QRect TcustomDBGrid7::areaDatos() const
{
    return viewport()->geometry();
}

void TcustomDBGrid7::updateGeometries()
{
    QTableView::updateGeometries();
    if (m_enGeometria || !FRecno)
        return;   // also while the constructor sets the model up
    // Guards against re-entry, since setViewportMargins below lays the view out again and calls
    // back into this method.
    m_enGeometria = true;
    // The table view gives the rows everything under the titles; the grid keeps a strip
    // at the bottom for its status line. The rows get a whole number of row heights, the
    // rest goes to the strip: a partly shown row would sit under the status line, or,
    // scrolled to the end, under the filter boxes of the title row.
    QMargins margins = viewportMargins();
    // The strip is never lower than the status bar itself.
    const int pie = std::max(fAlturaPie(), int(GridStatusBar::Alto));
    // The height under the titles, less the strip. For example, 200 available with 19-pixel rows
    // gives 200 % 19 = 10 extra pixels of margin, leaving 190 pixels: ten whole rows.
    const int disponible = viewport()->height() + margins.bottom() - pie;
    const int alto = verticalHeader()->defaultSectionSize();
    margins.setBottom(pie + (alto > 0 && disponible > alto ? disponible % alto : 0));
    // Margins are only set when they change, which avoids yet another layout pass.
    if (margins != viewportMargins())
        setViewportMargins(margins);
    pColocarEstado();
    m_enGeometria = false;
}

void TcustomDBGrid7::pColocarEstado()
{
    const int marco = frameWidth();
    const QRect datos = areaDatos();
    // The status line sits right under the rows area and runs from the frame edge to the rows'
    // right edge.
    FRecno->setGeometry(marco, datos.bottom() + 1, std::max(datos.right() + 1 - marco, 0), GridStatusBar::Alto);
    FRecno->raise();
    FLabelBtnPopUp->setGeometry(marco + 1, marco + 1, 18, 20);
    FLabelBtnPopUp->raise();
    // Without the filter bar, the button is parked at x -1000 instead of being hidden here;
    // setShowFilter sets its visibility.
    FLabelBtnFiltro->setGeometry(FShowFilter ? marco + 2 : -1000, marco + 22, 18, 20);
    FLabelBtnFiltro->raise();
}

void TcustomDBGrid7::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Every repaint refreshes the status text, so it follows scrolling and record moves without a
    // signal.
    pActualizarEstado();
}

void TcustomDBGrid7::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (FLoading || FbDestruyendo)
        return;
    pColocarEstado();
    FRecno->update();
    pColocarFiltros();
}

void TcustomDBGrid7::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Only horizontal scrolling shifts the columns under the filter boxes.
    if (dx != 0)
        pColocarFiltros();
}

// ---------------------------------------------------------------- columns

void TcustomDBGrid7::pAnchoColumnas()
{
    QHeaderView *header = horizontalHeader();
    for (int logical = 0; logical < header->count(); ++logical) {
        // Every column, hidden ones included, is capped at AnchoMaximoColumna; narrower columns
        // are left alone.
        if (header->sectionSize(logical) > AnchoMaximoColumna)
            header->resizeSection(logical, AnchoMaximoColumna);
    }
}

void TcustomDBGrid7::onAnchoColumna()
{
    if (FLoading || FbDestruyendo)
        return;
    pColocarFiltros();
    // Capping resizes the section again, so this handler runs once more and then finds nothing to
    // cap.
    pAnchoColumnas();
}

void TcustomDBGrid7::onColumnaMovida()
{
    if (m_moviendoColumnas || FLoading || FbDestruyendo)
        return;
    // The header knows the new order at once; the filter boxes follow it without waiting
    // for a turn of the event loop.
    m_busqueda->FLocate.clear();
    pColocarFiltros();
    pQuitarFiltros();
    pSolicitarTotales();
    pColorearSumFields();
}

void TcustomDBGrid7::pUbicarColumna()
{
    const QString nombre = FColumnaPredeterminada.trimmed();
    if (nombre.isEmpty() || ColumnCount() == 0)
        return;
    for (int i = 0; i < ColumnCount(); ++i) {
        const db::Field *f = ColumnField(i);
        // The first visible column whose field name matches, ignoring case, is selected. With no
        // match, the current cell stays where it is.
        if (f && ColumnVisible(i) && f->fieldName().compare(nombre, Qt::CaseInsensitive) == 0) {
            setSelectedIndex(i);
            return;
        }
    }
}

void TcustomDBGrid7::GotoFirstCell()
{
    if (ColumnCount() == 0)
        return;
    // The first row shown in the viewport, or -1 when no row is shown.
    const int top = rowAt(0);
    m_ultimaColumna = columnaLogica(0);
    if (top >= 0)
        pFijarCeldaActual(m_model->index(top, columnaLogica(0)));
    pColocarFiltros();
    if (db::Query *q = DataSet(); q && q->isActive()) {
        horizontalScrollBar()->setValue(0);
        // The query moves to the top row as well; setRecNo counts from 1.
        if (top >= 0 && q->currentRow() != top && top < q->recordCount()) {
            try {
                q->setRecNo(top + 1);
            } catch (const db::DbError &e) {
                db::showError(e);
            }
        }
    }
}

void TcustomDBGrid7::GotoNextCell()
{
    const int n = ColumnCount();
    if (n == 0)
        return;
    int i = SelectedIndex();
    if (i >= n)
        i = std::min(1, n - 1);
    const int top = rowAt(0);
    // The cell is set on the first row shown, not the current record, in the column SelectedIndex
    // reports.
    if (top >= 0 && i >= 0)
        pFijarCeldaActual(m_model->index(top, columnaLogica(i)));
    pColocarFiltros();
}

// ---------------------------------------------------------------- operations

void TcustomDBGrid7::pSeleccionarTodo(QObject *)
{
    db::Query *q = DataSet();
    if (!q || !q->isActive())
        return;
    dialogs::CursorDeEspera cursor;
    clearSelection();
    try {
        const db::DisabledControls controles(q);
        // The walk ends on the last record, like marking every row one after another.
        q->first();
        q->last();
    } catch (const db::DbError &e) {
        // The cursor is restored before the error dialog; otherwise it is restored when it goes
        // out of scope.
        cursor.restore();
        db::showError(e);
        return;
    }
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    if (rows > 0 && columns > 0) {
        // One call selects whole rows for every row the model holds after the walk.
        selectionModel()->select(QItemSelection(m_model->index(0, 0), m_model->index(rows - 1, columns - 1)),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void TcustomDBGrid7::pMostrarBarradeFiltros(QObject *Sender)
{
    auto *item = qobject_cast<QAction *>(Sender);
    // Without a checkable action as sender, the call toggles the filter bar.
    const bool mostrar = item ? item->isChecked() : !FShowFilter;
    setShowFilter(mostrar);
}

void TcustomDBGrid7::pSolicitarTotales()
{
    if (FLoading || FbDestruyendo)
        return;
    FTimerCalcularTotalesObjeto->start();
}

void TcustomDBGrid7::pCalcularSumatoriasTotales()
{
    // Sums at once, bypassing the timer that pSolicitarTotales uses.
    m_totales->pCalcularSumatoriasTotales();
}

// ---------------------------------------------------------------- filter bar

void TcustomDBGrid7::pCrearFiltros()
{
    if (!FbDestruyendo)
        m_filtros->pCrearFiltros();
}

void TcustomDBGrid7::pAsegurarFiltros()
{
    if (!FbDestruyendo)
        m_filtros->pAsegurarFiltros();
}

void TcustomDBGrid7::pColocarFiltros()
{
    if (!FbDestruyendo)
        m_filtros->pColocarFiltros();
}

void TcustomDBGrid7::pFiltrar()
{
    if (!FbDestruyendo)
        m_filtros->pFiltrar();
}

void TcustomDBGrid7::pQuitarFiltros()
{
    if (!FbDestruyendo)
        m_filtros->pQuitarFiltros();
}

void TcustomDBGrid7::pColorearSumFields()
{
    if (!FbDestruyendo)
        m_filtros->pColorearSumFields();
}

TMyEdit *TcustomDBGrid7::filtro(int i) const
{
    // Takes a visual position, while the filter bar is indexed by logical column; out-of-range
    // positions give null.
    return i >= 0 && i < ColumnCount() ? m_filtros->filtro(columnaLogica(i)) : nullptr;
}

TMyEdit *TcustomDBGrid7::total(int i) const
{
    return i >= 0 && i < ColumnCount() ? m_filtros->total(columnaLogica(i)) : nullptr;
}

bool TcustomDBGrid7::filtrosConstruidos() const
{
    return m_filtros->construidos();
}

QString TcustomDBGrid7::textoBusqueda() const
{
    return m_busqueda->FLocate;
}

// ---------------------------------------------------------------- dataset events

void TcustomDBGrid7::pEngancharDataSet()
{
    if (FLoading || FbDestruyendo)
        return;
    if (db::Query *q = DataSet())
        m_hooks->enganchar(q);
}

void TcustomDBGrid7::pTrasEventoDataSet(int evento)
{
    if (FbDestruyendo)
        return;
    // After an open, widths are capped and the boxes are ensured and placed. Every event then asks
    // for totals and emits the signal.
    if (evento == GridDataSetHooks::AfterOpen) {
        pAnchoColumnas();
        pAsegurarFiltros();
        pColocarFiltros();
    }
    pSolicitarTotales();
    emit eventoDataSetProcesado();
}

// ---------------------------------------------------------------- keys, mouse and editing

void TcustomDBGrid7::keyPressEvent(QKeyEvent *event)
{
    // When GridKeys consumes the key, the view never sees it and trasTecla is skipped.
    if (m_teclas->antesDeTecla(event))
        return;
    QTableView::keyPressEvent(event);
    m_teclas->trasTecla(event);
}

void TcustomDBGrid7::keyReleaseEvent(QKeyEvent *event)
{
    QTableView::keyReleaseEvent(event);
    m_teclas->teclaSoltada(event);
}


void TcustomDBGrid7::keyboardSearch(const QString &)
{
    // Typing on the grid is its own type-ahead search, not the view's jump to an item.
}

void TcustomDBGrid7::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    // Only left presses are handled, after the base class has already moved the current cell.
    if (event->button() != Qt::LeftButton || FbDestruyendo)
        return;
    pColocarFiltros();
    if (FOnMouseDown) {
        // Coordinates are taken inside the grid's frame, as in eventFilter, so presses on rows and
        // on titles share one coordinate system.
        const QPoint p = viewport()->mapTo(this, event->position().toPoint()) - QPoint(frameWidth(), frameWidth());
        FOnMouseDown(this, Qt::LeftButton, event->modifiers(), p.x(), p.y());
    }
}

bool TcustomDBGrid7::eventFilter(QObject *object, QEvent *event)
{
    // A press on the title row is a press on the grid as well.
    if (object == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress && !FbDestruyendo) {
        const auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::LeftButton && FOnMouseDown) {
            const QPoint p = horizontalHeader()->viewport()->mapTo(this, m->position().toPoint())
                - QPoint(frameWidth(), frameWidth());
            FOnMouseDown(this, Qt::LeftButton, m->modifiers(), p.x(), p.y());
        }
    }
    // The press is still passed on, so the header keeps handling clicks and resizes.
    return QTableView::eventFilter(object, event);
}

void TcustomDBGrid7::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    m_teclas->alSalir();
}

bool TcustomDBGrid7::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool editing = QTableView::edit(index, trigger, event);
    // GridKeys hears of the editor only when one actually opened.
    if (editing && state() == EditingState)
        m_teclas->alAbrirEditor(index.row());
    return editing;
}

void TcustomDBGrid7::pAplicarEditor()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        // The editor's value is written to the model before the editor closes; NoHint leaves the
        // current cell where it is.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TcustomDBGrid7::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // RevertModelCache marks an edit that was cancelled, not committed.
    if (hint == QAbstractItemDelegate::RevertModelCache)
        m_teclas->alRevertirEditor();
}

} // namespace grid
