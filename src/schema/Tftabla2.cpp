#include "Tftabla2.h"

namespace schema {

Tftabla2::Tftabla2(QWidget *parent) : Tamdi(parent)
{
    setObjectName(QStringLiteral("ftabla2"));
    setWindowTitle(QStringLiteral("Crear modificar tabla"));
}

} // namespace schema
