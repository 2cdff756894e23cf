#pragma once

#include "PaintCounter.h"

#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"

#include <QElapsedTimer>

namespace bench {

// The moment the grid had first painted with rows in its model (after its paint returned);
// installed on the viewport.
class PrimeraPagina : public TrasPintar {
public:
    PrimeraPagina(grid::tDBGrid7 &g, QElapsedTimer &reloj)
    {
        cuenta = [this, &g] { return ms < 0 && g.dataSetModel()->rowCount() > 0; };
        despues = [this, &reloj] {
            if (ms < 0)
                ms = bench::ms(reloj);
        };
    }
    double ms = -1;
    void reiniciar() { ms = -1; }
};

} // namespace bench
