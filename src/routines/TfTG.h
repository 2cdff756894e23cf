#pragma once

#include "TaEditorRutina.h"

class Td;

class QAction;

namespace routines {

// The trigger editor: the trigger's DROP and CREATE text, saved with F9.
class TfTG : public TaEditorRutina {
    Q_OBJECT
public:
    explicit TfTG(Td &datos, QWidget *parent = nullptr);

    QAction *acGrabarTrigger = nullptr;

protected:
    void pCargar(const QString &nombre) override;
};

// Opens a new trigger editor on `nombre` (empty: a new trigger).
TfTG *pAbrirTrigger(Td &datos, const QString &nombre);

} // namespace routines
