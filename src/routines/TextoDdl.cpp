#include "TextoDdl.h"

#include "db/SqlLexer.h"
#include "db/SqlText.h"
#include "db/SqlNames.h"

#include <vector>

namespace routines {

namespace {

// The code tokens of a text (blanks and comments left out), with the readers the header
// parsers share. Delimiter tokens are kept: a statement ends at them.
class Codigo {
public:
    explicit Codigo(QStringView texto) : m_texto(texto)
    {
        db::SqlLexer lexer(texto);
        for (db::SqlToken t; lexer.next(t);) {
            if (t.isCode() || t.kind == db::SqlTokenKind::Delimiter)
                m_tokens.push_back(t);
        }
    }

    size_t size() const { return m_tokens.size(); }
    const db::SqlToken &at(size_t i) const { return m_tokens[i]; }
    QStringView textoDe(size_t i) const
    {
        return i < m_tokens.size() ? m_texto.mid(m_tokens[i].start, m_tokens[i].length) : QStringView();
    }
    bool esPalabra(size_t i, QStringView palabra) const
    {
        return i < m_tokens.size() && m_tokens[i].kind == db::SqlTokenKind::Word
               && textoDe(i).compare(palabra, Qt::CaseInsensitive) == 0;
    }
    bool esOperador(size_t i, QStringView op) const
    {
        return i < m_tokens.size() && m_tokens[i].kind == db::SqlTokenKind::Operator && textoDe(i) == op;
    }
    // A name: a word, a `quoted name`, or a "quoted name" as the server writes names for an
    // object made under ANSI_QUOTES (no string can stand where a header reads a name).
    bool esNombre(size_t i) const
    {
        return i < m_tokens.size()
               && (m_tokens[i].kind == db::SqlTokenKind::Word || m_tokens[i].kind == db::SqlTokenKind::QuotedName
                   || (m_tokens[i].kind == db::SqlTokenKind::String && textoDe(i).startsWith(u'"')));
    }
    QString nombreDe(size_t i) const
    {
        if (m_tokens[i].kind == db::SqlTokenKind::String)
            return textoDe(i).mid(1, textoDe(i).size() - 2).toString().replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return db::fNombreDeToken(textoDe(i), m_tokens[i].kind);
    }

    // A name, qualified or not, at `i`: its last part, and the index after it; false when
    // none stands there.
    bool leerNombre(size_t &i, QString &nombre) const
    {
        if (!esNombre(i))
            return false;
        nombre = nombreDe(i);
        ++i;
        while (esOperador(i, u".") && esNombre(i + 1)) {
            nombre = nombreDe(i + 1);
            i += 2;
        }
        return true;
    }

