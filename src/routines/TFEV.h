#pragma once

#include "TaEditorRutina.h"

class Td;

class QAction;

namespace routines {

// The event editor: the event's DROP and CREATE EVENT text, saved with F9.
class TFEV : public TaEditorRutina {
    Q_OBJECT
public:
    explicit TFEV(Td &datos, QWidget *parent = nullptr);

    QAction *acGrabarEvento = nullptr;

protected:
    void pCargar(const QString &nombre) override;
};

} // namespace routines
