/*
 * Keeps two vectors of edit boxes indexed by the column's logical (field) index: filter boxes on
 * the horizontal header, and read-only total boxes on the grid. pCrearFiltros builds them, and
 * pAsegurarFiltros rebuilds only when the column count or a filterable slot no longer matches.
 * pColocarFiltros places, shows and tab-chains the boxes, and FConstruidos blocks it until a build
 * has finished. pFiltrar joins the box texts into one filter on the grid's query and keeps it in
 * m_expresion, so that columnasNuevas drops only a filter this bar set. Every filter change
 * recolours the filter button and asks the grid for new totals.
 */
#include "GridFilterBar.h"

#include "FilterTerms.h"
#include "GridCornerButton.h"
#include "GridTypeAhead.h"
#include "TMyEdit.h"
#include "TcustomDBGrid7.h"

#include "db/DbError.h"
#include "db/Field.h"
#include "db/FilterExpression.h"
#include "db/DisabledControls.h"
#include "db/Query.h"

#include <QHeaderView>
#include <QScrollBar>

namespace grid {

namespace {

const QColor ColorFiltrado(0x80, 0x00, 0x00);     // maroon: the dataset is filtered
const QColor ColorSinFiltro(0x80, 0x80, 0x80);    // grey
const QColor ColorFondoTotal(0xFF, 0xFF, 0xFF);
const QColor ColorTextoTotal(0x00, 0x00, 0x00);

// Shows every row again (an empty filter text compiles to nothing, so it cannot fail).
void quitarFiltroDataset(db::Query *q)
{
    // Both changes happen inside the guard's scope, and the filter text is emptied before
    // filtering is switched off.
    db::DisabledControls guard(q);
    q->setFilter(QString());
    q->setFiltered(false);
}

// Lists each field of an open query by name, index and data type, which FilterExpression::compile
// checks a term against. A closed query gives an empty list, and pFiltrar then skips the per-box
// compile.
std::vector<db::FilterExpression::Column> columnasFiltro(const db::Query &q)
{
    std::vector<db::FilterExpression::Column> columnas;
    if (!q.isActive())
        return columnas;
    columnas.reserve(size_t(q.fieldCount()));
    for (int i = 0; i < q.fieldCount(); ++i) {
        const db::Field &f = q.field(i);
        columnas.push_back({f.fieldName(), f.index(), f.dataType()});
    }
    return columnas;
}

} // namespace

GridFilterBar::GridFilterBar(TcustomDBGrid7 *grid) : FGrid(grid) {}

GridFilterBar::~GridFilterBar()
{
    liberar();
}

// A QPointer turns null once Qt has deleted its box with the box's parent, and deleting null does
// nothing. Both vectors are then emptied, so filtro and total give null for every index.
void GridFilterBar::liberar()
{
    for (auto &box : oFiltros)
        delete box.data();
    for (auto &box : sumFiltros)
        delete box.data();
    oFiltros.clear();
    sumFiltros.clear();
}

// An index outside the vector, such as -1, gives null instead of reading past the vector.
TMyEdit *GridFilterBar::filtro(int logical) const
{
    return logical >= 0 && logical < int(oFiltros.size()) ? oFiltros[size_t(logical)].data() : nullptr;
}

TMyEdit *GridFilterBar::total(int logical) const
{
    return logical >= 0 && logical < int(sumFiltros.size()) ? sumFiltros[size_t(logical)].data() : nullptr;
}

// A column is filterable only when it has a field whose class passes fEsClaseFiltrable. Other
// columns keep empty slots in both vectors.
bool GridFilterBar::filtrable(int logical) const
{
    const db::Field *f = FGrid->fieldAt(logical);
    return f && fEsClaseFiltrable(f->className());
}

void GridFilterBar::pCrearFiltros()
{
    if (FGrid->isLoading() || FGrid->isDestroying())
        return;
    // Cleared first, so pColocarFiltros does nothing while the boxes are rebuilt, or after a build
    // that threw.
    FConstruidos = false;
    liberar();
    const int n = FGrid->ColumnCount();
    if (n == 0)
        return;
    try {
        // There is one slot per column, but slots are filled by logical index. The visual position
        // i only drives the loop and becomes the box's tag.
        oFiltros.resize(size_t(n));
        sumFiltros.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            const int logical = FGrid->columnaLogica(i);
            if (!filtrable(logical))
                continue;
            const db::Field *f = FGrid->fieldAt(logical);

            // The filter box is a child of the header, so it draws in the title area.
            auto *box = new TMyEdit(FGrid, FGrid->horizontalHeader());
            box->setFieldName(f->fieldName());
            box->setFieldClassName(f->className());
            box->setTag(i);
            oFiltros[size_t(logical)] = box;

            // The total box is a child of the grid itself, below the data area, not of the header.
            auto *sum = new TMyEdit(FGrid, FGrid);
            sum->setFieldName(f->fieldName());
            sum->setFieldClassName(f->className());
            sum->setFixedHeight(AltoTotal);
            sum->setTag(i);
            sum->setReadOnly(true);
            sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sum->setFocusPolicy(Qt::ClickFocus);
            QFont font = sum->font();
            font.setPointSize(FGrid->FontSizeTotales());
            font.setBold(true);
            sum->setFont(font);
            QPalette p = sum->palette();
            p.setColor(QPalette::Base, ColorFondoTotal);
            p.setColor(QPalette::Text, ColorTextoTotal);
            sum->setPalette(p);
            sumFiltros[size_t(logical)] = sum;
        }
    } catch (...) {
        // Deletes the half-built boxes and passes the exception on, with FConstruidos still false.
        liberar();
        throw;
    }
    FConstruidos = true;
}

