#include "Tfcrearfk.h"

Tfcrearfk::Tfcrearfk(QWidget *parent)
    : Tadia2(parent)
{
    setWindowTitle(QStringLiteral("Llaves foráneas"));
}

void Tfcrearfk::pPrepararTabla(const QString &tabla)
{
    pv_stabla = tabla;
}

void Tfcrearfk::pAgregarCampoHijo(const QString &) {}
