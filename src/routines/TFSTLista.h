#pragma once

#include "TaListaRutinas.h"

namespace routines {

// The list of the current database's stored procedures.
class TFSTLista : public TaListaRutinas {
    Q_OBJECT
public:
    explicit TFSTLista(QWidget *parent = nullptr);
};

} // namespace routines
