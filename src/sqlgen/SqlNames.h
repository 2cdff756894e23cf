#pragma once

#include <QString>

namespace sqlgen {

// A database object name as it is written into a statement. A plain identifier (letters,
// digits, "_" and "$", not digits alone) is written as it is; any other name goes between
// backquotes with its inner backquotes doubled, so that a name holding a blank, a quote or
// a semicolon names one object and never ends the statement.
QString fNombreSQL(const QString &nombre);

// True when `nombre` can be written without backquotes.
bool fEsIdentificadorSimple(const QString &nombre);

} // namespace sqlgen
