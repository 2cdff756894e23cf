#pragma once

#include "TFrmColumnChecklist.h"

namespace grid {

// "Definir color de fondo": the grid's colour scheme (Formato), one entry per scheme.
class TFrmSeleccionarColores : public TFrmColumnChecklist {
    Q_OBJECT
public:
    explicit TFrmSeleccionarColores(TcustomDBGrid7 *grid);

protected:
    void pCargar() override;
    void pAplicar() override;
};

} // namespace grid
