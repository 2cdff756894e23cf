#include "Tfcodificacion.h"

namespace schema {

Tfcodificacion::Tfcodificacion(QWidget *parent) : TaMdiEdicion(parent)
{
    setWindowTitle(QStringLiteral("Codificación"));
}

} // namespace schema
