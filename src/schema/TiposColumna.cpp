/*
 * Converts between the type text the server reports for a column and the dialog's pair of a
 * type-list name and a size box, and turns a typed default into SQL text. fPartesTipo splits a
 * server type into base, parenthesised parameters and trailing words, and fTipoEnLista maps those
 * parts onto the list name and the size box. fTextoTipo goes the other way: it uses fPartesTamano
 * to peel sign words off the size box, then consults the fixed type lists to decide which
 * parentheses and words are written. fDefectoEscrito checks a default against the picker's
 * expressions, time functions with a precision, numbers and hex literals before falling back to a
 * string literal. The type lists are matched case-sensitively, so callers pass list names in upper
 * case.
 */
#include "TiposColumna.h"

#include "db/SqlLexer.h"
#include "db/SqlText.h"

#include <cctype>

namespace schema {

namespace {

// These are the words fPartesTamano peels off the end of a size box, in any case. Which of them
// reach the statement is left to fTextoTipo.
const QStringList kModificadores = {QStringLiteral("unsigned"), QStringLiteral("signed"), QStringLiteral("zerofill"),
                                    QStringLiteral("compressed")};

// Types whose values MariaDB can keep compressed (COMPRESSED).
const QStringList kComprimibles = {QStringLiteral("VARCHAR"),    QStringLiteral("VARBINARY"), QStringLiteral("TINYBLOB"),
                                   QStringLiteral("BLOB"),       QStringLiteral("MEDIUMBLOB"), QStringLiteral("LONGBLOB"),
                                   QStringLiteral("TINYTEXT"),   QStringLiteral("TEXT"),      QStringLiteral("MEDIUMTEXT"),
                                   QStringLiteral("LONGTEXT")};

// Types that always carry the size box in parentheses, as the dialog always wrote them.
const QStringList kConTamanoSiempre = {QStringLiteral("CHAR"), QStringLiteral("VARCHAR"), QStringLiteral("NUMERIC"),
                                       QStringLiteral("DECIMAL"), QStringLiteral("INTEGER")};

// Types of the list that take no size: a size left in the box from an earlier use is not
// written for them.
const QStringList kSinTamano = {
    QStringLiteral("DATE"),       QStringLiteral("BOOL"),        QStringLiteral("BOOLEAN"),
    QStringLiteral("TINYBLOB"),   QStringLiteral("BLOB"),        QStringLiteral("MEDIUMBLOB"),
    QStringLiteral("LONGBLOB"),   QStringLiteral("TINYTEXT"),    QStringLiteral("TEXT"),
    QStringLiteral("MEDIUMTEXT"), QStringLiteral("LONGTEXT"),    QStringLiteral("JSON"),
    QStringLiteral("GEOMETRY"),   QStringLiteral("POINT"),       QStringLiteral("LINESTRING"),
    QStringLiteral("POLYGON"),    QStringLiteral("MULTIPOINT"),  QStringLiteral("MULTILINESTRING"),
    QStringLiteral("MULTIPOLYGON"), QStringLiteral("GEOMETRYCOLLECTION")};

// This list backs fTipoConJuegoCaracteres, and fTextoTipo also counts its types as known.
const QStringList kConJuego = {QStringLiteral("CHAR"),     QStringLiteral("VARCHAR"),    QStringLiteral("TINYTEXT"),
                               QStringLiteral("TEXT"),     QStringLiteral("MEDIUMTEXT"), QStringLiteral("LONGTEXT"),
                               QStringLiteral("ENUM"),     QStringLiteral("SET")};

// Only these types keep UNSIGNED, SIGNED or ZEROFILL among the known ones. BOOL and BOOLEAN sit
// both here and in kSinTamano.
const QStringList kNumericos = {QStringLiteral("TINYINT"), QStringLiteral("SMALLINT"), QStringLiteral("MEDIUMINT"),
                                QStringLiteral("INTEGER"), QStringLiteral("BIGINT"),   QStringLiteral("DECIMAL"),
                                QStringLiteral("NUMERIC"), QStringLiteral("FLOAT"),    QStringLiteral("DOUBLE"),
                                QStringLiteral("REAL"),    QStringLiteral("BIT"),      QStringLiteral("BOOL"),
                                QStringLiteral("BOOLEAN")};

} // namespace

std::pair<QString, QStringList> fPartesTamano(const QString &tamano)
{
    QString resto = tamano.trimmed();
    QStringList palabras;
    // Words are peeled from the end until one is not a modifier, so a modifier earlier in the text
    // stays. "unsigned 10" keeps its whole text and gives no words.
    for (;;) {
        const qsizetype blanco = resto.lastIndexOf(QLatin1Char(' '));
        const QString ultima = resto.mid(blanco + 1);
        if (!kModificadores.contains(ultima, Qt::CaseInsensitive))
            break;
        palabras.prepend(ultima.toUpper());
        // When the whole text was modifiers, as in "zerofill", resto becomes empty. The next pass
        // then finds no modifier and stops.
        resto = blanco < 0 ? QString() : resto.left(blanco).trimmed();
    }
    return {resto, palabras};
}

namespace {

// The accepted form is an optional sign, ASCII digits with at most one point, then optionally e or
// E, an optional sign and at least one digit, with nothing left over. "-1.5e3", ".5" and "5."
// pass; ".", "1e", "1.2.3" and "1 " fail.
bool fEsNumero(const QString &s)
{
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        ++i;
    bool digitos = false;
    bool punto = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // QChar::isDigit accepts digits of other scripts, so the code point is limited to ASCII as
        // well.
        if (c.isDigit() && c.unicode() < 128) {
            digitos = true;
        } else if (c == QLatin1Char('.') && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    if (!digitos)
        return false;
    if (i < s.size() && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
            ++i;
        const qsizetype inicio = i;
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128)
            ++i;
        if (i == inicio)
            return false;
    }
    return i == s.size();
}

// x'00ff': the bytes of a binary default, as the dialog shows them.
bool fEsLiteralHex(const QString &s)
{
    // The length must be odd, which makes the hex digits even in number. "x'00ff'" has 7
    // characters and 4 digits; "x'0ff'" with 6 is refused. "x''" passes as no bytes.
    if (s.size() < 3 || (s.at(0) != QLatin1Char('x') && s.at(0) != QLatin1Char('X')) || s.at(1) != QLatin1Char('\'')
        || !s.endsWith(QLatin1Char('\'')) || s.size() % 2 == 0)
        return false;
    for (qsizetype i = 2; i + 1 < s.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(s.at(i).toLatin1())))
            return false;
    }
    return true;
}

} // namespace

