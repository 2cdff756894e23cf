#include "ContextoCompletado.h"

#include "db/SqlLexer.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"

#include <initializer_list>

namespace editor {

namespace {

using Tipo = ContextoCompletado::Tipo;

// The code tokens of one statement and the questions asked of them.
class Sentencia {
public:
    explicit Sentencia(QStringView texto) : m_texto(texto) {}

    std::vector<db::SqlToken> t;

    qsizetype size() const { return qsizetype(t.size()); }
    QStringView de(qsizetype i) const { return m_texto.mid(t[i].start, t[i].length); }
    bool valido(qsizetype i) const { return i >= 0 && i < size(); }

    bool es(qsizetype i, QStringView palabra) const
    {
        return valido(i) && t[i].kind == db::SqlTokenKind::Word && de(i).compare(palabra, Qt::CaseInsensitive) == 0;
    }
    bool esAlguna(qsizetype i, std::initializer_list<QStringView> palabras) const
    {
        for (QStringView p : palabras) {
            if (es(i, p))
                return true;
        }
        return false;
    }
    bool op(qsizetype i, QStringView s) const
    {
        return valido(i) && t[i].kind == db::SqlTokenKind::Operator && de(i) == s;
    }
    // A word or a closed quoted name (one still being typed names nothing yet).
    bool esNombre(qsizetype i) const
    {
        if (!valido(i))
            return false;
        if (t[i].kind == db::SqlTokenKind::QuotedName)
            return t[i].length > 1 && de(i).endsWith(u'`');
        return t[i].kind == db::SqlTokenKind::Word;
    }
    bool esReservada(qsizetype i) const
    {
        return valido(i) && t[i].kind == db::SqlTokenKind::Word && db::fEsPalabraReservada(de(i).toString());
    }
    // A name that is not a keyword the server reserves.
    bool esNombreLibre(qsizetype i) const { return esNombre(i) && !esReservada(i); }
    QString nombre(qsizetype i) const { return db::fNombreDeToken(de(i), t[i].kind); }

    // A word after which a table's name comes. DESC only as a statement of its own.
    bool esPalabraDeTabla(qsizetype i) const
    {
        return esAlguna(i, {u"FROM", u"JOIN", u"STRAIGHT_JOIN", u"UPDATE", u"INTO", u"TABLE", u"DESCRIBE"})
               || (i == 0 && es(i, u"DESC"));
    }

private:
    QStringView m_texto;
};

// The clause word the token at `i` belongs to: walking back over names, operators and
// words that are no clause, and out of parentheses (`cruzo` tells whether one was left).
// -1 when the statement starts first.
qsizetype fClausula(const Sentencia &s, qsizetype i, bool &cruzo)
{
    cruzo = false;
    int nivel = 0;
    for (qsizetype j = i; j >= 0; --j) {
        if (s.op(j, u")")) {
            ++nivel;
        } else if (s.op(j, u"(")) {
            if (nivel == 0)
                cruzo = true;
            else
                --nivel;
        } else if (nivel == 0
                   && (s.esPalabraDeTabla(j)
                       || s.esAlguna(j, {u"SELECT", u"WHERE", u"ON", u"BY", u"SET", u"HAVING", u"CALL", u"VALUES",
                                         u"USING", u"LIMIT", u"BEGIN", u"THEN", u"ELSE", u"DO", u"LOOP", u"REPEAT",
                                         u"RETURN", u"WHEN", u"DECLARE", u"IF", u"ELSEIF", u"WHILE", u"UNTIL",
                                         u"CASE"}))) {
            return j;
        }
    }
    return -1;
}

// Every table the statement names after FROM (and the commas of its list), JOIN, UPDATE,
// INTO, TABLE and DESCRIBE, with the database and alias written with it.
std::vector<TablaNombrada> fTablasNombradas(const Sentencia &s)
{
    std::vector<TablaNombrada> tablas;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!s.esPalabraDeTabla(i))
            continue;
        const bool lista = s.es(i, u"FROM");
        qsizetype j = i + 1;
        if (s.es(j, u"IF"))
            j += s.es(j + 1, u"NOT") ? 3 : 2;
        while (s.esNombreLibre(j) || (s.esNombre(j) && s.t[j].kind == db::SqlTokenKind::QuotedName)) {
            TablaNombrada r;
            r.tabla = s.nombre(j++);
            if (s.op(j, u".") && s.esNombre(j + 1)) {
                r.base = r.tabla;
                r.tabla = s.nombre(j + 1);
                j += 2;
            }
            if (s.es(j, u"AS") && s.esNombre(j + 1)) {
                r.alias = s.nombre(j + 1);
                j += 2;
            } else if (s.esNombreLibre(j)) {
                r.alias = s.nombre(j++);
            }
            tablas.push_back(std::move(r));
            if (!lista || !s.op(j, u","))
                break;
            ++j;
        }
    }
    return tablas;
}

