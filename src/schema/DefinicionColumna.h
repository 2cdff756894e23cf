#pragma once

#include <QString>

namespace db {
class Query;
}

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

    // The current record of a query over information_schema.COLUMNS (SELECT *).
    static DefinicionColumna fDeRegistro(const db::Query &columnas);

    // Everything a column definition holds after its name: type, character set and
    // collation, generated expression, NULL / NOT NULL, default, extra and comment.
    QString fDefinicion() const;
};

} // namespace schema
