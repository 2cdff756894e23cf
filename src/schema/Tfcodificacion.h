#pragma once

#include "editor/TaMdiEdicion.h"

namespace schema {

// "Codificación": an editor window like the base, under its own caption.
class Tfcodificacion : public editor::TaMdiEdicion {
    Q_OBJECT
public:
    explicit Tfcodificacion(QWidget *parent = nullptr);
};

} // namespace schema
