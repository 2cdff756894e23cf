#pragma once

#include "TaListaRutinas.h"

class Td;

namespace routines {

// The list of the current database's stored procedures.

class TFSTLista : public TaListaRutinas {
    Q_OBJECT
public:
    explicit TFSTLista(Td &datos, QWidget *parent = nullptr);
};

} // namespace routines
