#pragma once

#include "TaListaRutinas.h"

class Td;

namespace routines {

// The list of the current database's stored triggers.

class TFTGLista : public TaListaRutinas {
    Q_OBJECT
public:
    explicit TFTGLista(Td &datos, QWidget *parent = nullptr);
};

} // namespace routines
