/*
 * Parses the filter language by recursive descent. tokenize first splits the whole text into
 * tokens, closed by an End token. Then parseOr, parseAnd, parseUnary and parsePredicate walk them
 * through peek, take and m_next, building nodes through the FilterNode factories. Field names are
 * resolved against the given columns as they are met. Every error throws a DbError through fail,
 * carrying a 1-based character position. m_depth counts nesting across the recursive calls.
 */
#include "FilterParser.h"
#include "SqlNames.h"

#include "DbError.h"
#include "FilterValue.h"

namespace db::filter {

namespace {

// Deep enough for any expression the grid writes, shallow enough for the stack.
constexpr int MaxDepth = 200;

// Words equal to one of these in any case become Keyword tokens, so these names can only be used
// as fields when written between backquotes or brackets.
const char *const Keywords[] = {"AND", "OR", "NOT", "LIKE", "BETWEEN", "IS", "NULL"};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Raises the depth for one parseUnary call and lowers it on every exit, including when fail
// throws.
class DepthGuard {
public:
    explicit DepthGuard(int &depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    int &m_depth;
};

} // namespace

FilterParser::FilterParser(const QString &text,
                           const std::vector<FilterExpression::Column> &columns,
                           bool caseInsensitive)
    : m_text(text), m_columns(columns), m_caseInsensitive(caseInsensitive)
{}

NodePtr FilterParser::parse()
{
    tokenize();
    // An empty or all-blank text compiles to a constant True, which matches every record.
    if (peek().kind == TokenKind::End)
        return makeConstant(Truth::True);
    NodePtr node = parseOr();
    // After the top-level OR, a stray ")" gets its own message. Any other leftover token is named
    // through describe.
    if (peek().kind == TokenKind::RightParen)
        fail(QStringLiteral("sobra un «)»"), peek().position);
    if (peek().kind != TokenKind::End)
        fail(QStringLiteral("sobra %1").arg(describe(peek())), peek().position);
    return node;
}

void FilterParser::fail(const QString &reason, int position) const
{
    // Never returns. Callers rely on this to stop parsing at the first error.
    throw DbError(QStringLiteral("Expresión de filtro no válida: %1 (posición %2)")
                      .arg(reason)
                      .arg(position));
}

QString FilterParser::describe(const Token &token)
{
    switch (token.kind) {
    case TokenKind::End:
        return QStringLiteral("el final del texto");
    case TokenKind::String:
        return QStringLiteral("«'%1'»").arg(token.text);
    default:
        return QStringLiteral("«%1»").arg(token.text);
    }
}

// ---- tokens

void FilterParser::tokenize()
{
    const int length = int(m_text.size());
    int i = 0;
    while (i < length) {
        const QChar c = m_text.at(i);
        const QChar next = i + 1 < length ? m_text.at(i + 1) : QChar();
        // Positions are 1-based, so the first character reports position 1.
        const int position = i + 1;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'(' || c == u')') {
            m_tokens.push_back({c == u'(' ? TokenKind::LeftParen : TokenKind::RightParen, c,
                                position});
            ++i;
        } else if (c == u'\'' || c == u'"') {
            QString text;
            i = readQuoted(i, c, text);
            if (i < 0)
                fail(QStringLiteral("falta cerrar la comilla"), position);
            m_tokens.push_back({TokenKind::String, text, position});
        } else if (c == u'[' || c == u'`') {
            QString name;
            // "[" closes with "]", and a backquote closes with another backquote. A doubled closer
            // stands for one.
            i = readQuoted(i, c == u'[' ? QChar(u']') : c, name);
            if (i < 0)
                fail(QStringLiteral("falta cerrar el nombre de campo"), position);
            m_tokens.push_back({TokenKind::Field, name, position});
        } else if (startsNumber(m_text, i)) {
            const int end = readNumber(m_text, i);
            // A number running straight into a word character, such as "12abc" or "2e" (whose "e"
            // is left behind), is rejected rather than split into two tokens.
            if (end < length && isWordChar(m_text.at(end)))
                fail(QStringLiteral("número mal escrito"), position);
            m_tokens.push_back({TokenKind::Number, m_text.mid(i, end - i), position});
            i = end;
        } else if (isWordStart(c)) {
            int end = i + 1;
            while (end < length && isWordChar(m_text.at(end)))
                ++end;
            const QString word = m_text.mid(i, end - i);
            TokenKind kind = TokenKind::Field;
            for (const char *keyword : Keywords) {
                if (word.compare(QLatin1StringView(keyword), Qt::CaseInsensitive) == 0)
                    kind = TokenKind::Keyword;
            }
            // Keywords are stored upper-cased, so acceptKeyword can compare them exactly whatever
            // case was typed.
            m_tokens.push_back({kind, kind == TokenKind::Keyword ? word.toUpper() : word,
                                position});
            i = end;
        } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            QString op(c);
            // Builds the two-character operators "<=", "<>", ">=" and "!=". A "!" with no "="
            // after it is an error, while "<", ">" and "=" stand alone.
            if ((c == u'<' && (next == u'=' || next == u'>')) || (c == u'>' && next == u'=')
                || (c == u'!' && next == u'=')) {
                op += next;
            } else if (c == u'!') {
                fail(QStringLiteral("carácter inesperado «!»"), position);
            }
            m_tokens.push_back({TokenKind::Operator, op, position});
            i += int(op.size());
        } else {
            fail(QStringLiteral("carácter inesperado «%1»").arg(c), position);
        }
    }
    // The End token sits one past the last character, so errors at the end of the text point just
    // after it.
    m_tokens.push_back({TokenKind::End, QString(), length + 1});
}

