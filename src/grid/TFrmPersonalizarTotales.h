#pragma once

#include "TFrmColumnChecklist.h"

namespace grid {

// "Definir Columnas de Total": which numeric columns the totals row adds up (SumFields).
class TFrmPersonalizarTotales : public TFrmColumnChecklist {
    Q_OBJECT
public:
    explicit TFrmPersonalizarTotales(TcustomDBGrid7 *grid);

protected:
    void pCargar() override;
    void pAplicar() override;
};

} // namespace grid
