#pragma once

#include "forms/Td.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace schema {

// A column type as the server writes it, cut into its parts: "bigint(20) unsigned zerofill"
// is base "bigint", parametros "20", modificadores {"unsigned", "zerofill"};
// "enum('a','b''c')" is base "enum", parametros "'a','b''c'".
struct PartesTipo {
    QString base;
    QString parametros;
    QStringList modificadores;
};
PartesTipo fPartesTipo(const QString &tipoServidor);

// Where a server type stands in the dialog's type list: the list's name for it ("int" is
// "INTEGER") and the text of the size box, which keeps the size or precision, the members
// of an ENUM or SET and the words after the parentheses ("20 unsigned"). A type the list
// lacks keeps its own name, upper-cased.
struct TipoEnLista {
    QString nombreTipo;
    QString tamano;
};
TipoEnLista fTipoEnLista(const QString &tipoServidor);

// The size box cut into what goes between the parentheses and the sign words at its end
// ("10 unsigned zerofill" is "10" and {"UNSIGNED", "ZEROFILL"}; "100 compressed" is "100"
// and {"COMPRESSED"}).
std::pair<QString, QStringList> fPartesTamano(const QString &tamano);

// The type text of a statement from a list entry and a size box: the size in parentheses
// where the type takes one, then UNSIGNED / SIGNED / ZEROFILL from the end of the size box
// for numeric types. CHAR, VARCHAR, NUMERIC, DECIMAL and INTEGER always carry a written
// size; the other types only one other than "0". COMPRESSED stays for the types that take it.
QString fTextoTipo(const QString &nombreTipo, const QString &tamano);

// The category of a list entry in the type table ("NUMERICO", "TEXTO", "FECHA", "OTROS");
// empty for a name the table lacks.
QString fCategoriaTipo(const std::vector<oTipo> &tipos, const QString &nombreTipo);

// True for the list entries of the numeric types.
bool fCategoriaNumerica(const QString &nombreTipo);

// True for the list entries whose columns have a character set (text types, ENUM, SET).
bool fTipoConJuegoCaracteres(const QString &nombreTipo);

// The SQL text a typed default stands for. A number for a numeric column, NULL, the empty
// literal '', a hex literal (x'00ff') and the default picker's expressions go in as
// themselves; anything else as a string literal. Empty for an empty (after trimming) text.
QString fDefectoEscrito(const QString &valor, bool columnaNumerica);

// The default picker's entries, in the order shown.
const QStringList &fOpcionesDefecto();

} // namespace schema
