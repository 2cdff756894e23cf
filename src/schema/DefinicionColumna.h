#pragma once

#include <QString>

namespace db {
class Query;
class Connection;
} // namespace db

namespace schema {

// One column as the server describes it in information_schema.COLUMNS. MODIFY and CHANGE
// redefine the whole column, so every statement that moves or changes a column restates
// all of this and alters only what the user asked for.
struct DefinicionColumna {
    QString nombre;             // COLUMN_NAME
    QString tipo;               // COLUMN_TYPE, as the server writes it: "int(11) unsigned"
    QString defecto;            // COLUMN_DEFAULT as the server reports it; null: no default
    bool admiteNulo = true;     // IS_NULLABLE = 'YES'
    QString extra;              // EXTRA: "auto_increment", "on update current_timestamp()", ...
    QString comentario;         // COLUMN_COMMENT
    QString juegoCaracteres;    // CHARACTER_SET_NAME
    QString intercalacion;      // COLLATION_NAME
    QString expresionGenerada;  // GENERATION_EXPRESSION

    // How `defecto` reads. MariaDB (10.2.7 on) reports the default as an SQL expression:
    // literals quoted ('x'), NULL as the text NULL, functions as calls (current_timestamp()).
    // MySQL reports the bare value (x) and marks expressions with DEFAULT_GENERATED in EXTRA.
    bool defectoComoExpresion = true;

    // A CHECK written on the column itself (MariaDB keeps those with the column, and so
    // drops them when the column is redefined without it; its JSON type is LONGTEXT with
    // such a check). information_schema.COLUMNS does not hold it: fRestriccionColumna reads it.
    QString restriccion;
    // The table's default collation. A column that has it is written without CHARACTER SET
    // and COLLATE (it gets them from the table, the same); unknown (empty), they are
    // always written.
    QString intercalacionTabla;
    // The bytes of a binary column's literal default, in hex: information_schema gives them
    // through the character set of its texts, where a byte over 0x7F is lost.
    QString defectoHex;
    // The table keeps its history (WITH SYSTEM VERSIONING): the server alters it only when
    // told to keep that history as it is.
    bool tablaVersionada = false;
    bool datosTablaLeidos = false;   // `restriccion`, `intercalacionTabla`, `defectoHex` and
                                     // `tablaVersionada` came from the server

    // The current record of a query over information_schema.COLUMNS (SELECT *).
    static DefinicionColumna fDeRegistro(const db::Query &columnas);

    // Everything a column definition holds after its name: type, character set and
    // collation, generated expression, NULL / NOT NULL, default, ON UPDATE, AUTO_INCREMENT,
    // INVISIBLE, comment and the column's own CHECK.
    QString fDefinicion() const;

    // The SQL text after DEFAULT ("0", "'x'", "NULL", "current_timestamp()"); a null
    // QString when the column has no DEFAULT clause.
    QString fDefectoSQL() const;
    // The default as the user reads and types it: a literal without its quotes (a binary
    // column's in hex, x'00ff'), an expression as written; empty when there is none or it
    // is NULL.
    QString fTextoDefecto() const;

    bool fEsAutoIncremento() const;
    // The ON UPDATE expression of EXTRA ("current_timestamp()"); empty without one.
    QString fAlActualizar() const;
    bool fEsInvisible() const;
    // A generated column; the ROW START and ROW END columns of a versioned table are not.
    bool fEsGenerada() const { return !expresionGenerada.isEmpty() && !fEsPeriodoSistema(); }
    // The ROW START or ROW END column of a system-versioned table: the server lets nothing
    // restate, move or change it.
    bool fEsPeriodoSistema() const;
    // A column kept out of the table's history (WITHOUT SYSTEM VERSIONING).
    bool fSinVersionado() const;
    // A column of bytes (BINARY, VARBINARY, the BLOBs), whose default is written in hex.
    bool fEsBinaria() const;
    // COLUMN_TYPE as a statement writes it: MariaDB's version comment around COMPRESSED
    // ("text /*M!100301 COMPRESSED*/") read as the plain word.
    QString fTipoSQL() const;
};

// Why the table window cannot move or change `columna`, in Spanish; empty when it can.
QString fMotivoSinCambio(const DefinicionColumna &columna);

// The statement `alter` (an ALTER TABLE of `columna`'s table) as it must run: on a
// system-versioned table the server alters nothing unless told to keep its history as it is,
// so the statement goes under that setting, for itself alone.
QString fAlterarTabla(const DefinicionColumna &columna, const QString &alter);

// The column's own CHECK clause (MariaDB's information_schema.CHECK_CONSTRAINTS, LEVEL
// Column) in the connection's current database; empty when it has none or the server
// keeps no such thing (MySQL checks belong to the table and survive a MODIFY).
QString fRestriccionColumna(db::Connection &conexion, const QString &tabla, const QString &columna);

// The table's default collation in the connection's current database.
QString fIntercalacionTabla(db::Connection &conexion, const QString &tabla);

// The hex of the default of binary column `columna` of `tabla` (current database), as the
// server holds its bytes; a null QString when it has none.
QString fDefectoHex(db::Connection &conexion, const QString &tabla, const QString &columna);

// `columna` with the facts of its table that information_schema.COLUMNS lacks: its own
// CHECK, its table's collation and whether the table is system-versioned, and a binary
// default's bytes, read on `conexion` (its current database) when they were not read yet.
// It reads the server: run it as a job of the execution service, on whatever thread, and
// hand what it gives to the statement builders, which never read the server themselves.
DefinicionColumna fLeerDatosTabla(db::Connection &conexion, const QString &tabla, const DefinicionColumna &columna);

} // namespace schema
