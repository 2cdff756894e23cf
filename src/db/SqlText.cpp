#include "SqlText.h"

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

} // namespace db
