/*
 * Builds the completion popup: a frame with a bold title over a list view, and a fixed-pitch hint
 * label to the right that shows only while the current item has help text. ModeloCompletado keeps
 * every loaded item plus a list of the positions the filter leaves; the view, actual() and
 * visibles() all read rows through that list. fMostrar loads, filters, selects the first row,
 * updates the hint and places the frame, storing the width and the caret anchors that pColocar
 * reads afterwards. fFiltrar narrows the loaded items again, and a hint change re-places the frame
 * while it is shown, so both rely on an earlier successful fMostrar.
 */
#include "ListaCompletado.h"

#include <QAbstractListModel>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace editor {

namespace {

// The role under which the model hands the delegate an item's detail text.
constexpr int kRolDetalle = Qt::UserRole;
constexpr int kAnchoPlantillas = 200;   // one column, as the templates were always shown
constexpr int kAnchoNombres = 320;      // room for a column's type beside its name

// The item's text, and its detail greyed at the right.
class DelegadoCompletado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the ordinary item first, then the detail right-aligned on top of it within a
    // four-pixel inset, elided to half the inset width so it takes at most the right half of the
    // row.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QString detalle = index.data(kRolDetalle).toString();
        if (detalle.isEmpty())
            return;
        // save and restore keep the pen change from reaching the painting of later items.
        painter->save();
        const bool elegido = option.state & QStyle::State_Selected;
        // On a selected row the highlighted-text colour keeps the detail readable on the
        // highlight; elsewhere the disabled text colour gives the grey.
        painter->setPen(elegido ? option.palette.color(QPalette::HighlightedText)
                                : option.palette.color(QPalette::Disabled, QPalette::Text));
        const QRect r = option.rect.adjusted(4, 0, -4, 0);
        painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(detalle, Qt::ElideRight, r.width() / 2));
        painter->restore();
    }
};

} // namespace

// The items, and which of them the typed text leaves, in their order.
class ModeloCompletado : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list: only the invisible root has children, and they are the filtered rows, not
        // all loaded items.
        return parent.isValid() ? 0 : int(m_filas.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_filas.size()))
            return {};
        // A row number indexes m_filas, which holds positions in m_items: with items [a, b, c] and
        // a filter leaving b and c, m_filas is [1, 2] and row 0 shows b.
        const ItemCompletado &item = m_items[m_filas[index.row()]];
        if (role == Qt::DisplayRole)
            return item.texto;
        if (role == kRolDetalle)
            return item.detalle;
        return {};
    }

    // Replaces all items and empties the rows, so the model shows nothing until fFiltrar finds a
    // match.
    void pCargar(std::vector<ItemCompletado> items)
    {
        beginResetModel();
        m_items = std::move(items);
        m_filas.clear();
        endResetModel();
    }

    // False when nothing matches; the rows then stay as they were.
    bool fFiltrar(QStringView filtro)
    {
        // Prefix matches first; the substring pass runs only when none exists. Filter "id" over
        // "idioma" and "pedido" leaves just "idioma"; over "pedido" and "valido" the second pass
        // leaves both. An empty filter matches every item.
        std::vector<int> filas;
        filas.reserve(m_items.size());
        for (int i = 0; i < int(m_items.size()); ++i) {
            if (QStringView(m_items[i].texto).startsWith(filtro, Qt::CaseInsensitive))
                filas.push_back(i);
        }
        if (filas.empty()) {
            for (int i = 0; i < int(m_items.size()); ++i) {
                if (QStringView(m_items[i].texto).contains(filtro, Qt::CaseInsensitive))
                    filas.push_back(i);
            }
        }
        if (filas.empty())
            return false;
        // The model is reset only on a match, so a failed filter keeps the previous rows and
        // current row.
        beginResetModel();
        m_filas = std::move(filas);
        endResetModel();
        return true;
    }

    const ItemCompletado *item(int fila) const
    {
        // Any row outside the filtered rows, including -1 from an invalid current index, gives
        // nullptr.
        return fila >= 0 && fila < int(m_filas.size()) ? &m_items[m_filas[fila]] : nullptr;
    }

