#include "Tfcrearcolumna.h"

Tfcrearcolumna::Tfcrearcolumna(QWidget *parent)
    : Tadia2(parent)
{
    setWindowTitle(QStringLiteral("Crear / Modifficar Columna"));
}

void Tfcrearcolumna::pPrepararAlta(const QString &)
{
    bCrear = true;
}

void Tfcrearcolumna::pPrepararCambio(const QString &, const schema::DefinicionColumna &actual)
{
    bCrear = false;
    snamecol = actual.nombre;
}
