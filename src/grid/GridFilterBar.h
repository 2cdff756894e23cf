#pragma once

#include <QPointer>
#include <QString>

#include <vector>

namespace grid {

class TcustomDBGrid7;
class TMyEdit;

// The grid's filter bar and the boxes of its totals row: one slot per column (by the
// column's field), empty where the column gets no box. The texts of the filter boxes
// become the dataset's filter expression.
class GridFilterBar {
public:
    static constexpr int TopFiltro = 18;
    static constexpr int AltoFiltro = 21;
    static constexpr int AltoTotal = 21;

    explicit GridFilterBar(TcustomDBGrid7 *grid);
    ~GridFilterBar();
    GridFilterBar(const GridFilterBar &) = delete;
    GridFilterBar &operator=(const GridFilterBar &) = delete;

    void pCrearFiltros();
    void pAsegurarFiltros();
    void pColocarFiltros();
    void pFiltrar();
    void pQuitarFiltros();
    void pColorearSumFields();
    // Another set of columns: new, empty boxes, and the filter they had made goes away.
    void columnasNuevas();

    bool construidos() const { return FConstruidos; }
    // By the column's field index (the model's column).
    TMyEdit *filtro(int logical) const;
    TMyEdit *total(int logical) const;

private:
    void liberar();
    bool filtrable(int logical) const;

    TcustomDBGrid7 *FGrid;
    bool FConstruidos = false;
    std::vector<QPointer<TMyEdit>> oFiltros;
    std::vector<QPointer<TMyEdit>> sumFiltros;
    QString m_expresion;   // the last filter the boxes gave the dataset
};

} // namespace grid
