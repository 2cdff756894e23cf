#pragma once

#include "editor/TaMdiEdicion.h"

class Td;

namespace schema {

// "Codificación": an editor window like the base, under its own caption.

class Tfcodificacion : public editor::TaMdiEdicion {
    Q_OBJECT
public:
    explicit Tfcodificacion(Td &datos, QWidget *parent = nullptr);
};

} // namespace schema
