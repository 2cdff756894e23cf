#pragma once

#include "TcustomDBGrid7.h"

#include <QColor>
#include <QString>

#include <utility>
#include <vector>

class QPainter;
class QStyleOptionViewItem;
class QModelIndex;

namespace grid {

// The grid's row colours: the colour scheme chosen by Formato, the red highlight of cells
// whose value DrawFields names, and the lines above and below the cells of the current
// row. Colours are kept as colour integers 0x00BBGGRR, all 0 (black) until a scheme is
// applied.
class GridFormato {
public:
    static constexpr int ColorResaltado = 0x0000FF;   // red

    explicit GridFormato(TcustomDBGrid7 *grid);

    // Sets the scheme colours of `formato`; ftNONE leaves the row colours as they are and
    // only gives the current-row lines their colour.
    void pAplicarFormato(TcustomDBGrid7::TFormato formato);

    // What the grid draws before the base drawing of a data cell: the row's colours and
    // the highlight, written into the style option.
    void pDibujarCelda(QStyleOptionViewItem &option, const QModelIndex &index) const;
    // After the base drawing: the lines above and below a cell of the current row.
    void pDibujarLineaActual(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    static QColor fColor(int bgr);

    int AlternateRowColor = 0;
    int AlternateFontColor = 0;
    int NoAlternateRowColor = 0;
    int NoAlternateFontColor = 0;
    int SelectedRowColor = 0;
    int SelectedFontColor = 0;
    int ftSelectedLine = 0;

private:
    bool fPuedeDibujar() const;
    bool fResaltada(const QModelIndex &index) const;

    TcustomDBGrid7 *FGrid;
    // DrawFields split into (field name, value) pairs, kept until the text changes.
    mutable QString m_textoPares;
    mutable std::vector<std::pair<QString, QString>> m_pares;
};

} // namespace grid
