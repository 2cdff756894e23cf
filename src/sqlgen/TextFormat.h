#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// Small text tools shared by the windows: joining, "?" place-holders and line cleaning.
namespace sqlgen {

// The items in order with `separador` between them; an empty list gives an empty text.
QString fUnirTextos(const QStringList &textos, const QString &separador);

// Each "?" of `texto` takes the next value, written by its kind: whole numbers as they are,
// floating-point numbers with two to six decimals, dates in the locale's short form,
// booleans as -1 / 0, texts as they are, anything else as its text form (empty when it has
// none). Every "," of a value written this way becomes ".", so numbers read with a point
// whatever the locale. Values are not quoted; a "?" left without a value stays.
QString fFormatearConValores(const QString &texto, const QVariantList &valores);

// How fFormatearConValores writes one value (before the commas are turned into points).
QString fTextoDeValor(const QVariant &valor);

// Trimmed, every line feed and carriage return taken out.
QString fQuitarSaltos(const QString &texto);

// Trimmed, every line feed, carriage return, "$#A" and "$#D" turned into a blank.
QString fUnaLinea(const QString &texto);

// Trimmed and lower-cased, with the first character upper-cased.
QString fCapitalizar(const QString &texto);

} // namespace sqlgen