PartesTipo fPartesTipo(const QString &tipoServidor)
{
    PartesTipo p;
    const QString s = tipoServidor.trimmed();
    qsizetype i = 0;
    // The base runs up to the first '(' or space. "decimal(10,2) unsigned" gives base "decimal"
    // and parameters "10,2".
    while (i < s.size() && s.at(i) != QLatin1Char('(') && s.at(i) != QLatin1Char(' '))
        ++i;
    p.base = s.left(i);
    qsizetype resto = i;
    if (i < s.size() && s.at(i) == QLatin1Char('(')) {
        // ENUM and SET members are quoted and may hold parentheses of their own.
        bool enComillas = false;
        qsizetype j = i + 1;
        // The closing ')' counts only outside quotes, and a backslash inside quotes skips the next
        // character. With no ')' the parameters run to the end, and resto lies past it, so no
        // words follow.
        for (; j < s.size(); ++j) {
            const QChar c = s.at(j);
            if (enComillas) {
                if (c == QLatin1Char('\\'))
                    ++j;
                else if (c == QLatin1Char('\''))
                    enComillas = false;   // a doubled quote closes and reopens
            } else if (c == QLatin1Char('\'')) {
                enComillas = true;
            } else if (c == QLatin1Char(')')) {
                break;
            }
        }
        p.parametros = s.mid(i + 1, j - i - 1);
        resto = j + 1;
    }
    // The words after the parentheses; MariaDB writes COMPRESSED inside its version comment
    // ("/*M!100301 COMPRESSED*/"), which counts as the word itself.
    const QString despues = s.mid(resto);
    db::SqlLexer lexer(despues, QString());
    for (db::SqlToken t; lexer.next(t);) {
        // Only word tokens become modifiers; punctuation and other tokens after the parentheses
        // are dropped.
        if (t.kind == db::SqlTokenKind::Word)
            p.modificadores << lexer.textOf(t).toString();
    }
    return p;
}

TipoEnLista fTipoEnLista(const QString &tipoServidor)
{
    const PartesTipo p = fPartesTipo(tipoServidor);
    TipoEnLista t;
    // The base is upper-cased, and INT, DEC and FIXED are mapped to the list's names. Any other
    // base stands as it is.
    const QString base = p.base.toUpper();
    if (base == QLatin1String("INT"))
        t.nombreTipo = QStringLiteral("INTEGER");
    else if (base == QLatin1String("DEC") || base == QLatin1String("FIXED"))
        t.nombreTipo = QStringLiteral("DECIMAL");
    else
        t.nombreTipo = base;
    QStringList partes;
    if (!p.parametros.isEmpty())
        partes << p.parametros;
    for (const QString &m : p.modificadores)
        partes << m.toLower();
    // "int(10) unsigned zerofill" gives INTEGER with "10 unsigned zerofill". "enum('a','b')" gives
    // ENUM with "'a','b'".
    t.tamano = partes.join(QLatin1Char(' '));
    return t;
}

