/*
 * Turns the text typed in a grid's filter boxes into terms of a filter expression. fTerminoColumna
 * reads one box according to its field class. A list with ';' goes to fFiltroMultiple, and
 * anything else goes to the numeric, date/time or text builder. Each builder returns "(condition)
 * AND" or an empty string when the text cannot be read. fExpresionFiltro joins the terms and drops
 * the final AND. fSinCondicion tells an empty box from a rejected one, and fMotivoSinTermino gives
 * the message for the rejected case.
 */
#include "FilterTerms.h"

#include "db/FilterExpression.h"

#include <QDate>

#include <cmath>
#include <optional>

namespace grid {

namespace {

// Numbers are read as the user writes them, but a thousands separator is not part of the
// notation: with a decimal comma "0.25" must not read as 25. The number goes into the
// expression as typed, so it must also be one the filter engine reads (ASCII digits, no
// locale-specific signs).
bool esNumero(const QString &t, const QLocale &locale)
{
    // The option is added to a copy, so the caller's locale is not changed.
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = l.toDouble(t, &ok);
    // Three checks must all pass: the locale must read the text, the value must be finite, and the
    // engine must accept the text as a literal.
    return ok && std::isfinite(v) && db::FilterExpression::isNumberLiteral(t);
}

// Any column name, blanks, quotes and the expression's own keywords included, names one
// field of the expression.
QString nombreCampo(const QString &fieldName)
{
    return db::FilterExpression::quotedName(fieldName);
}

QString operador(const QString &t)
{
    // The two-character operators are tested before their one-character prefixes, so ">=5" is not
    // read as ">" followed by "=5". Anything else, a leading "=" or no operator at all, means "=".
    if (t.startsWith(QLatin1String(">=")))
        return QStringLiteral(">=");
    if (t.startsWith(QLatin1String("<=")))
        return QStringLiteral("<=");
    if (t.startsWith(QLatin1Char('>')))
        return QStringLiteral(">");
    if (t.startsWith(QLatin1Char('<')))
        return QStringLiteral("<");
    return QStringLiteral("=");
}

// Removing ">=", "<=", ">", "<" and "=" in turn leaves no comparison character at all.
QString sinOperadores(QString t)
{
    t.remove(QLatin1Char('>'));
    t.remove(QLatin1Char('<'));
    t.remove(QLatin1Char('='));
    return t.trimmed();
}

// A term once its markers are gone: a comparison with one value, or a range "a-b" (which
// takes no operator).
struct Comparacion {
    QString op;
    QString valor;
    bool rango = false;
    QString desde;
    QString hasta;
};

// Nothing when the term has a '-' but is not one range of two ends.
std::optional<Comparacion> leerComparacion(const QString &termino)
{
    Comparacion c;
    QString t = termino.trimmed();
    c.op = operador(t);
    t = sinOperadores(t);
    // After the operators are removed, any '-' means a range. "1-5" gives the ends "1" and "5",
    // and "1-2-3" gives nothing. "-5" gives an empty first end, which none of the converters
    // accepts.
    if (t.contains(QLatin1Char('-'))) {
        const QStringList parts = t.split(QLatin1Char('-'));
        if (parts.size() != 2)
            return std::nullopt;
        c.rango = true;
        c.desde = parts.at(0).trimmed();
        c.hasta = parts.at(1).trimmed();
        return c;
    }
    c.valor = t;
    return c;
}

// A '-' counts as an operator, so a range takes the same path as a comparison.
bool tieneOperador(const QString &t)
{
    for (const QChar c : t) {
        if (c == u'<' || c == u'>' || c == u'=' || c == u'-')
            return true;
    }
    return false;
}

// Dates, times and date-times share one shape; only the converter differs. There is no
// exclusion for them, so "!" is dropped like "*".
QString filtroTemporal(QString t, const QString &joinWord, const QString &fieldName,
                       QString (*convertir)(const QString &))
{
    t = t.trimmed();
    if (t.isEmpty())
        return {};
    // Both markers are removed wherever they appear, not only at the start.
    t.remove(QLatin1Char('!'));
    t.remove(QLatin1Char('*'));
    const std::optional<Comparacion> c = leerComparacion(t);
    if (!c)
        return {};

    if (c->rango) {
        const QString desde = convertir(c->desde);
        const QString hasta = convertir(c->hasta);
        // Both ends of a range must convert, or the term is dropped. Example: "1/2/2024-29/2/2024"
        // gives BETWEEN '2024-02-01' AND '2024-02-29'.
        if (desde.isEmpty() || hasta.isEmpty())
            return {};
        return QStringLiteral("(%1 BETWEEN '%2' AND '%3') %4")
            .arg(nombreCampo(fieldName), desde, hasta, joinWord);
    }
    const QString valor = convertir(c->valor);
    if (valor.isEmpty())
        return {};
    // Example: "<=15/3/2024" on a date column gives "(<name> <= '2024-03-15') AND".
    return QStringLiteral("(%1 %2 '%3') %4").arg(nombreCampo(fieldName), c->op, valor, joinWord);
}

} // namespace

bool fEsClaseNumerica(const QString &fieldClassName)
{
    static const QStringList numericas = {
        QStringLiteral("TCurrencyField"), QStringLiteral("TWordField"),
        QStringLiteral("TLargeintField"), QStringLiteral("TLongWordField"),
        QStringLiteral("TShortintField"), QStringLiteral("TExtendedField"),
        QStringLiteral("TSingleField"),   QStringLiteral("TIntegerField"),
        QStringLiteral("TBCDField"),      QStringLiteral("TFloatField"),
    };
    // Exact match against the ten class names; any other class counts as not numeric.
    return numericas.contains(fieldClassName);
}

ClaseTemporal fClaseTemporal(const QString &fieldClassName)
{
    // Matched by containment rather than equality.
    if (fieldClassName.contains(QLatin1String("TDateField")))
        return ClaseTemporal::Fecha;
    if (fieldClassName.contains(QLatin1String("TTimeField")))
        return ClaseTemporal::Hora;
    if (fieldClassName.contains(QLatin1String("TDateTimeField")))
        return ClaseTemporal::FechaHora;
    return ClaseTemporal::Ninguna;
}

bool fEsClaseFiltrable(const QString &fieldClassName)
{
    // Every class except memo and blob can be filtered.
    return fieldClassName != QLatin1String("TMemoField")
        && fieldClassName != QLatin1String("TBlobField");
}

QString fConvertirFecha(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    // The year must have at least four characters, so "15/3/24" is rejected. "15/3/2024" gives
    // "2024-03-15", and QDate::isValid rejects a day such as 31/2/2024.
    if (parts.size() != 3 || parts.at(2).size() <= 3)
        return {};
    bool okD = false, okM = false, okY = false;
    const int d = parts.at(0).toInt(&okD);
    const int m = parts.at(1).toInt(&okM);
    const int y = parts.at(2).toInt(&okY);
    if (!okD || !okM || !okY || y < 1 || y > 9999 || !QDate::isValid(y, m, d))
        return {};
    return QString::asprintf("%04d-%02d-%02d", y, m, d);
}

QString fConvertirHora(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return {};
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // An empty part leaves ok false, so "9::00" is rejected, just like "9:30", which has only
        // two parts.
        v[i] = parts.at(i).isEmpty() ? -1 : parts.at(i).toInt(&ok);
        if (!ok)
            return {};
    }
    if (v[0] < 0 || v[0] > 23 || v[1] < 0 || v[1] > 59 || v[2] < 0 || v[2] > 59)
        return {};
    // Example: "9:30:0" gives "09:30:00".
    return QString::asprintf("%02d:%02d:%02d", v[0], v[1], v[2]);
}

