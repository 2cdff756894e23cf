#pragma once

#include "SqlLexer.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace db {

// What the program reads out of SQL texts, all through the one lexer: words inside strings,
// comments and quoted names never count, and quoted names come back without their quotes.

// A string literal the server reads back as `text`: between `quote`s, an inner quote
// doubled, a backslash doubled, NUL written as \0.
QString fLiteralCadena(QStringView text, QChar quote = u'\'');

// The name a Word or QuotedName token stands for: the word itself, or the quoted name with
// its backquotes taken off and doubled ones made single.
QString fNombreDeToken(QStringView tokenText, SqlTokenKind kind);

// A routine's header: CREATE [OR REPLACE] [DEFINER=...] [AGGREGATE] PROCEDURE|FUNCTION
// name(parameters).
struct CabeceraRutina {
    bool esFuncion = false;
    QString nombre;           // as written before the "(", schema and quotes included
    QString esquema;          // the schema written before a ".", without quotes; empty without one
    QString rutina;           // the routine's own name, without quotes
    QStringList parametros;   // the parameters' names, IN/OUT/INOUT left out
};
// The first routine header in code; nothing when the text has none.
std::optional<CabeceraRutina> fCabeceraRutina(QStringView text);

// The name after the first PROCEDURE, FUNCTION or TRIGGER word in code (after IF [NOT]
// EXISTS), without quotes; a schema-qualified name gives its first part. Empty when none.
QString fNombreObjetoRutina(QStringView text);
// The routine named by the first CREATE ... PROCEDURE|FUNCTION in code, without quotes and
// without its schema (CabeceraRutina::esquema has that); empty when the text creates no routine.
QString fNombreRutinaCreada(QStringView text);

// The first name after a FROM in code: where its token stands and the name it reads.
struct NombreEnTexto {
    QString nombre;
    qsizetype inicio = -1;
    qsizetype largo = 0;
};
std::optional<NombreEnTexto> fTablaDelFrom(QStringView text);

// A table or view a query reads: its schema when the text names one, and its name, both
// without quotes.
struct TablaLeida {
    QString esquema;
    QString nombre;
};
// Every table or view a query reads, in text order: the names that stand where a table
// goes (after FROM and JOIN, and after the commas of a FROM list), subqueries included.
// Column names, aliases, strings, comments and the names a WITH clause defines never count.
std::vector<TablaLeida> fTablasLeidas(QStringView text);
// Every table a statement, or a body of statements, writes into, in text order: the names
// after INSERT [INTO], REPLACE [INTO], UPDATE and DELETE FROM.
std::vector<TablaLeida> fTablasEscritas(QStringView text);

// What a statement does to an object of the server's: the kinds of objects the program
// lists, and the four changes it follows.
enum class ObjetoDdl { BaseDeDatos, Tabla, Vista, Procedimiento, Funcion, Trigger, Evento };
enum class AccionDdl { Crear, Modificar, Eliminar, Renombrar };
struct CambioDdl {
    ObjetoDdl objeto = ObjetoDdl::Tabla;
    AccionDdl accion = AccionDdl::Modificar;
    QString esquema;   // as written before a ".", without quotes; empty without one
    QString nombre;    // without quotes; a renamed object's new name
    QString esquemaAnterior;   // a renamed object's old schema and name
    QString anterior;
};
// The objects the statements of `text` create, alter, rename or drop, in text order: one
// entry per object (DROP TABLE a, b and RENAME TABLE a TO b, c TO d name several). An
// index created or dropped changes its table. Temporary tables, which no list shows, are
// left out, and so is every other statement. `delimiter` ends a statement (an empty one:
// the text is one statement); DELIMITER lines change it. The body of a routine, trigger or
// event created while the delimiter is ";" runs to the next DELIMITER line or the end: the
// server reads it as one compound statement, and where that ends only a full parse could tell.
std::vector<CambioDdl> fCambiosDdl(QStringView text, const QString &delimiter = QStringLiteral(";"));

} // namespace db
