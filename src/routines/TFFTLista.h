#pragma once

#include "TaListaRutinas.h"

class Td;

namespace routines {

// The list of the current database's stored functions.

class TFFTLista : public TaListaRutinas {
    Q_OBJECT
public:
    explicit TFFTLista(Td &datos, QWidget *parent = nullptr);
};

} // namespace routines
