#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace schema {

// What the extraction writes: each part optional, always in this order.
struct OpcionesExtraccion {
    bool funciones = true;
    bool tablas = true;          // sequences, tables, then views each after those it reads
    bool procedimientos = true;  // stored procedures, and the database's events after them
    bool triggers = true;
};

// The DDL of database `base` as one script with "//" as its delimiter, line by line: the
// header that saves the session's settings, the parts asked for, and the lines that put the
// settings back. Each routine, trigger and event is written under the SQL mode and
// character set lines it was created with, and each view under its character set lines, so
// the script rebuilds the database as it is; sequences are written as CREATE SEQUENCE with
// their settings, before the tables; triggers in the order they fire. It reads the server straight off
// `conexion`, so it runs as a job of the execution service. A failing list or routine
// raises; a table the server cannot show is left out.
QStringList fExtraerEstructura(db::Connection &conexion, const QString &base, const OpcionesExtraccion &opciones);

// The header's twelve lines.
QStringList fCabeceraExtraccion();

// `texto` with every "begin" word (lower case, whole words in code) written " begin ".
QString fSepararBegin(const QString &texto);

} // namespace schema