void GridFilterBar::pAsegurarFiltros()
{
    if (FGrid->isLoading() || FGrid->isDestroying())
        return;
    const int n = FGrid->ColumnCount();
    if (n == 0)
        return;
    // A rebuild is needed when the count differs (5 columns against 4 slots), or when a filterable
    // column's slot is null, for example after Qt deleted its box.
    bool rehacer = int(oFiltros.size()) != n;
    for (int logical = 0; !rehacer && logical < n; ++logical)
        rehacer = filtrable(logical) && !oFiltros[size_t(logical)];
    if (rehacer)
        pCrearFiltros();
}

void GridFilterBar::pColocarFiltros()
{
    // Nothing is placed while the grid is defining its columns, because logical indexes and
    // sections may not match yet.
    if (FGrid->isLoading() || FGrid->isDestroying() || !FConstruidos || FGrid->FDefiniendoColumnas)
        return;
    const int n = FGrid->ColumnCount();
    if (n == 0) {
        // A closed dataset: the boxes wait, with their texts, for its columns to come back.
        for (auto &box : oFiltros) {
            if (box)
                box->hide();
        }
        for (auto &box : sumFiltros) {
            if (box)
                box->hide();
        }
        return;
    }
    // The column count changed since the last build. If the rebuild does not finish, placing stops
    // here.
    if (int(oFiltros.size()) != n) {
        pCrearFiltros();
        if (!FConstruidos)
            return;
    }
    // SumFields is matched case-insensitively: "Importe, IVA" becomes ["importe", "iva"], and a
    // field's lowered name must equal one entry.
    QStringList sumas = FGrid->SumFields().toLower().split(QLatin1Char(','));
    for (QString &s : sumas)
        s = s.trimmed();

    QHeaderView *header = FGrid->horizontalHeader();
    const int marco = FGrid->frameWidth();
    // Positions are worked out in the grid's client area (inside its frame), where the
    // title row starts at the top and the indicator column at the left.
    const int origenTitulos = header->x() - marco;
    const QRect datos = FGrid->areaDatos();
    const int anchoCliente = FGrid->viewport()->width();
    const bool tabs = FGrid->Options() & TcustomDBGrid7::dgTabs;

    for (int i = 0; i < n; ++i) {
        const int logical = FGrid->columnaLogica(i);
        const db::Field *f = FGrid->fieldAt(logical);
        if (!f)
            continue;
        const int izquierda = origenTitulos + header->sectionViewportPosition(logical);
        const int ancho = header->sectionSize(logical);
        int x = izquierda + 2;
        // The box is inset 2 pixels on each side: a 100-pixel section gives x = left + 2 and a
        // width of 96, capped at the viewport's width.
        const int w = std::min(ancho - 4, anchoCliente);
        // Any box starting within 12 pixels of the client's left edge is moved far off and hidden
        // below (x >= 0 fails).
        if (x < 12)
            x = -1000;   // scrolled out to the left
        const bool visible = FGrid->ColumnVisible(i);

        if (TMyEdit *box = filtro(logical)) {
            // The header's offset is taken back out of x, because the box is positioned in the
            // header's own coordinates.
            box->setGeometry(x - origenTitulos, TopFiltro, std::max(w, 0), AltoFiltro);
            box->setFocusPolicy(tabs ? Qt::StrongFocus : Qt::ClickFocus);
            box->setTag(i);
            box->setFieldName(f->fieldName());
            box->setFieldClassName(f->className());
            box->setGrid(FGrid);
            // Shown only for a visible column that is not scrolled off, and only while ShowFilter
            // is on.
            box->setVisible(visible && x >= 0 && FGrid->ShowFilter());
        }
        if (TMyEdit *sum = total(logical)) {
            QFont font = sum->font();
            font.setPointSize(FGrid->FontSizeTotales());
            sum->setFont(font);
            const bool sumado = sumas.contains(f->fieldName().toLower());
            // A summed field's box sits 18 pixels below the data area's last line. Any other total
            // box is moved off-screen and hidden.
            const int top = sumado ? datos.bottom() + 1 + 18 : -1000;
            // The total box is the grid's child, so the frame width is added back to x. It takes
            // the section's width less 2 pixels.
            sum->setGeometry(x + marco, top, std::max(ancho - 2, 0), AltoTotal);
            sum->setVisible(sumado && visible);
        }
    }

    // Tab goes from box to box in column order.
    TMyEdit *anterior = nullptr;
    for (int i = 0; i < n; ++i) {
        TMyEdit *box = filtro(FGrid->columnaLogica(i));
        if (!box)
            continue;
        // Every box loses the last flag first, so that only the box of the last visual column
        // carries it after columns are reordered.
        box->setUltimo(false);
        // Hidden boxes are left out of the chain, so Tab goes from one shown box to the next shown
        // one.
        if (!box->isHidden()) {
            if (anterior)
                QWidget::setTabOrder(anterior, box);
            anterior = box;
        }
    }
    if (n > 0) {
        if (TMyEdit *ultimo = filtro(FGrid->columnaLogica(n - 1)))
            ultimo->setUltimo(true);
    }
}

