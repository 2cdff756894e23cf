#pragma once

#include "forms/Tamdi.h"

class Td;

namespace schema {

// "Crear modificar tabla": the ribbon's table tool window, opened once; it holds nothing
// of its own yet.

class Tftabla2 : public Tamdi {
    Q_OBJECT
public:
    explicit Tftabla2(Td &datos, QWidget *parent = nullptr);
};

} // namespace schema
