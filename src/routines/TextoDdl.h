#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace routines {

// What the routine editors and lists read out of a DROP / CREATE text of a procedure,
// function, trigger or event, all through the SQL lexer: words in strings, comments and
// quoted names never count.

// A leading "DROP <kind> [IF EXISTS] name" statement.
struct DropInicial {
    QString tipo;             // PROCEDURE, FUNCTION, TRIGGER or EVENT
    QString nombre;           // without quotes; a qualified name gives its last part
    QString nombreEscrito;    // as written, quotes and schema included
    qsizetype inicio = 0;     // where the statement starts
    qsizetype fin = 0;        // just after its ";" (or its last word without one)
};
// The text's first statement when it is such a DROP.
std::optional<DropInicial> fDropInicial(QStringView texto);

// The header of a CREATE of a procedure, function, trigger or event.
struct CabeceraCreate {
    QString tipo;             // PROCEDURE, FUNCTION, TRIGGER or EVENT
    QString nombre;           // without quotes; a qualified name gives its last part
    qsizetype inicio = 0;     // the CREATE word
    qsizetype finCreate = 0;  // just after the CREATE word
    qsizetype finPrefijo = 0; // just after CREATE [OR REPLACE]: where a DEFINER clause goes
    bool orReplace = false;
    bool ifNotExists = false;
    // The DEFINER clause, "DEFINER" to the end of its value; both -1 without one.
    qsizetype inicioDefiner = -1;
    qsizetype finDefiner = -1;
    // Triggers: the header after the name, and where FOR EACH ROW ends.
    QString momento;          // BEFORE / AFTER, upper-case
    QString evento;           // INSERT / UPDATE / DELETE, upper-case
    QString tabla;            // without quotes; a qualified name gives its last part
    qsizetype finForEachRow = -1;
    // Triggers: a FOLLOWS / PRECEDES clause, from its word to the end of the name.
    qsizetype inicioOrden = -1;
    qsizetype finOrden = -1;

    bool tieneDefiner() const { return inicioDefiner >= 0; }
};
// The first CREATE statement of such an object in code at or after `desde`.
std::optional<CabeceraCreate> fCabeceraCreate(QStringView texto, qsizetype desde = 0);

// The definer a DEFINER clause names, as written after its "=" (`user`@`host`, `role`,
// CURRENT_USER ...); empty without a clause.
QString fDefinerDe(QStringView texto);

// The CREATE text with its DEFINER clause replaced by "DEFINER=" + `definer` followed by a
// line break, or given one right after CREATE [OR REPLACE] when it has none. Never a
// second clause.
QString fConDefiner(const QString &create, const QString &definer);

// "`user`@`host`" for the "user@host" the server lists as a definer (the last "@" splits
// them), "`role`" for a role; inner backquotes doubled.
QString fDefinerDeLista(const QString &definer);

} // namespace routines