// What follows the word or symbol at `p` (the last token before the typed text).
void pClasificar(const Sentencia &s, qsizetype p, ContextoCompletado &c)
{
    if (p < 0)
        return;
    // Right after a name, a value or a closing parenthesis the next thing is a word of the
    // statement, not a name to pick.
    const db::SqlTokenKind k = s.t[p].kind;
    if (s.esNombreLibre(p) || s.op(p, u")") || k == db::SqlTokenKind::Number || k == db::SqlTokenKind::String
        || k == db::SqlTokenKind::Variable || k == db::SqlTokenKind::Parameter)
        return;
    bool cruzo = false;
    const qsizetype j = fClausula(s, p, cruzo);
    const bool justoDespues = j == p;
    if (j >= 0 && s.esPalabraDeTabla(j)) {
        if (justoDespues || (s.op(p, u",") && !cruzo && s.es(j, u"FROM")))
            c.tipo = Tipo::Tablas;
        else if (cruzo)
            c.tipo = Tipo::Columnas;   // INSERT INTO t (a, |
        return;
    }
    if (j >= 0 && s.es(j, u"CALL")) {
        c.tipo = justoDespues ? Tipo::Procedimientos : Tipo::Columnas;
        return;
    }
    if (j >= 0 && justoDespues && s.es(j, u"ON") && s.es(0, u"CREATE")) {
        c.tipo = Tipo::Tablas;   // CREATE INDEX i ON |, CREATE TRIGGER ... ON |
        return;
    }
    if (j >= 0 && s.esAlguna(j, {u"SELECT", u"WHERE", u"ON", u"BY", u"SET", u"HAVING", u"VALUES", u"USING", u"RETURN",
                                 u"WHEN", u"IF", u"ELSEIF", u"WHILE", u"UNTIL", u"CASE"})) {
        c.tipo = Tipo::Columnas;
        return;
    }
    if (j >= 0 && !justoDespues && s.esAlguna(j, {u"THEN", u"ELSE", u"DO"})) {
        c.tipo = Tipo::Columnas;   // an expression after CASE ... THEN
        return;
    }
    // No clause to go by: after an operator an expression goes on.
    if (j == -1 && p >= 0 && s.t[p].kind == db::SqlTokenKind::Operator && !s.op(p, u")"))
        c.tipo = Tipo::Columnas;
}

} // namespace

