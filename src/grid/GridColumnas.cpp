/*
 * Keeps the grid's column layout across model resets. Before a reset the column names and header
 * state are saved; after it, that state is restored only when the same names come back in the same
 * order. A new set of columns is instead moved back into field order, hidden where the field says
 * so, and given widths fitted to field types, the italic null text and titles. The grid's
 * m_moviendoColumnas is set around every header move made here.
 */
#include "GridColumnas.h"

#include "DataSetModel.h"
#include "TcustomDBGrid7.h"

#include "db/Field.h"

#include <QHeaderView>

namespace grid {

// Width in average characters, by data type. BCD takes its size plus two, at least 6: size 10
// gives 12. Other types use their size clamped to 4..200, so size 1 gives 4 and size 500 gives
// 200.
int GridColumnas::anchoEnCaracteres(const db::Field &f)
{
    switch (f.dataType()) {
    case db::DataType::Boolean:
        return 5;
    case db::DataType::Integer:
        return 10;
    case db::DataType::Largeint:
        return 15;
    case db::DataType::BCD:
        return std::max(f.size() + 2, 6);
    case db::DataType::Float:
        return 12;
    case db::DataType::Date:
        return 10;
    case db::DataType::Time:
        return 8;
    case db::DataType::DateTime:
        return 19;
    case db::DataType::Memo:
        return 30;
    case db::DataType::Blob:
        return 8;
    case db::DataType::WideString:
    case db::DataType::VarBytes:
        break;
    }
    return std::clamp(f.size(), 4, 200);
}

void GridColumnas::antesDeReiniciar()
{
    QHeaderView *header = m_grid->horizontalHeader();
    // An empty header has nothing to save, and the previous snapshot is then kept.
    if (header->count() > 0) {
        m_nombres = m_grid->dataSetModel()->columnNames();
        m_estado = header->saveState();
    }
}

void GridColumnas::trasReiniciar()
{
    QHeaderView *header = m_grid->horizontalHeader();
    // Skips when there is no snapshot, when the column names differ from the saved ones, or when
    // the header already matches, so an unchanged layout is not applied again.
    if (header->count() == 0 || m_estado.isEmpty() || m_grid->dataSetModel()->columnNames() != m_nombres
        || header->saveState() == m_estado)
        return;
    m_grid->m_moviendoColumnas = true;
    header->restoreState(m_estado);
    m_grid->m_moviendoColumnas = false;
}

void GridColumnas::columnasNuevas()
{
    QHeaderView *header = m_grid->horizontalHeader();
    m_grid->m_moviendoColumnas = true;
    // Each logical column is moved to the visual position with the same number. Moving column i
    // never disturbs columns 0..i-1, which already sit in place, so after the pass visual order
    // equals field order.
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->visualIndex(logical) != logical)
            header->moveSection(header->visualIndex(logical), logical);
        const db::Field *f = m_grid->fieldAt(logical);
        // A column without a field stays visible.
        header->setSectionHidden(logical, f && !f->visible());
    }
    m_grid->m_moviendoColumnas = false;
    m_grid->m_ultimaColumna = 0;
    pAnchosIniciales();
}

void GridColumnas::pAnchosIniciales()
{
    QHeaderView *header = m_grid->horizontalHeader();
    const QFontMetrics fm(m_grid->font());
    const QFontMetrics fmTitulos(header->font());
    QFont nulo = m_grid->font();
    nulo.setItalic(true);
    const QFontMetrics fmNulo(nulo);
    for (int logical = 0; logical < header->count(); ++logical) {
        const db::Field *f = m_grid->fieldAt(logical);
        if (!f)
            continue;
        // Wide enough for the "(NULL)" a column without values shows, in its slanted font.
        const int datos = std::max(anchoEnCaracteres(*f) * fm.averageCharWidth(),
                                   fmNulo.horizontalAdvance(DataSetModel::nullText()))
                          + 8;
        // Titles get 12 pixels of margin and data 8, and the wider wins. A Date field with an
        // average character width of 7 needs 10*7+8 = 78 when both the italic null text and the
        // title are narrower.
        const int titulo = fmTitulos.horizontalAdvance(f->displayLabel()) + 12;
        header->resizeSection(logical, std::max(datos, titulo));
    }
    m_grid->pAnchoColumnas();
}

} // namespace grid