void GridFilterBar::pFiltrar()
{
    if (FGrid->isLoading() || FGrid->isDestroying())
        return;
    db::Query *q = FGrid->DataSet();
    // Every dataset a grid shows is a query of the data layer: text boxes always filter.
    const bool esQuery = q != nullptr;
    std::vector<db::FilterExpression::Column> columnas;
    if (q)
        columnas = columnasFiltro(*q);

    // Each box's term is checked on its own, so that a text the filter cannot use marks
    // its own box and the other boxes still filter.
    QStringList terminos;
    std::vector<TMyEdit *> conTermino;
    // The smaller of the two counts keeps the loop inside the vector if the columns changed since
    // the last build.
    const int n = std::min(FGrid->ColumnCount(), int(oFiltros.size()));
    for (int i = 0; i < n; ++i) {
        TMyEdit *box = filtro(FGrid->columnaLogica(i));
        if (!box)
            continue;
        // An empty term means this box adds no condition.
        const QString termino = fTerminoColumna(box->text(), box->FieldName(), box->FieldClassName(), esQuery);
        if (termino.isEmpty()) {
            // A text that asks for no condition (fSinCondicion) clears the box's mark. Any other
            // text shows why no term came from it.
            box->pMarcarError(fSinCondicion(box->text(), box->FieldClassName())
                                  ? QString()
                                  : fMotivoSinTermino(box->FieldClassName()));
            continue;
        }
        if (!columnas.empty()) {
            try {
                // Each term is compiled alone against the query's columns. A refused term marks
                // only its own box and stays out of the whole expression.
                db::FilterExpression::compile(fExpresionFiltro({termino}), columnas, true);
            } catch (const db::DbError &e) {
                box->pMarcarError(e.message());
                continue;
            }
        }
        box->pMarcarError(QString());
        terminos << termino;
        conTermino.push_back(box);
    }
    // The whole expression is built only from the terms that compiled.
    const QString expresion = fExpresionFiltro(terminos);

    if (q) {
        const bool filtrar = !expresion.isEmpty();
        // A key that changed no box (Shift, an arrow) does not filter the rows again.
        const bool igual = q->filter() == expresion && q->filtered() == filtrar && q->filterCaseInsensitive();
        if (!igual) {
            db::DisabledControls guard(q);
            try {
                q->setFilterCaseInsensitive(true);
                q->setFilter(expresion);
                q->setFiltered(filtrar);
                // Recorded only after all three calls succeed, so m_expresion is always a filter
                // the dataset accepted.
                m_expresion = expresion;
            } catch (const db::DbError &e) {
                // Each term compiled alone; should their whole still be refused, the boxes
                // that made it say so and the dataset keeps the filter it accepted last.
                for (TMyEdit *box : conTermino)
                    box->pMarcarError(e.message());
            }
        }
    }
    // The colour follows the query's real filtered state, so a refused expression still shows the
    // filter that stayed in force.
    FGrid->FLabelBtnFiltro->setColor(q && q->filtered() ? ColorFiltrado : ColorSinFiltro);
    FGrid->pSolicitarTotales();
}