    // The value of a DEFINER clause at `i` (after its "="); the index after it, or false.
    bool leerDefiner(size_t &i) const
    {
        if (esPalabra(i, u"CURRENT_USER") || esPalabra(i, u"CURRENT_ROLE")) {
            ++i;
            if (esOperador(i, u"(") && esOperador(i + 1, u")"))
                i += 2;
            return true;
        }
        const auto esParte = [this](size_t k) {
            return esNombre(k) || (k < m_tokens.size() && m_tokens[k].kind == db::SqlTokenKind::String);
        };
        if (!esParte(i))
            return false;
        ++i;
        // The host: "@" and a name, or "@host" read as one word; a role has none.
        if (esOperador(i, u"@") && esParte(i + 1))
            i += 2;
        else if (i < m_tokens.size() && m_tokens[i].kind == db::SqlTokenKind::Variable && !textoDe(i).startsWith(u"@@")
                 && m_tokens[i].start == m_tokens[i - 1].end())
            ++i;
        return true;
    }

private:
    QStringView m_texto;
    std::vector<db::SqlToken> m_tokens;
};

bool esTipoObjeto(QStringView palabra)
{
    for (const char16_t *tipo : {u"PROCEDURE", u"FUNCTION", u"TRIGGER", u"EVENT"}) {
        if (palabra.compare(QStringView(tipo), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Parses a CREATE header whose CREATE word is token `i`.
std::optional<CabeceraCreate> fCabeceraEn(const Codigo &c, size_t i)
{
    CabeceraCreate h;
    h.inicio = c.at(i).start;
    h.finCreate = c.at(i).end();
    h.finPrefijo = h.finCreate;
    ++i;
    if (c.esPalabra(i, u"OR") && c.esPalabra(i + 1, u"REPLACE")) {
        h.orReplace = true;
        h.finPrefijo = c.at(i + 1).end();
        i += 2;
    }
    if (c.esPalabra(i, u"DEFINER") && c.esOperador(i + 1, u"=")) {
        h.inicioDefiner = c.at(i).start;
        size_t k = i + 2;
        if (!c.leerDefiner(k))
            return std::nullopt;
        h.finDefiner = c.at(k - 1).end();
        i = k;
    }
    if (c.esPalabra(i, u"AGGREGATE"))
        ++i;
    if (i >= c.size() || c.at(i).kind != db::SqlTokenKind::Word || !esTipoObjeto(c.textoDe(i)))
        return std::nullopt;
    h.tipo = c.textoDe(i).toString().toUpper();
    ++i;
    if (c.esPalabra(i, u"IF") && c.esPalabra(i + 1, u"NOT") && c.esPalabra(i + 2, u"EXISTS")) {
        h.ifNotExists = true;
        i += 3;
    }
    if (!c.leerNombre(i, h.nombre))
        return std::nullopt;
    if (h.tipo != QLatin1String("TRIGGER"))
        return h;
    if (c.esPalabra(i, u"BEFORE") || c.esPalabra(i, u"AFTER"))
        h.momento = c.textoDe(i++).toString().toUpper();
    if (c.esPalabra(i, u"INSERT") || c.esPalabra(i, u"UPDATE") || c.esPalabra(i, u"DELETE"))
        h.evento = c.textoDe(i++).toString().toUpper();
    if (!c.esPalabra(i, u"ON"))
        return h;
    ++i;
    if (!c.leerNombre(i, h.tabla))
        return h;
    if (c.esPalabra(i, u"FOR") && c.esPalabra(i + 1, u"EACH") && c.esPalabra(i + 2, u"ROW")) {
        h.finForEachRow = c.at(i + 2).end();
        i += 3;
        if ((c.esPalabra(i, u"FOLLOWS") || c.esPalabra(i, u"PRECEDES")) && c.esNombre(i + 1)) {
            h.inicioOrden = c.at(i).start;
            h.finOrden = c.at(i + 1).end();
        }
    }
    return h;
}

} // namespace

std::optional<DropInicial> fDropInicial(QStringView texto)
{
    const Codigo c(texto);
    if (!c.esPalabra(0, u"DROP") || c.size() < 3 || !esTipoObjeto(c.textoDe(1)))
        return std::nullopt;
    DropInicial d;
    d.tipo = c.textoDe(1).toString().toUpper();
    d.inicio = c.at(0).start;
    size_t i = 2;
    if (c.esPalabra(i, u"IF") && c.esPalabra(i + 1, u"EXISTS"))
        i += 2;
    const size_t primero = i;
    if (!c.leerNombre(i, d.nombre))
        return std::nullopt;
    d.nombreEscrito = texto.mid(c.at(primero).start, c.at(i - 1).end() - c.at(primero).start).toString();
    d.fin = c.at(i - 1).end();
    if (i < c.size() && c.at(i).kind == db::SqlTokenKind::Delimiter)
        d.fin = c.at(i).end();
    else if (i < c.size())
        return std::nullopt;   // more than a DROP in its first statement
    return d;
}

std::optional<CabeceraCreate> fCabeceraCreate(QStringView texto, qsizetype desde)
{
    const Codigo c(texto);
    for (size_t i = 0; i < c.size(); ++i) {
        if (c.at(i).start < desde || !c.esPalabra(i, u"CREATE"))
            continue;
        if (std::optional<CabeceraCreate> h = fCabeceraEn(c, i))
            return h;
    }
    return std::nullopt;
}

QString fDefinerDe(QStringView texto)
{
    const std::optional<CabeceraCreate> h = fCabeceraCreate(texto);
    if (!h || !h->tieneDefiner())
        return {};
    const QStringView clausula = texto.mid(h->inicioDefiner, h->finDefiner - h->inicioDefiner);
    return clausula.mid(clausula.indexOf(u'=') + 1).trimmed().toString();
}

QString fConDefiner(const QString &create, const QString &definer)
{
    const QString nuevo = QStringLiteral("DEFINER=") + definer + QLatin1Char('\n');
    const std::optional<CabeceraCreate> h = fCabeceraCreate(create);
    if (!h)
        return create;
    if (h->tieneDefiner())
        return create.left(h->inicioDefiner) + nuevo + create.mid(h->finDefiner);
    // Without a clause it goes right after CREATE [OR REPLACE].
    const qsizetype donde = h->finPrefijo;
    return create.left(donde) + QLatin1Char(' ') + nuevo + create.mid(donde);
}

QString fDefinerDeLista(const QString &definer)
{
    // A role has no host.
    return definer.contains(u'@') ? db::fCuentaCitada(definer) : db::fNombreCitado(definer);
}

} // namespace routines
