/*
 * Chooses the colours of each data cell from a scheme table indexed by TFormato and writes them
 * into the style option before Qt draws the cell. The current-row lines are drawn after Qt draws
 * the cell. pAplicarFormato copies one scheme into the public colour fields, which both drawing
 * methods read on every paint. Both do nothing while the grid loads, is being destroyed, or has no
 * open query. The DrawFields text is split into name/value pairs once and cached until it changes.
 */
#include "GridFormato.h"

#include "db/Query.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace grid {

namespace {

// One scheme as 0x00BBGGRR integers: background and text for alternate rows, for the other rows
// and for selected rows, then the current-row line colour.
struct Esquema {
    int alternateRow, alternateFont;
    int noAlternateRow, noAlternateFont;
    int selectedRow, selectedFont;
    int linea;
};

// By TFormato; the first entry (ftNONE) gives only the line colour.
constexpr Esquema Esquemas[] = {
    {0, 0, 0, 0, 0, 0, 0xF0CAA6},
    {0xFFEFE3, 0x333333, 0xFFFFFF, 0x333333, 0x800000, 0xFFFFFF, 0xA25720},
    {0xF1F1F1, 0x444444, 0xFFFFFF, 0x444444, 0xFFFFFF, 0x000000, 0x000000},
    {0x444444, 0xFFFFFF, 0x555555, 0xFFFFFF, 0xF1F1F1, 0x000000, 0x000000},
    {0xABDCFD, 0x333333, 0xFFFFFF, 0x333333, 0xB4CFE0, 0x000000, 0xA5BACB},
    {0xEEECF9, 0x000000, 0xFFFFFF, 0x000000, 0x9693B9, 0x000000, 0x88879E},
};

} // namespace

GridFormato::GridFormato(TcustomDBGrid7 *grid) : FGrid(grid) {}

QColor GridFormato::fColor(int bgr)
{
    // Unpacks the low byte as red: 0x123456 gives QColor(0x56, 0x34, 0x12).
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void GridFormato::pAplicarFormato(TcustomDBGrid7::TFormato formato)
{
    const int i = int(formato);
    // A TFormato outside the table changes nothing.
    if (i < 0 || i >= int(std::size(Esquemas)))
        return;
    const Esquema &e = Esquemas[i];
    if (formato != TcustomDBGrid7::ftNONE) {
        AlternateRowColor = e.alternateRow;
        AlternateFontColor = e.alternateFont;
        NoAlternateRowColor = e.noAlternateRow;
        NoAlternateFontColor = e.noAlternateFont;
        SelectedRowColor = e.selectedRow;
        SelectedFontColor = e.selectedFont;
    }
    // The line colour is set for every scheme, ftNONE included.
    ftSelectedLine = e.linea;
}

bool GridFormato::fPuedeDibujar() const
{
    if (FGrid->isLoading() || FGrid->isDestroying())
        return false;
    const db::Query *q = FGrid->DataSet();
    return q && q->isActive();
}

void GridFormato::pDibujarCelda(QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!fPuedeDibujar())
        return;
    const db::Query *q = FGrid->DataSet();
    const int row = index.row();
    const int actual = q->currentRow();
    // With no current record, or with ftNONE, the style keeps its own colours, but the highlight
    // below still applies.
    if (actual >= 0 && FGrid->Formato() != TcustomDBGrid7::ftNONE) {
        const bool seleccionada = (FGrid->Options() & TcustomDBGrid7::dgMultiSelect)
            && FGrid->selectionModel()->rowIntersectsSelection(row, QModelIndex());
        const bool esActual = row == FGrid->currentIndex().row();
        // The record number of the row: the new record has none, and the rows after it
        // keep theirs.
        int recNo = row + 1;
        // Inserting at row 3 (actual = 3): rows 0–2 get 1–3, row 3 gets -1, and row 4 gets 4, its
        // number before the insert.
        if (q->state() == db::DataSetState::Insert && row >= actual)
            recNo = row == actual ? -1 : row;
        // Odd record numbers take the alternate colours. The new record (-1) takes the other
        // colours.
        const bool impar = recNo > 0 && recNo % 2 == 1;

        int fondo, texto;
        // A selected or current row takes the selected colours, whatever its parity.
        if (seleccionada || esActual) {
            fondo = SelectedRowColor;
            texto = SelectedFontColor;
        } else if (impar) {
            fondo = AlternateRowColor;
            texto = AlternateFontColor;
        } else {
            fondo = NoAlternateRowColor;
            texto = NoAlternateFontColor;
        }
        // The scheme's colours stand for the selection as well, so the style's own
        // highlight is not drawn over them.
        option.state &= ~QStyle::State_Selected;
        option.backgroundBrush = QBrush(fColor(fondo));
        option.palette.setColor(QPalette::Text, fColor(texto));
        option.palette.setColor(QPalette::HighlightedText, fColor(texto));
    }
    // The highlight overrides the text colour after the scheme has been applied, so it wins on any
    // row.
    if (fResaltada(index)) {
        option.palette.setColor(QPalette::Text, fColor(ColorResaltado));
        option.palette.setColor(QPalette::HighlightedText, fColor(ColorResaltado));
    }
}

bool GridFormato::fResaltada(const QModelIndex &index) const
{
    const QString &texto = FGrid->DrawFields();
    if (texto.trimmed().isEmpty())
        return false;
    const db::Query *q = FGrid->DataSet();
    const int column = index.column();
    if (column < 0 || column >= q->fieldCount())
        return false;
    // "Estado=Baja, Tipo = X" gives (Estado, Baja) and (Tipo, X). A part with no '=', with '='
    // first, or with an empty name or value is dropped.
    if (texto != m_textoPares) {
        m_pares.clear();
        for (const QString &parte : texto.split(QLatin1Char(','))) {
            const qsizetype igual = parte.indexOf(QLatin1Char('='));
            if (igual < 1)
                continue;
            QString nombre = parte.left(igual).trimmed();
            QString valor = parte.mid(igual + 1).trimmed();
            if (!nombre.isEmpty() && !valor.isEmpty())
                m_pares.emplace_back(std::move(nombre), std::move(valor));
        }
        m_textoPares = texto;
    }
    const db::Field &field = q->field(column);
    QString valorCelda;
    bool leido = false;
    // One field may appear in several pairs. The cell text is read and trimmed once, at the first
    // matching pair, then compared to each value case-insensitively.
    for (const auto &[nombre, valor] : m_pares) {
        if (nombre.compare(field.fieldName(), Qt::CaseInsensitive) != 0)
            continue;
        if (!leido) {
            valorCelda = field.textOf(q->cellAt(index.row(), column)).trimmed();
            leido = true;
        }
        if (valorCelda.compare(valor, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void GridFormato::pDibujarLineaActual(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (!fPuedeDibujar())
        return;
    const int actual = FGrid->DataSet()->currentRow();
    // Only cells of the query's current record get the lines.
    if (actual < 0 || index.row() != actual)
        return;
    const QRect r = option.rect;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(fColor(ftSelectedLine), 1, Qt::SolidLine));
    // Each cell of the row gets a top and a bottom line, so together they frame the whole row.
    painter->drawLine(r.left(), r.top(), r.right(), r.top());
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}

} // namespace grid
