#pragma once

#include "TFrmColumnChecklist.h"

class QListWidgetItem;

namespace grid {

// "Definición de orden Ascendente/Descendente": the client-side sort of the grid's
// dataset. Checking a column on the left appends it to the order on the right, where a
// check mark means ascending.
class TFrmDefinirOrden : public TFrmColumnChecklist {
    Q_OBJECT
public:
    explicit TFrmDefinirOrden(TcustomDBGrid7 *grid);

    // The sort text of the order list: "campo ASC;" or "campo DESC;" per grid column
    // whose title an item names, in the list's order.
    QString fTextoOrden() const;

    QListWidget *FListBoxOrden = nullptr;

protected:
    void pCargar() override;
    void pAplicar() override;
    void pMarcarTodos(bool checked) override;

private:
    void onColumnaMarcada(QListWidgetItem *item);
};

} // namespace grid