QString fConvertirFechaHora(const QString &text)
{
    // Splits on single spaces. A date alone gets midnight. Two spaces between date and time make
    // three parts, and the text is rejected.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() == 1) {
        const QString fecha = fConvertirFecha(parts.at(0));
        return fecha.isEmpty() ? QString() : fecha + QLatin1String(" 00:00:00");
    }
    if (parts.size() == 2) {
        const QString fecha = fConvertirFecha(parts.at(0));
        const QString hora = fConvertirHora(parts.at(1));
        if (fecha.isEmpty() || hora.isEmpty())
            return {};
        return fecha + QLatin1Char(' ') + hora;
    }
    return {};
}

QString fFiltroNumerico(const QString &t0, const QString &joinWord, const QString &fieldName,
                        const QLocale &locale)
{
    QString t = t0.trimmed();
    if (t.isEmpty())
        return {};
    // Negation counts only when '!' comes first, but a '!' anywhere is removed.
    const bool negado = t.startsWith(QLatin1Char('!'));
    t.remove(QLatin1Char('!'));
    const std::optional<Comparacion> c = leerComparacion(t);
    if (!c)
        return {};

    // A range ignores operator and negation; the numbers go in as typed.
    if (c->rango) {
        if (!esNumero(c->desde, locale) || !esNumero(c->hasta, locale))
            return {};
        // Example: "1-5" gives "(<name> BETWEEN 1 AND 5) AND".
        return QStringLiteral("(%1 BETWEEN %2 AND %3) %4")
            .arg(nombreCampo(fieldName), c->desde, c->hasta, joinWord);
    }
    if (!esNumero(c->valor, locale))
        return {};
    // Example: "!5" joined by AND gives "(NOT <name> = 5) AND".
    return (negado ? QStringLiteral("(NOT %1 %2 %3) %4") : QStringLiteral("(%1 %2 %3) %4"))
        .arg(nombreCampo(fieldName), c->op, c->valor, joinWord);
}

