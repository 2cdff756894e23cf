#pragma once

#include "TaListaRutinas.h"

namespace routines {

// The list of the current database's stored functions.
class TFFTLista : public TaListaRutinas {
    Q_OBJECT
public:
    explicit TFFTLista(QWidget *parent = nullptr);
};

} // namespace routines
