#pragma once

#include "PaintCounter.h"

#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

namespace bench {

// The moment the grid first painted with rows in its model; installed on the viewport.
class PrimeraPagina : public QObject {
public:
    PrimeraPagina(grid::tDBGrid7 &g, QElapsedTimer &reloj) : m_grid(g), m_reloj(reloj) {}
    double ms = -1;
    void reiniciar() { ms = -1; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && ms < 0 && m_grid.dataSetModel()->rowCount() > 0)
            ms = bench::ms(m_reloj);
        return false;
    }

private:
    grid::tDBGrid7 &m_grid;
    QElapsedTimer &m_reloj;
};

} // namespace bench
