#pragma once

#include <QString>

class Tamdi;
class Td;

namespace schema {

class Tftabla;

// The first open window of the session that shows the table `tabla`; nullptr when there is
// none. Windows are found by what they show, never by their caption.
Tamdi *fVentanaDeTabla(const Td &datos, const QString &tabla);

// The table's window: the open one brought to the front, or a new one, which loads its
// lists right after it first shows. A failure is shown with "Info(590)". nullptr when no
// window shows the table (an empty name, a failure, or an open window of another kind).
Tftabla *pAbrirTabla(Td &datos, const QString &tabla);

// The window of a table just created: a new one, without the DDL page's reload on show.
Tftabla *fAbrirTablaNueva(Td &datos, const QString &tabla);

} // namespace schema
