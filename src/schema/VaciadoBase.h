#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Connection;
}

namespace schema {

// What emptying a database did: the tables emptied, and those the server refused with its
// message.
struct ResultadoVaciado {
    int vaciadas = 0;
    QStringList fallidas;   // "tabla: mensaje"
};

// Empties every base table of the connection's current database (views and every other
// object stay) with one DELETE each, in the order the server lists them, foreign key checks
// off for the session meanwhile and back as they were afterwards, also after a failure or a
// cancel. A table the server refuses does not stop the rest. `avance` is told after each
// table (from the thread that runs this: a job of the execution service).
ResultadoVaciado fVaciarBase(db::Connection &conexion, const std::function<void(int hechas, int total)> &avance);

} // namespace schema
