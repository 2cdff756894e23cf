#pragma once

#include "TaEditorRutina.h"

class Td;

class QAction;

namespace routines {

// The stored function editor: the function's DROP and CREATE text, saved with F9, reverted
// to the text first loaded or last saved.
class TfFT : public TaEditorRutina {
    Q_OBJECT
public:
    explicit TfFT(Td &datos, QWidget *parent = nullptr);

    QAction *acGrabarFT = nullptr;

protected:
    void pCargar(const QString &nombre) override;
};

} // namespace routines