QString fFiltroTexto(const QString &t0, const QString &joinWord, const QString &fieldName,
                     bool isMyQuery)
{
    QString t = t0.trimmed();
    if (t.isEmpty())
        return {};
    const bool negado = t.startsWith(QLatin1Char('!'));
    // Only a leading '!' negates; a '!' further in stays in the pattern.
    if (negado)
        t = t.mid(1).trimmed();
    // Unless isMyQuery is set, a text box gives no term at all.
    if (!isMyQuery)
        return {};
    // A text term takes no operator: its characters, '<' and '=' included, go into a prefix
    // pattern. "abc" becomes 'abc%', and "O'Brien" becomes 'O''Brien%' because the quote is
    // doubled.
    QString patron = t + QLatin1Char('%');
    patron.replace(QLatin1Char('\''), QLatin1String("''"));
    patron = QLatin1Char('\'') + patron + QLatin1Char('\'');
    return (negado ? QStringLiteral("(%1 NOT LIKE %2) %3") : QStringLiteral("(%1 LIKE %2) %3"))
        .arg(nombreCampo(fieldName), patron, joinWord);
}

QString fFiltroFecha(const QString &t, const QString &joinWord, const QString &fieldName)
{
    return filtroTemporal(t, joinWord, fieldName, fConvertirFecha);
}

QString fFiltroHora(const QString &t, const QString &joinWord, const QString &fieldName)
{
    return filtroTemporal(t, joinWord, fieldName, fConvertirHora);
}

QString fFiltroFechaHora(const QString &t, const QString &joinWord, const QString &fieldName)
{
    return filtroTemporal(t, joinWord, fieldName, fConvertirFechaHora);
}

QString fFiltroMultiple(const QString &t0, bool numeric, const QString &fieldName, bool isMyQuery,
                        const QLocale &locale)
{
    const QString t = t0.trimmed();
    // A '!' anywhere in the list makes every join AND, so "!5;!7" excludes both values.
    const bool conExclusion = t.contains(QLatin1Char('!'));

    // Terms without their joining word, and whether that word became AND. A bound ("<", ">")
    // in a numeric list turns every earlier OR into AND, so ">3;<10" means a range.
    QStringList cuerpos;
    QList<bool> conAnd;
    const QStringList parts = t.split(QLatin1Char(';'));
    for (const QString &p : parts) {
        const QString part = p.trimmed();
        if (part.isEmpty())
            continue;
        // A list on a date or time column is not numeric, so its items go through the text
        // builder.
        const QString termino = numeric
            ? fFiltroNumerico(part, QStringLiteral("OR"), fieldName, locale)
            : fFiltroTexto(part, QStringLiteral("OR"), fieldName, isMyQuery);
        // An unreadable item is dropped, but the bound check below still looks at its text.
        if (!termino.isEmpty()) {
            cuerpos.append(termino.chopped(3));   // " OR"
            conAnd.append(false);
        }
        if (numeric && (part.contains(QLatin1Char('<')) || part.contains(QLatin1Char('>'))))
            conAnd.fill(true);
    }
    // Nothing usable in the list: no term rather than an empty "()" that would break
    // the whole expression.
    if (cuerpos.isEmpty())
        return {};
    if (conExclusion)
        conAnd.fill(true);

    // No space between a joining word and the next parenthesis: "(a = 1) OR(a = 2)".
    QString acumulado;
    for (qsizetype i = 0; i < cuerpos.size(); ++i) {
        acumulado += cuerpos.at(i) + QLatin1Char(' ')
            + (conAnd.at(i) ? QLatin1String("AND") : QLatin1String("OR"));
    }
    // Cuts the last joining word. 3 characters off " AND" or 2 off " OR" leave a space that
    // trimmed() removes.
    acumulado.chop(conAnd.constLast() ? 3 : 2);
    // Example: "5;7" gives "((<name> = 5) OR(<name> = 7)) AND ".
    return QLatin1Char('(') + acumulado.trimmed() + QLatin1String(") AND ");
}