// Reads from the opening character at `start` to `close`, a doubled closing character
// standing for itself. Returns the index after the closing one, or -1 when it is missing.
int FilterParser::readQuoted(int start, QChar close, QString &text) const
{
    const int length = int(m_text.size());
    int i = start + 1;
    while (i < length) {
        const QChar c = m_text.at(i);
        if (c == close) {
            // For example, the text 'it''s' reads as it's, and the index moves past both quotes.
            if (i + 1 < length && m_text.at(i + 1) == close) {
                text += close;
                i += 2;
                continue;
            }
            return i + 1;
        }
        text += c;
        ++i;
    }
    return -1;
}

bool FilterParser::startsNumber(const QString &text, int i)
{
    // A sign may come first. After it, a digit or a separator followed by a digit starts a number,
    // so "." or "-" alone does not.
    auto digitAt = [&](int k) { return k < text.size() && isDigit(text.at(k)); };
    auto pointAt = [&](int k) { return k < text.size() && (text.at(k) == u'.' || text.at(k) == u','); };
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    return digitAt(i) || (pointAt(i) && digitAt(i + 1));
}

// [sign] (digits [("." | ",") [digits]] | ("." | ",") digits) [("e" | "E") [sign] digits]:
// every form a locale's number reader takes with an ASCII decimal separator. Returns the
// end index; `start` must begin a number (startsNumber).
int FilterParser::readNumber(const QString &text, int start)
{
    const int length = int(text.size());
    auto digitAt = [&](int i) { return i < length && isDigit(text.at(i)); };
    int i = start;
    if (text.at(i) == u'-' || text.at(i) == u'+')
        ++i;
    while (digitAt(i))
        ++i;
    if (i < length && (text.at(i) == u'.' || text.at(i) == u',')) {
        ++i;
        while (digitAt(i))
            ++i;
    }
    // The exponent is only taken when digits follow it, optionally after a sign. For "2e" the end
    // stays at index 1.
    if (i < length && (text.at(i) == u'e' || text.at(i) == u'E')) {
        int j = i + 1;
        if (j < length && (text.at(j) == u'-' || text.at(j) == u'+'))
            ++j;
        if (digitAt(j)) {
            i = j;
            while (digitAt(i))
                ++i;
        }
    }
    return i;
}

bool FilterParser::isNumberLiteral(const QString &text)
{
    const QString t = text.trimmed();
    // The trimmed text must be exactly one number token and must also read as a DecimalLiteral.
    // "12 3" fails because readNumber stops at the space.
    if (t.isEmpty() || !startsNumber(t, 0) || readNumber(t, 0) != t.size())
        return false;
    DecimalLiteral value;
    return readDecimalLiteral(t.toStdString(), value);
}

QString FilterParser::quotedName(const QString &name)
{
    // A name stays bare only when it starts with a letter or "_", holds only word characters, and
    // matches no keyword in any case. "nombre completo" (a space) and "and" (a keyword) therefore
    // go through fNombreCitado.
    bool bare = !name.isEmpty() && isWordStart(name.front());
    for (const QChar c : name)
        bare = bare && isWordChar(c);
    for (const char *keyword : Keywords)
        bare = bare && name.compare(QLatin1StringView(keyword), Qt::CaseInsensitive) != 0;
    return bare ? name : fNombreCitado(name);
}

// ---- grammar: OR of ANDs of [NOT] (parenthesised expression | condition)

bool FilterParser::acceptKeyword(QLatin1StringView word)
{
    // Advances only on a match, so callers can test alternatives in turn.
    if (peek().kind == TokenKind::Keyword && peek().text == word) {
        ++m_next;
        return true;
    }
    return false;
}

// AND binds tighter because each OR operand is a whole parseAnd. So "a = 1 OR b = 2 AND c = 3"
// groups as a OR (b AND c).
NodePtr FilterParser::parseOr()
{
    std::vector<NodePtr> operands;
    operands.push_back(parseAnd());
    while (acceptKeyword(QLatin1StringView("OR")))
        operands.push_back(parseAnd());
    return makeOr(std::move(operands));
}

NodePtr FilterParser::parseAnd()
{
    std::vector<NodePtr> operands;
    operands.push_back(parseUnary());
    while (acceptKeyword(QLatin1StringView("AND")))
        operands.push_back(parseUnary());
    return makeAnd(std::move(operands));
}