private:
    std::vector<ItemCompletado> m_items;
    std::vector<int> m_filas;
};

ListaCompletado::ListaCompletado(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("listaCompletado"));
    setFrameShape(QFrame::Box);
    // Neither the frame nor the view takes focus, so the editor keeps the keys and forwards the
    // moving ones.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);

    m_lblTitulo = new QLabel(this);
    QFont negrita = m_lblTitulo->font();
    negrita.setBold(true);
    m_lblTitulo->setFont(negrita);

    m_modelo = new ModeloCompletado(this);
    m_vista = new QListView(this);
    m_vista->setObjectName(QStringLiteral("vistaCompletado"));
    m_vista->setFocusPolicy(Qt::NoFocus);
    // Uniform sizes let sizeHintForRow(0) stand for every row's height in pColocar and
    // filasVisibles.
    m_vista->setUniformItemSizes(true);
    // A long name is cut short rather than given a scroll bar that hides a row.
    m_vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vista->setTextElideMode(Qt::ElideRight);
    m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vista->setItemDelegate(new DelegadoCompletado(m_vista));
    m_vista->setModel(m_modelo);

    m_ayuda = new QLabel(this);
    m_ayuda->setObjectName(QStringLiteral("ayudaCompletado"));
    m_ayuda->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ayuda->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ayuda->setTextFormat(Qt::PlainText);
    m_ayuda->setMargin(4);
    m_ayuda->hide();

    auto *lista = new QVBoxLayout;
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(0);
    lista->addWidget(m_lblTitulo);
    lista->addWidget(m_vista);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addLayout(lista);
    layout->addWidget(m_ayuda);

    // The hint follows the current row however it changes: keys through pMover, fMostrar, fFiltrar
    // or the mouse.
    connect(m_vista->selectionModel(), &QItemSelectionModel::currentChanged, this, &ListaCompletado::pMostrarAyuda);
    connect(m_vista, &QListView::doubleClicked, this, &ListaCompletado::elegido);
    hide();
}

ListaCompletado::~ListaCompletado() = default;

bool ListaCompletado::fMostrar(const QString &titulo, std::vector<ItemCompletado> items, const QString &filtro,
                               const QPoint &arriba, int abajo)
{
    // The first item decides the width: a list starting with a template gets the narrow width, any
    // other kind the wider one.
    const bool nombres = !items.empty() && items.front().clase != ItemCompletado::Clase::Plantilla;
    m_modelo->pCargar(std::move(items));
    if (!m_modelo->fFiltrar(filtro)) {
        // Nothing matched: the list hides, and the title and anchors keep their earlier values.
        hide();
        return false;
    }
    m_titulo = titulo;
    m_lblTitulo->setText(titulo);
    m_ancho = nombres ? kAnchoNombres : kAnchoPlantillas;
    m_arriba = arriba;
    m_abajo = abajo;
    m_vista->setCurrentIndex(m_modelo->index(0));
    // Called directly because the hint's visibility changes the frame's width, which pColocar
    // measures; while the frame is still hidden pMostrarAyuda does not place it itself.
    pMostrarAyuda();
    pColocar();
    show();
    // Keeps the list above the parent's other children.
    raise();
    return true;
}