QString fTextoTipo(const QString &nombreTipo, const QString &tamano)
{
    const auto [parametros, palabras] = fPartesTamano(tamano);
    QString texto = nombreTipo;
    // ("INTEGER", "11 unsigned") gives "INTEGER(11) UNSIGNED". ("TINYINT", "0") gives "TINYINT",
    // and ("TEXT", "50") gives "TEXT", because the size is not written.
    if (kConTamanoSiempre.contains(nombreTipo)) {
        if (!parametros.isEmpty())
            texto += QLatin1Char('(') + parametros + QLatin1Char(')');
    } else if (!kSinTamano.contains(nombreTipo) && !parametros.isEmpty() && parametros != QLatin1String("0")) {
        texto += QLatin1Char('(') + parametros + QLatin1Char(')');
    }
    // Sign words mean nothing to a text or date type, and the server refuses them there.
    const bool conocido = kNumericos.contains(nombreTipo) || kSinTamano.contains(nombreTipo)
                       || kConJuego.contains(nombreTipo) || nombreTipo == QLatin1String("BINARY")
                       || nombreTipo == QLatin1String("VARBINARY") || nombreTipo == QLatin1String("TIME")
                       || nombreTipo == QLatin1String("DATETIME") || nombreTipo == QLatin1String("TIMESTAMP")
                       || nombreTipo == QLatin1String("YEAR");
    for (const QString &palabra : palabras) {
        // ("VARCHAR", "100 compressed") keeps COMPRESSED. ("TEXT", "0 unsigned") drops UNSIGNED,
        // because TEXT is known and not numeric.
        const bool escrita = palabra == QLatin1String("COMPRESSED") ? kComprimibles.contains(nombreTipo) || !conocido
                                                                     : kNumericos.contains(nombreTipo) || !conocido;
        if (escrita)
            texto += QLatin1Char(' ') + palabra;
    }
    return texto;
}

QString fCategoriaTipo(const std::vector<oTipo> &tipos, const QString &nombreTipo)
{
    // The match is exact, and the first entry with that name gives its category.
    for (const oTipo &t : tipos) {
        if (t.nombreTipo == nombreTipo)
            return t.categoria;
    }
    return {};
}

bool fCategoriaNumerica(const QString &nombreTipo)
{
    return kNumericos.contains(nombreTipo);
}

bool fTipoConJuegoCaracteres(const QString &nombreTipo)
{
    return kConJuego.contains(nombreTipo);
}

const QStringList &fOpcionesDefecto()
{
    // The order matters: fDefectoEscrito skips the first five entries by position. The list is
    // built once, on the first call.
    static const QStringList opciones = {
        QString(),
        QStringLiteral("NULL"),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("''"),
        QStringLiteral("CURRENT_TIMESTAMP"),
        QStringLiteral("NOW()"),
        QStringLiteral("CURRENT_DATE"),
        QStringLiteral("CURDATE()"),
        QStringLiteral("CURRENT_TIME"),
        QStringLiteral("CURTIME()"),
        QStringLiteral("(UUID())"),
        QStringLiteral("(UUID_SHORT())"),
        QStringLiteral("(RAND())"),
        QStringLiteral("(CURRENT_DATE + INTERVAL 1 DAY)"),
        QStringLiteral("(CURRENT_DATE + INTERVAL 7 DAY)"),
        QStringLiteral("(CURRENT_DATE + INTERVAL 30 DAY)"),
        QStringLiteral("(CURRENT_DATE + INTERVAL 1 MONTH)"),
        QStringLiteral("(CURRENT_DATE + INTERVAL 1 YEAR)"),
        QStringLiteral("(CURRENT_TIMESTAMP + INTERVAL 1 HOUR)"),
        QStringLiteral("(CURRENT_TIMESTAMP + INTERVAL 1 DAY)"),
        QStringLiteral("(JSON_OBJECT())"),
        QStringLiteral("(JSON_ARRAY())"),
    };
    return opciones;
}

QString fDefectoEscrito(const QString &valor, bool columnaNumerica)
{
    const QString v = valor.trimmed();
    if (v.isEmpty())
        return {};
    // NULL in any case is written as "NULL". The empty literal '' is written unchanged.
    if (v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 || v == QLatin1String("''"))
        return v.toUpper();
    // The picker's expressions, typed in any case, are the server's to evaluate.
    for (qsizetype i = 5; i < fOpcionesDefecto().size(); ++i) {
        if (v.compare(fOpcionesDefecto().at(i), Qt::CaseInsensitive) == 0)
            return v;
    }
    // The time functions with a precision: CURRENT_TIMESTAMP(6), NOW(3).
    for (const QLatin1String funcion : {QLatin1String("CURRENT_TIMESTAMP("), QLatin1String("NOW("),
                                        QLatin1String("LOCALTIMESTAMP(")}) {
        if (v.startsWith(funcion, Qt::CaseInsensitive) && v.endsWith(QLatin1Char(')'))) {
            // The precision is the text between the function's '(' and the final ')': "NOW(3)"
            // gives "3". An empty precision, as in "LOCALTIMESTAMP()", is accepted too.
            const QString precision = v.mid(funcion.size(), v.size() - funcion.size() - 1);
            if (precision.isEmpty() || fEsNumero(precision))
                return v;
        }
    }
    // "12.5" stays bare for a numeric column. For a text column the same value falls through to a
    // string literal.
    if (columnaNumerica && fEsNumero(v))
        return v;
    if (fEsLiteralHex(v))
        return v;
    // Everything not matched above goes through db::fLiteralCadena.
    return db::fLiteralCadena(v);
}

} // namespace schema