void GridFilterBar::pQuitarFiltros()
{
    if (FGrid->isDestroying())
        return;
    for (auto &box : oFiltros) {
        if (box) {
            box->clear();
            box->pMarcarError(QString());
        }
    }
    // Emptying the boxes alone would not filter again, so the dataset's filter is also dropped
    // here directly.
    if (db::Query *q = FGrid->DataSet())
        quitarFiltroDataset(q);
    FGrid->FLabelBtnFiltro->setColor(ColorSinFiltro);
    FGrid->pSolicitarTotales();
    // The type-ahead search text is also cleared, so the next key starts a new search.
    FGrid->m_busqueda->FLocate.clear();
}

void GridFilterBar::pColorearSumFields()
{
    const int n = FGrid->ColumnCount();
    // With no columns or no boxes there is nothing to colour.
    if (n == 0 || sumFiltros.empty())
        return;
    // Columns have no colours of their own yet: every total box is black on white.
    for (auto &sum : sumFiltros) {
        if (!sum)
            continue;
        QPalette p = sum->palette();
        p.setColor(QPalette::Base, ColorFondoTotal);
        p.setColor(QPalette::Text, ColorTextoTotal);
        sum->setPalette(p);
    }
}

void GridFilterBar::columnasNuevas()
{
    pCrearFiltros();
    pColocarFiltros();
    db::Query *q = FGrid->DataSet();
    // Only a filter this bar set is dropped. If the dataset's filter text differs from
    // m_expresion, it was set elsewhere and stays.
    if (q && !m_expresion.isEmpty() && q->filter() == m_expresion) {
        quitarFiltroDataset(q);
        FGrid->FLabelBtnFiltro->setColor(ColorSinFiltro);
    }
    m_expresion.clear();
}

} // namespace grid
