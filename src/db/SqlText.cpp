#include "SqlText.h"

#include <algorithm>

namespace db {

namespace {

bool esNombre(SqlTokenKind kind)
{
    return kind == SqlTokenKind::Word || kind == SqlTokenKind::QuotedName;
}

bool esFinDeSentencia(SqlTokenKind kind)
{
    return kind == SqlTokenKind::Delimiter || kind == SqlTokenKind::DelimiterCommand;
}

// The code tokens of a text, blanks and comments left out, statement ends kept.
std::vector<SqlToken> fCodigo(QStringView text)
{
    std::vector<SqlToken> code;
    SqlLexer lexer(text);
    for (SqlToken t; lexer.next(t);) {
        if (t.isCode() || esFinDeSentencia(t.kind))
            code.push_back(t);
    }
    return code;
}

bool esPalabra(QStringView text, const SqlToken &t, QStringView palabra)
{
    return t.kind == SqlTokenKind::Word && text.mid(t.start, t.length).compare(palabra, Qt::CaseInsensitive) == 0;
}

// The index after IF [NOT] EXISTS at `i`, or `i` itself.
size_t fTrasIfExists(QStringView text, const std::vector<SqlToken> &code, size_t i)
{
    if (i < code.size() && esPalabra(text, code[i], u"IF")) {
        size_t j = i + 1;
        if (j < code.size() && esPalabra(text, code[j], u"NOT"))
            ++j;
        if (j < code.size() && esPalabra(text, code[j], u"EXISTS"))
            return j + 1;
    }
    return i;
}

QString fNombreEn(QStringView text, const std::vector<SqlToken> &code, size_t i)
{
    if (i >= code.size() || !esNombre(code[i].kind))
        return {};
    return fNombreDeToken(text.mid(code[i].start, code[i].length), code[i].kind);
}

// The name of a parameter's text: without IN/OUT/INOUT, up to its type.
QString fNombreParametro(QStringView text, const std::vector<SqlToken> &code, size_t desde, size_t hasta)
{
    size_t i = desde;
    if (i < hasta && (esPalabra(text, code[i], u"IN") || esPalabra(text, code[i], u"OUT")
                      || esPalabra(text, code[i], u"INOUT")))
        ++i;
    if (i >= hasta)
        return {};
    return fNombreEn(text, code, i);
}

} // namespace

QString fLiteralCadena(QStringView text, QChar quote)
{
    QString r;
    r.reserve(text.size() + 2);
    r += quote;
    for (const QChar c : text) {
        if (c == quote)
            r += quote;
        else if (c == u'\\')
            r += u'\\';
        else if (c == QChar(0)) {
            r += QStringLiteral("\\0");
            continue;
        }
        r += c;
    }
    r += quote;
    return r;
}

QString fNombreDeToken(QStringView tokenText, SqlTokenKind kind)
{
    if (kind != SqlTokenKind::QuotedName || tokenText.isEmpty())
        return tokenText.toString();
    // Doubled backquotes stand for one; a single one closes the name. A name left open at
    // the end of the text keeps every character it has.
    QString nombre;
    nombre.reserve(tokenText.size());
    for (qsizetype i = 1; i < tokenText.size(); ++i) {
        if (tokenText[i] == u'`') {
            if (i + 1 >= tokenText.size() || tokenText[i + 1] != u'`')
                break;
            ++i;
        }
        nombre += tokenText[i];
    }
    return nombre;
}

std::optional<CabeceraRutina> fCabeceraRutina(QStringView text)
{
    const std::vector<SqlToken> code = fCodigo(text);
    for (size_t i = 0; i < code.size(); ++i) {
        if (!esPalabra(text, code[i], u"CREATE"))
            continue;
        // CREATE's options up to the kind of object: the first word that names a kind decides.
        size_t j = i + 1;
        while (j < code.size() && !esFinDeSentencia(code[j].kind) && !esPalabra(text, code[j], u"PROCEDURE")
               && !esPalabra(text, code[j], u"FUNCTION") && !esPalabra(text, code[j], u"TABLE")
               && !esPalabra(text, code[j], u"VIEW") && !esPalabra(text, code[j], u"TRIGGER")
               && !esPalabra(text, code[j], u"EVENT"))
            ++j;
        if (j >= code.size() || !(esPalabra(text, code[j], u"PROCEDURE") || esPalabra(text, code[j], u"FUNCTION")))
            continue;
        CabeceraRutina c;
        c.esFuncion = esPalabra(text, code[j], u"FUNCTION");
        size_t k = fTrasIfExists(text, code, j + 1);
        // The name as written: every token up to the "(", in the same statement (a header
        // left unfinished names nothing).
        const size_t inicioNombre = k;
        while (k < code.size() && !esFinDeSentencia(code[k].kind) && text.mid(code[k].start, code[k].length) != u"(")
            ++k;
        if (k >= code.size() || k == inicioNombre || esFinDeSentencia(code[k].kind))
            continue;
        c.nombre = text.mid(code[inicioNombre].start, code[k - 1].end() - code[inicioNombre].start).toString();
        // "shop.p": the schema apart from the routine's own name.
        if (k - inicioNombre == 3 && esNombre(code[inicioNombre].kind) && esNombre(code[k - 1].kind)
            && text.mid(code[inicioNombre + 1].start, code[inicioNombre + 1].length) == u".") {
            c.esquema = fNombreEn(text, code, inicioNombre);
            c.rutina = fNombreEn(text, code, k - 1);
        } else if (k - inicioNombre == 1) {
            c.rutina = fNombreEn(text, code, inicioNombre);
        }
        // The parameters: split at the commas outside parentheses, up to the matching ")".
        int nivel = 0;
        size_t inicioParametro = k + 1;
        size_t m = k;
        for (; m < code.size() && !esFinDeSentencia(code[m].kind); ++m) {
            const QStringView t = text.mid(code[m].start, code[m].length);
            if (code[m].kind != SqlTokenKind::Operator)
                continue;
            if (t == u"(") {
                ++nivel;
            } else if (t == u")") {
                if (--nivel == 0)
                    break;
            } else if (t == u"," && nivel == 1) {
                const QString p = fNombreParametro(text, code, inicioParametro, m);
                if (!p.isEmpty())
                    c.parametros << p;
                inicioParametro = m + 1;
            }
        }
        if (m >= code.size() || esFinDeSentencia(code[m].kind))
            return std::nullopt;
        const QString ultimo = fNombreParametro(text, code, inicioParametro, m);
        if (!ultimo.isEmpty())
            c.parametros << ultimo;
        return c;
    }
    return std::nullopt;
}

QString fNombreObjetoRutina(QStringView text)
{
    const std::vector<SqlToken> code = fCodigo(text);
    for (size_t i = 0; i < code.size(); ++i) {
        if (esPalabra(text, code[i], u"PROCEDURE") || esPalabra(text, code[i], u"FUNCTION")
            || esPalabra(text, code[i], u"TRIGGER")) {
            const size_t k = fTrasIfExists(text, code, i + 1);
            // A name in double quotes, as the server reads it under ANSI_QUOTES.
            if (k < code.size() && code[k].kind == SqlTokenKind::String && code[k].length >= 2)
                return text.mid(code[k].start + 1, code[k].length - 2).toString();
            return fNombreEn(text, code, k);
        }
    }
    return {};
}

QString fNombreRutinaCreada(QStringView text)
{
    const std::optional<CabeceraRutina> c = fCabeceraRutina(text);
    return c ? c->rutina : QString();
}

std::optional<NombreEnTexto> fTablaDelFrom(QStringView text)
{
    const std::vector<SqlToken> code = fCodigo(text);
    for (size_t i = 0; i + 1 < code.size(); ++i) {
        if (esPalabra(text, code[i], u"FROM") && esNombre(code[i + 1].kind))
            return NombreEnTexto{fNombreEn(text, code, i + 1), code[i + 1].start, code[i + 1].length};
    }
    return std::nullopt;
}

namespace {

bool esOperador(QStringView text, const SqlToken &t, QStringView op)
{
    return t.kind == SqlTokenKind::Operator && text.mid(t.start, t.length) == op;
}

// Words that end a table reference where an alias could stand.
bool fFinDeReferencia(QStringView text, const SqlToken &t)
{
    static const char16_t *const palabras[] = {
        u"WHERE", u"JOIN", u"ON", u"USING", u"GROUP", u"ORDER", u"LIMIT", u"HAVING", u"UNION", u"LEFT",
        u"RIGHT", u"INNER", u"CROSS", u"NATURAL", u"STRAIGHT_JOIN", u"WINDOW", u"FOR", u"LOCK", u"INTO",
        u"PARTITION", u"USE", u"IGNORE", u"FORCE", u"EXCEPT", u"INTERSECT", u"RETURNING", u"FULL", u"OUTER",
        u"OFFSET", u"FETCH", u"PROCEDURE", u"MINUS"};
    for (const char16_t *p : palabras) {
        if (esPalabra(text, t, QStringView(p)))
            return true;
    }
    return false;
}

// The index after the parenthesis that closes the one at `i`.
size_t fTrasParentesis(QStringView text, const std::vector<SqlToken> &code, size_t i)
{
    int nivel = 0;
    for (; i < code.size(); ++i) {
        if (esOperador(text, code[i], u"("))
            ++nivel;
        else if (esOperador(text, code[i], u")") && --nivel == 0)
            return i + 1;
    }
    return i;
}

// The names a WITH clause defines: "name [(columns)] AS (" right after WITH, RECURSIVE or
// the comma between two of them.
std::vector<QString> fNombresWith(QStringView text, const std::vector<SqlToken> &code)
{
    std::vector<QString> nombres;
    for (size_t i = 1; i + 2 < code.size(); ++i) {
        if (!esNombre(code[i].kind))
            continue;
        const SqlToken &antes = code[i - 1];
        if (!esPalabra(text, antes, u"WITH") && !esPalabra(text, antes, u"RECURSIVE") && !esOperador(text, antes, u","))
            continue;
        size_t j = i + 1;
        if (esOperador(text, code[j], u"("))
            j = fTrasParentesis(text, code, j);
        if (j + 1 < code.size() && esPalabra(text, code[j], u"AS") && esOperador(text, code[j + 1], u"("))
            nombres.push_back(fNombreEn(text, code, i));
    }
    return nombres;
}

} // namespace

std::vector<TablaLeida> fTablasLeidas(QStringView text)
{
    const std::vector<SqlToken> code = fCodigo(text);
    const std::vector<QString> definidos = fNombresWith(text, code);
    std::vector<TablaLeida> tablas;
    std::vector<size_t> abiertos;   // the open parentheses
    const auto empiezaConsulta = [&](size_t k) {
        return k < code.size()
            && (esPalabra(text, code[k], u"SELECT") || esPalabra(text, code[k], u"WITH")
                || esPalabra(text, code[k], u"VALUES"));
    };
    for (size_t i = 0; i < code.size(); ++i) {
        if (esOperador(text, code[i], u"(")) {
            abiertos.push_back(i);
            continue;
        }
        if (esOperador(text, code[i], u")")) {
            if (!abiertos.empty())
                abiertos.pop_back();
            continue;
        }
        const bool from = esPalabra(text, code[i], u"FROM");
        if (!from && !esPalabra(text, code[i], u"JOIN") && !esPalabra(text, code[i], u"STRAIGHT_JOIN"))
            continue;
        // The FROM of a function's arguments (EXTRACT(YEAR FROM d), TRIM(x FROM s)) reads no table.
        if (from && !abiertos.empty()) {
            const size_t p = abiertos.back();
            if (p > 0 && code[p - 1].kind == SqlTokenKind::Word && !empiezaConsulta(p + 1))
                continue;
        }
        // One table reference after another while commas join them.
        size_t j = i + 1;
        int parentesis = 0;   // opened around the references since the FROM
        for (;;) {
            while (j < code.size() && esOperador(text, code[j], u"(")) {
                ++j;
                ++parentesis;
            }
            // A subquery, or a function that makes rows (JSON_TABLE): the walk goes on inside.
            if (j >= code.size() || !esNombre(code[j].kind) || empiezaConsulta(j)
                || (j + 1 < code.size() && esOperador(text, code[j + 1], u"(")))
                break;
            TablaLeida t;
            t.nombre = fNombreEn(text, code, j);
            ++j;
            if (j + 1 < code.size() && esOperador(text, code[j], u".") && esNombre(code[j + 1].kind)) {
                t.esquema = t.nombre;
                t.nombre = fNombreEn(text, code, j + 1);
                j += 2;
            }
            if (!t.esquema.isEmpty() || std::find(definidos.begin(), definidos.end(), t.nombre) == definidos.end())
                tablas.push_back(t);
            // Its alias, then a comma and the next reference.
            if (j < code.size() && esPalabra(text, code[j], u"AS"))
                ++j;
            if (j < code.size() && esNombre(code[j].kind) && !fFinDeReferencia(text, code[j]))
                ++j;
            while (parentesis > 0 && j < code.size() && esOperador(text, code[j], u")")) {
                ++j;
                --parentesis;
            }
            if (j < code.size() && esOperador(text, code[j], u",")) {
                ++j;
                continue;
            }
            break;
        }
    }
    return tablas;
}

std::vector<TablaLeida> fTablasEscritas(QStringView text)
{
    const std::vector<SqlToken> code = fCodigo(text);
    std::vector<TablaLeida> tablas;
    static const char16_t *const opciones[] = {u"LOW_PRIORITY", u"DELAYED", u"HIGH_PRIORITY", u"IGNORE",
                                               u"QUICK",        u"INTO",    u"FROM"};
    for (size_t i = 0; i < code.size(); ++i) {
        const bool escribe = esPalabra(text, code[i], u"INSERT") || esPalabra(text, code[i], u"REPLACE")
                          || esPalabra(text, code[i], u"DELETE")
                          // ON DUPLICATE KEY UPDATE and FOR UPDATE name no table.
                          || (esPalabra(text, code[i], u"UPDATE")
                              && !(i > 0 && (esPalabra(text, code[i - 1], u"KEY") || esPalabra(text, code[i - 1], u"FOR"))));
        if (!escribe)
            continue;
        size_t j = i + 1;
        while (j < code.size() && std::any_of(std::begin(opciones), std::end(opciones), [&](const char16_t *o) {
                   return esPalabra(text, code[j], QStringView(o));
               }))
            ++j;
        // REPLACE(...), the string function, names no table.
        if (j >= code.size() || !esNombre(code[j].kind))
            continue;
        TablaLeida t;
        t.nombre = fNombreEn(text, code, j);
        if (j + 2 < code.size() && esOperador(text, code[j + 1], u".") && esNombre(code[j + 2].kind)) {
            t.esquema = t.nombre;
            t.nombre = fNombreEn(text, code, j + 2);
        }
        tablas.push_back(t);
    }
    return tablas;
}

} // namespace db
