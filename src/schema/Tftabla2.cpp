/*
 * Builds the table tool window, setting only its object name and title.
 */
#include "Tftabla2.h"

namespace schema {

Tftabla2::Tftabla2(Td &datos, QWidget *parent) : Tamdi(datos, parent)
{
    setObjectName(QStringLiteral("ftabla2"));
    setWindowTitle(QStringLiteral("Crear modificar tabla"));
}

} // namespace schema