NodePtr FilterParser::parseUnary()
{
    // Every NOT and every "(" recurses through here, so MaxDepth limits both kinds of nesting
    // together.
    DepthGuard guard(m_depth);
    if (m_depth > MaxDepth)
        fail(QStringLiteral("demasiados niveles de paréntesis"), peek().position);
    if (acceptKeyword(QLatin1StringView("NOT")))
        return makeNot(parseUnary());
    if (peek().kind == TokenKind::LeftParen) {
        take();
        NodePtr node = parseOr();
        // The error tells text that simply ends apart from a wrong token standing where ")"
        // belongs.
        if (peek().kind == TokenKind::End)
            fail(QStringLiteral("falta un «)» al final"), peek().position);
        if (peek().kind != TokenKind::RightParen)
            fail(QStringLiteral("falta un «)» antes de %1").arg(describe(peek())),
                 peek().position);
        take();
        return node;
    }
    return parsePredicate();
}

NodePtr FilterParser::parsePredicate()
{
    if (peek().kind != TokenKind::Field) {
        if (peek().kind == TokenKind::End)
            fail(QStringLiteral("falta una condición al final"), peek().position);
        fail(QStringLiteral("se esperaba un nombre de campo en lugar de %1").arg(describe(peek())),
             peek().position);
    }
    const Token &field = take();
    const FilterExpression::Column &col = column(field.text);

    // A NOT after the field negates only LIKE or BETWEEN. With IS or an operator it leads to the
    // missing-operator error, as in "f NOT = 1".
    const bool negated = acceptKeyword(QLatin1StringView("NOT"));
    NodePtr node;
    if (acceptKeyword(QLatin1StringView("LIKE"))) {
        node = makeLike(col.index, parseLiteral(QStringLiteral("LIKE")), m_caseInsensitive);
    } else if (acceptKeyword(QLatin1StringView("BETWEEN"))) {
        const Literal low = parseLiteral(QStringLiteral("BETWEEN"));
        // The AND inside BETWEEN is consumed here, so parseAnd never takes it as a conjunction.
        if (!acceptKeyword(QLatin1StringView("AND")))
            fail(QStringLiteral("falta AND en BETWEEN"), peek().position);
        const Literal high = parseLiteral(QStringLiteral("AND"));
        node = makeComparison(col.index, col.type, CompareOp::Between, low, high,
                              m_caseInsensitive);
    } else if (!negated && acceptKeyword(QLatin1StringView("IS"))) {
        const bool isNot = acceptKeyword(QLatin1StringView("NOT"));
        if (!acceptKeyword(QLatin1StringView("NULL")))
            fail(QStringLiteral("se esperaba NULL tras IS"), peek().position);
        node = makeIsNull(col.index);
        if (isNot)
            node = makeNot(std::move(node));
    } else if (!negated && peek().kind == TokenKind::Operator) {
        const QString &op = take().text;
        // "=" keeps the default Equal, and "!=" and "<>" both give NotEqual.
        CompareOp compare = CompareOp::Equal;
        if (op == u"<>" || op == u"!=")
            compare = CompareOp::NotEqual;
        else if (op == u"<")
            compare = CompareOp::Less;
        else if (op == u"<=")
            compare = CompareOp::LessEqual;
        else if (op == u">")
            compare = CompareOp::Greater;
        else if (op == u">=")
            compare = CompareOp::GreaterEqual;
        // An empty Literal is passed as high, since only Between reads it.
        node = makeComparison(col.index, col.type, compare, parseLiteral(op), Literal(),
                              m_caseInsensitive);
    } else {
        fail(QStringLiteral("falta el operador tras «%1»").arg(field.text), peek().position);
    }
    return negated ? makeNot(std::move(node)) : std::move(node);
}

Literal FilterParser::parseLiteral(const QString &after)
{
    const Token &token = peek();
    if (token.kind == TokenKind::Number || token.kind == TokenKind::String) {
        take();
        // Number tokens keep their text as written, such as "-0,5". The factories read it later in
        // the field's type.
        return {token.text.toStdString(), false};
    }
    // The NULL keyword gives a literal with isNull set. The factories turn such a literal into a
    // constant Unknown.
    if (token.kind == TokenKind::Keyword && token.text == u"NULL") {
        take();
        return {std::string(), true};
    }
    // fail throws, so this path never returns a value.
    fail(QStringLiteral("falta el valor tras «%1»").arg(after), token.position);
}

const FilterExpression::Column &FilterParser::column(const QString &name) const
{
    // The first column whose name matches in any case wins. An unknown name throws with no
    // position.
    for (const FilterExpression::Column &col : m_columns) {
        if (col.name.compare(name, Qt::CaseInsensitive) == 0)
            return col;
    }
    throw DbError(QStringLiteral("Campo desconocido en el filtro: %1").arg(name));
}

} // namespace db::filter
