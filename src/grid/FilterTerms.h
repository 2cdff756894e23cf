#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The notation of the grid's filter boxes, turned into terms of the dataset's filter
// expression. Every function here is pure text work: an empty result means "no term".
namespace grid {

// How a field class reads a box's text.
enum class ClaseTemporal { Ninguna, Fecha, Hora, FechaHora };

bool fEsClaseNumerica(const QString &fieldClassName);
ClaseTemporal fClaseTemporal(const QString &fieldClassName);
bool fEsClaseFiltrable(const QString &fieldClassName);

// "d/m/yyyy" -> "yyyy-mm-dd", "h:m:s" -> "hh:nn:ss", "d/m/yyyy[ h:m:s]" -> both.
QString fConvertirFecha(const QString &text);
QString fConvertirHora(const QString &text);
QString fConvertirFechaHora(const QString &text);

// Single-column terms, each ending with " " + joinWord. The field name goes in as the
// filter engine writes names (db::FilterExpression::quotedName).
QString fFiltroNumerico(const QString &t, const QString &joinWord, const QString &fieldName,
                        const QLocale &locale = QLocale());
QString fFiltroTexto(const QString &t, const QString &joinWord, const QString &fieldName,
                     bool isMyQuery);
QString fFiltroFecha(const QString &t, const QString &joinWord, const QString &fieldName);
QString fFiltroHora(const QString &t, const QString &joinWord, const QString &fieldName);
QString fFiltroFechaHora(const QString &t, const QString &joinWord, const QString &fieldName);

// A ";"-separated list; the term ends with ") AND ".
QString fFiltroMultiple(const QString &t, bool numeric, const QString &fieldName, bool isMyQuery,
                        const QLocale &locale = QLocale());

// The term of one box, choosing the notation from the box text and the field class.
QString fTerminoColumna(const QString &text, const QString &fieldName,
                        const QString &fieldClassName, bool isMyQuery,
                        const QLocale &locale = QLocale());

// True when the box text states no condition at all (blank, or an operator alone in a
// numeric box); any other text that gives no term does not follow the notation.
bool fSinCondicion(const QString &text, const QString &fieldClassName);
// Why a text gives no term in a column of this class, for the user.
QString fMotivoSinTermino(const QString &fieldClassName);

// The terms of all boxes, in column order, joined into the dataset's filter expression.
QString fExpresionFiltro(const QStringList &terms);

} // namespace grid
