#pragma once

#include "TFrmColumnChecklist.h"

namespace grid {

// "Definir columnas": which of the grid's columns are shown.
class TFrmPersonalizar : public TFrmColumnChecklist {
    Q_OBJECT
public:
    explicit TFrmPersonalizar(TcustomDBGrid7 *grid);

protected:
    void pCargar() override;
    void pAplicar() override;
};

} // namespace grid
