/*
 * Editor window that differs from editor::TaMdiEdicion only by its caption.
 */
#include "Tfcodificacion.h"

namespace schema {

Tfcodificacion::Tfcodificacion(Td &datos, QWidget *parent) : TaMdiEdicion(datos, parent)
{
    setWindowTitle(QStringLiteral("Codificación"));
}

} // namespace schema
