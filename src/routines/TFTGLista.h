#pragma once

#include "TaListaRutinas.h"

namespace routines {

// The list of the current database's stored triggers.
class TFTGLista : public TaListaRutinas {
    Q_OBJECT
public:
    explicit TFTGLista(QWidget *parent = nullptr);
};

} // namespace routines