namespace {

// The box text the notation reads: a numeric box drops its "*", and an operator alone
// there is no condition yet.
QString textoEfectivo(const QString &text, bool numeric)
{
    QString t = text.trimmed();
    if (numeric) {
        // A numeric box ignores '*'; in a text box it stays as typed.
        t.remove(QLatin1Char('*'));
        static const QStringList soloOperador = {
            QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">="),
            QStringLiteral("<="), QStringLiteral("-"),
        };
        if (soloOperador.contains(t.trimmed()))
            t.clear();
    }
    return t.trimmed().isEmpty() ? QString() : t;
}

} // namespace

bool fSinCondicion(const QString &text, const QString &fieldClassName)
{
    return textoEfectivo(text, fEsClaseNumerica(fieldClassName)).isEmpty();
}

QString fMotivoSinTermino(const QString &fieldClassName)
{
    if (fEsClaseNumerica(fieldClassName))
        return QStringLiteral("Filtro no válido: se esperaba un número, una comparación (>3), "
                              "un rango (1-5) o una lista (5;7)");
    switch (fClaseTemporal(fieldClassName)) {
    case ClaseTemporal::Fecha:
        return QStringLiteral("Filtro no válido: se esperaba una fecha día/mes/año (15/3/2024), "
                              "una comparación (>=15/3/2024) o un rango (1/2/2024-29/2/2024)");
    case ClaseTemporal::Hora:
        return QStringLiteral("Filtro no válido: se esperaba una hora h:m:s (9:30:00), "
                              "una comparación (>=9:30:00) o un rango (8:00:00-12:00:00)");
    case ClaseTemporal::FechaHora:
        return QStringLiteral("Filtro no válido: se esperaba una fecha día/mes/año (15/3/2024), "
                              "o tras un operador una fecha con su hora (=15/3/2024 9:30:00)");
    case ClaseTemporal::Ninguna:
        break;
    }
    return QStringLiteral("Filtro no válido para esta columna");
}

QString fTerminoColumna(const QString &text, const QString &fieldName,
                        const QString &fieldClassName, bool isMyQuery, const QLocale &locale)
{
    const bool numeric = fEsClaseNumerica(fieldClassName);
    QString t = textoEfectivo(text, numeric);
    if (t.isEmpty())
        return {};
    t = QLatin1Char(' ') + t;

    const QLatin1String J("AND");
    const ClaseTemporal clase = fClaseTemporal(fieldClassName);
    // The ';' test comes first, so a list always goes through fFiltroMultiple whatever the
    // column's class.
    if (t.contains(QLatin1Char(';')))
        return fFiltroMultiple(t, numeric, fieldName, isMyQuery, locale);
    // With an operator, temporal columns go to their own builders; all others go to the numeric or
    // text builder.
    if (tieneOperador(t)) {
        switch (clase) {
        case ClaseTemporal::Fecha:
            return fFiltroFecha(t, J, fieldName);
        case ClaseTemporal::Hora:
            return fFiltroHora(t, J, fieldName);
        case ClaseTemporal::FechaHora:
            return fFiltroFechaHora(t, J, fieldName);
        case ClaseTemporal::Ninguna:
            break;
        }
        return numeric ? fFiltroNumerico(t, J, fieldName, locale)
                       : fFiltroTexto(t, J, fieldName, isMyQuery);
    }
    if (numeric)
        return fFiltroNumerico(t, J, fieldName, locale);
    switch (clase) {
    case ClaseTemporal::Fecha:
    case ClaseTemporal::FechaHora:   // without an operator a date-time is read as a date
        return fFiltroFecha(t, J, fieldName);
    case ClaseTemporal::Hora:
        return fFiltroHora(t, J, fieldName);
    case ClaseTemporal::Ninguna:
        break;
    }
    return fFiltroTexto(t, J, fieldName, isMyQuery);
}

QString fExpresionFiltro(const QStringList &terms)
{
    QStringList lineas;
    for (const QString &term : terms) {
        // Empty terms (boxes left blank or not readable) are skipped.
        if (!term.isEmpty())
            lineas.append(term);
    }
    QString expresion = lineas.join(QLatin1Char('\n')).trimmed();
    expresion.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The earlier trim removes the trailing space a list term ends with, so chopping four
    // characters always removes the last " AND". With no terms the result is empty. Example: "(<a>
    // = 5) AND" and "(<b> LIKE 'x%') AND" give "(<a> = 5) AND (<b> LIKE 'x%')".
    expresion.chop(4);   // the final " AND"
    expresion = expresion.trimmed();
    if (expresion.endsWith(QLatin1Char(';')))
        expresion.chop(1);
    return expresion;
}

} // namespace grid
