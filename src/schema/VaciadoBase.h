#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Connection;
}

namespace schema {

// What emptying a database did, as the tables are once it is over: those left empty, those
// the server refused with its message, and those that hold rows again with why.
struct ResultadoVaciado {
    int vaciadas = 0;
    QStringList fallidas;   // "tabla: mensaje"
    QStringList conFilas;   // "tabla: N filas, escritas por el trigger x (AFTER DELETE de y)"
};

// Empties every base table of the connection's current database (views and every other
// object stay) with one DELETE each, in the order the server lists them, foreign key checks
// off for the session meanwhile and back as they were afterwards, also after a failure or a
// cancel. A table the server refuses does not stop the rest. Afterwards every table is
// counted again: a trigger of a later DELETE may have written into one emptied before, and
// the triggers of the database that write into it are named. `avance` is told after each
// table (from the thread that runs this: a job of the execution service).
ResultadoVaciado fVaciarBase(db::Connection &conexion, const std::function<void(int hechas, int total)> &avance);

// The text of "Hecho..." for `r`.
QString fTextoVaciado(const ResultadoVaciado &r);

} // namespace schema