ContextoCompletado fContextoCompletado(QStringView texto, qsizetype caret)
{
    ContextoCompletado c;
    c.inicio = caret;
    caret = qBound<qsizetype>(0, caret, texto.size());

    Sentencia s(texto);
    bool dentroDeTexto = false;
    db::SqlLexer lexer(texto, QStringLiteral("$$"));
    for (db::SqlToken t; lexer.next(t);) {
        if (t.end() <= caret)
            c.delimitador = lexer.delimiter();
        const bool limite = t.kind == db::SqlTokenKind::Delimiter || t.kind == db::SqlTokenKind::DelimiterCommand
                            || (t.kind == db::SqlTokenKind::Operator && lexer.textOf(t).startsWith(u';'));
        if (limite) {
            if (t.start >= caret)
                break;
            s.t.clear();
            dentroDeTexto = false;
            continue;
        }
        const bool dentro = t.start < caret && caret < t.end();
        const bool comentario = t.kind == db::SqlTokenKind::LineComment || t.kind == db::SqlTokenKind::BlockComment;
        if (comentario || t.kind == db::SqlTokenKind::String) {
            const QStringView pieza = lexer.textOf(t);
            // An open comment or string reaches the end of the text, caret included.
            const bool abierto = t.end() == caret && t.end() == texto.size()
                                 && (t.kind == db::SqlTokenKind::LineComment
                                     || (t.kind == db::SqlTokenKind::BlockComment && !pieza.endsWith(u"*/"))
                                     || (t.kind == db::SqlTokenKind::String
                                         && (pieza.size() < 2 || pieza.back() != pieza.front())));
            if (dentro || abierto || (t.kind == db::SqlTokenKind::LineComment && t.end() == caret))
                dentroDeTexto = true;
        }
        if (t.isCode())
            s.t.push_back(t);
    }
    if (dentroDeTexto)
        return c;

    // The word being typed: the name token that ends at or holds the caret.
    qsizetype antes = -1;
    qsizetype actual = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.t[i].start >= caret)
            break;
        const bool nombre = s.t[i].kind == db::SqlTokenKind::Word || s.t[i].kind == db::SqlTokenKind::QuotedName;
        if (s.t[i].end() > caret || (s.t[i].end() == caret && nombre))
            actual = i;
        else
            antes = i;
    }
    c.tablas = fTablasNombradas(s);
    if (actual >= 0) {
        const db::SqlToken &t = s.t[actual];
        if (t.kind != db::SqlTokenKind::Word && t.kind != db::SqlTokenKind::QuotedName)
            return c;
        QStringView escrito = texto.mid(t.start, caret - t.start);
        if (t.kind == db::SqlTokenKind::QuotedName) {
            escrito = escrito.mid(1);
            if (caret == t.end() && t.length > 1 && escrito.endsWith(u'`'))
                escrito.chop(1);
        }
        c.prefijo = escrito.toString();
    }
    const qsizetype inicioPalabra = actual >= 0 ? s.t[actual].start : caret;

    if (s.op(antes, u".")) {
        // "(a).b": no name to look in, the same list as after a "." alone.
        if (!s.esNombre(antes - 1)) {
            c.prefijo.clear();
            return c;
        }
        qsizetype q = antes - 1;
        const QString x = s.nombre(q);
        QString base;
        if (s.op(q - 1, u".") && s.esNombre(q - 2)) {
            base = s.nombre(q - 2);
            q -= 2;
        }
        bool cruzo = false;
        const qsizetype j = fClausula(s, q - 1, cruzo);
        const bool posicionDeTabla = s.esPalabraDeTabla(q - 1)
                                     || (s.op(q - 1, u",") && !cruzo && s.es(j, u"FROM"))
                                     || (s.es(q - 1, u"ON") && s.es(0, u"CREATE"));
        if (base.isEmpty() && posicionDeTabla) {
            c.tipo = Tipo::Tablas;
            c.base = x;
        } else {
            c.tipo = Tipo::ColumnasDe;
            c.tabla = {base, x, {}};
            c.puedeSerBase = base.isEmpty();
            for (const TablaNombrada &r : c.tablas) {
                if (!r.alias.isEmpty() && r.alias.compare(x, Qt::CaseInsensitive) == 0
                    && (base.isEmpty())) {
                    c.tabla = r;
                    c.puedeSerBase = false;
                    break;
                }
            }
            if (c.puedeSerBase || !base.isEmpty()) {
                for (const TablaNombrada &r : c.tablas) {
                    if (r.tabla.compare(x, Qt::CaseInsensitive) == 0
                        && (base.isEmpty() || r.base.compare(base, Qt::CaseInsensitive) == 0)) {
                        c.tabla = r;
                        c.puedeSerBase = false;
                        break;
                    }
                }
            }
        }
    } else {
        pClasificar(s, antes, c);
    }
    if (c.tipo == Tipo::Plantillas) {
        c.prefijo.clear();
    } else {
        c.inicio = inicioPalabra;
    }
    return c;
}

bool fCambiaEsquema(QStringView texto)
{
    db::SqlLexer lexer(texto, QStringLiteral("$$"));
    bool inicio = true;
    for (db::SqlToken t; lexer.next(t);) {
        if (t.kind == db::SqlTokenKind::Delimiter || t.kind == db::SqlTokenKind::DelimiterCommand
            || (t.kind == db::SqlTokenKind::Operator && lexer.textOf(t).startsWith(u';'))) {
            inicio = true;
            continue;
        }
        if (!t.isCode() || !inicio)
            continue;
        inicio = false;
        for (QStringView w : {u"CREATE", u"ALTER", u"DROP", u"RENAME"}) {
            if (lexer.isWord(t, w))
                return true;
        }
    }
    return false;
}

} // namespace editor
