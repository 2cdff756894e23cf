#pragma once

#include "forms/Tamdi.h"

namespace schema {

// "Crear modificar tabla": the ribbon's table tool window, opened once; it holds nothing
// of its own yet.
class Tftabla2 : public Tamdi {
    Q_OBJECT
public:
    explicit Tftabla2(QWidget *parent = nullptr);
};

} // namespace schema
