#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace editor {

// A table a statement names: FROM pedidos p, JOIN otra.clientes AS c, UPDATE t ...
struct TablaNombrada {
    QString base;    // the database written before it; empty for the current one
    QString tabla;
    QString alias;   // empty without one
};

// What the completion list offers at the caret, read from the statement around it.
struct ContextoCompletado {
    enum class Tipo {
        Plantillas,       // nothing to go on: the statement templates
        Tablas,           // tables and views of `base` (empty: the current database)
        ColumnasDe,       // columns of `tabla` (after "x."); when x names no table of the
                          // statement and `puedeSerBase`, x may be a database: its tables
        Columnas,         // columns of every table in `tablas`, then functions
        Procedimientos,   // after CALL
    };
    Tipo tipo = Tipo::Plantillas;
    QString base;
    TablaNombrada tabla;
    bool puedeSerBase = false;
    std::vector<TablaNombrada> tablas;   // every table the statement names, in order
    // Where the text the chosen item replaces starts, and that text as typed (quotes off).
    // For the templates it is the caret, as the list has always done.
    qsizetype inicio = 0;
    QString prefijo;
    // The statement delimiter in force at the caret: a name written there that holds it
    // must be quoted.
    QString delimitador = QStringLiteral("$$");
};

// Reads the statement that holds `caret` in `texto` through the SQL lexer: statements end at
// the script delimiter in force ("$$" to start with, or what a DELIMITER line sets) and at a
// ";" (the statements of a routine body), and strings, comments and quoted names hide what
// they hold. Pure: no widget, no server.
ContextoCompletado fContextoCompletado(QStringView texto, qsizetype caret);

// True when a statement of `texto` (read as above) starts with CREATE, ALTER, DROP or RENAME:
// running it may change what the database holds.
bool fCambiaEsquema(QStringView texto);

} // namespace editor