// As many rows as there are items, up to twelve; under the caret's line, or above it when
// there is no room below. When neither side holds them all, the roomier side gets as many
// as it holds but never fewer than eight (or all there are): the list then covers the
// caret's line rather than show a row or two.
void ListaCompletado::pColocar()
{
    // At least 1, so the divisions below never divide by zero.
    const int fila = qMax(m_vista->sizeHintForRow(0), 1);
    const int total = m_modelo->rowCount();
    // With 5 items both counts are 5; with 30 items they are 12 and 8.
    const int deseadas = qBound(1, total, kFilas);
    const int minimas = qBound(1, total, kFilasMinimas);
    // Fixes the view to the given rows plus its frames, lets the frame grow around the title and
    // hint, and returns the frame's resulting height.
    const auto medir = [this, fila](int filas) {
        m_vista->setFixedSize(m_ancho, fila * filas + 2 * m_vista->frameWidth());
        adjustSize();
        return height();
    };
    int alto = medir(deseadas);
    QWidget *padre = parentWidget();
    // Without a parent there is no room to measure: the list goes to the anchor as it is.
    if (!padre) {
        move(m_arriba);
        return;
    }
    const int debajo = padre->height() - m_arriba.y();   // room under the caret's line
    const int encima = m_abajo;                          // room above it
    // Example: row 20, title and frames 30, 12 rows give 270; with 150 below and 200 above, rows
    // become bound(8, (200 - 30) / 20 = 8, 12) = 8, then at most what the window's height holds.
    if (alto > debajo && alto > encima) {
        const int resto = alto - fila * deseadas;   // title and frames
        int filas = qBound(minimas, (qMax(debajo, encima) - resto) / fila, deseadas);
        // Never taller than the window that holds it.
        filas = qMax(1, qMin(filas, (padre->height() - resto) / fila));
        alto = medir(filas);
    }
    QPoint donde = m_arriba;
    // Goes above only when it does not fit below and there is more room above; its bottom then
    // sits at m_abajo.
    if (alto > debajo && encima > debajo)
        donde.setY(m_abajo - alto);
    // Keeps the list inside the parent vertically; this is what makes a list that fits neither
    // side cover the caret's line.
    donde.setY(qBound(0, donde.y(), qMax(0, padre->height() - alto)));
    // Shifted left so its right edge stays in the parent, but never past x 0.
    if (donde.x() + width() > padre->width())
        donde.setX(qMax(0, padre->width() - width()));
    move(donde);
}

bool ListaCompletado::fFiltrar(const QString &filtro)
{
    if (!m_modelo->fFiltrar(filtro))
        return false;
    // After narrowing, the first row becomes current and is scrolled into view; the row count may
    // change the height, so the list is placed again.
    m_vista->setCurrentIndex(m_modelo->index(0));
    m_vista->scrollToTop();
    pColocar();
    return true;
}

void ListaCompletado::pMover(int pasos)
{
    const int filas = m_modelo->rowCount();
    if (filas == 0)
        return;
    // Clamps at both ends rather than wrapping; with no current row (-1) one step down gives row
    // 0.
    const int fila = qBound(0, m_vista->currentIndex().row() + pasos, filas - 1);
    m_vista->setCurrentIndex(m_modelo->index(fila));
}

int ListaCompletado::filasVisibles() const
{
    const int fila = qMax(m_vista->sizeHintForRow(0), 1);
    // Integer division counts only rows that fit whole in the viewport, and never more than there
    // are.
    return qMin(m_modelo->rowCount(), m_vista->viewport()->height() / fila);
}

const ItemCompletado *ListaCompletado::actual() const
{
    return m_modelo->item(m_vista->currentIndex().row());
}

QStringList ListaCompletado::visibles(int n) const
{
    QStringList r;
    // Stops at the first missing row, so n larger than the rows gives all of them.
    for (int i = 0; i < n; ++i) {
        const ItemCompletado *item = m_modelo->item(i);
        if (!item)
            break;
        r << item->texto;
    }
    return r;
}

void ListaCompletado::pMostrarAyuda()
{
    const ItemCompletado *item = actual();
    const QString ayuda = item ? item->ayuda : QString();
    // Nothing changes when the text and visibility already match, which saves a re-layout on each
    // move between items with the same hint.
    if (ayuda == m_ayuda->text() && m_ayuda->isVisible() == !ayuda.isEmpty())
        return;
    m_ayuda->setText(ayuda);
    m_ayuda->setVisible(!ayuda.isEmpty());
    // The hint's width changes the frame's, so a shown list is placed again.
    if (isVisible())
        pColocar();
}

} // namespace editor
