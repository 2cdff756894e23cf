/*
 * Decides, token by token, whether a word in SQL text stands where the server reads a keyword. The
 * lexer's tokens are kept without whitespace and comments, so neighbours in m_tokens are the
 * neighbouring code words. m_delimiters records the kept token from which each delimiter applies.
 * porSentencias reuses one object per statement and hands it to a callback, and readsAsKeyword
 * judges a word only by itself and its kept neighbours.
 */
#include "KeywordPlaces.h"

#include "db/SqlNames.h"

namespace editor {

namespace {

using db::SqlToken;
using db::SqlTokenKind;

bool isSkipped(SqlTokenKind kind)
{
    return kind == SqlTokenKind::Whitespace || kind == SqlTokenKind::LineComment
           || kind == SqlTokenKind::BlockComment;
}

} // namespace

KeywordPlaces::KeywordPlaces(QStringView text, const QString &delimiter) : m_text(text)
{
    // The entry at index 0 ensures that delimiterAt always finds a match.
    m_delimiters.emplace_back(0, delimiter);
    db::SqlLexer lexer(text, delimiter);
    for (SqlToken t; lexer.next(t);) {
        if (!isSkipped(t.kind))
            m_tokens.push_back(t);
        // The command token has already been pushed, so the new delimiter applies from the token
        // after it.
        if (t.kind == SqlTokenKind::DelimiterCommand)
            m_delimiters.emplace_back(m_tokens.size(), lexer.delimiter());
    }
}

void KeywordPlaces::porSentencias(QStringView text, const QString &delimiter,
                                  const std::function<void(const KeywordPlaces &places)> &visit)
{
    KeywordPlaces places(text);
    places.m_delimiters.emplace_back(0, delimiter);
    db::SqlLexer lexer(text, delimiter);
    auto entregar = [&] {
        if (!places.m_tokens.empty())
            visit(places);
        places.m_tokens.clear();
        // The next statement starts with the lexer's current delimiter, which a DELIMITER command
        // just read has changed. Token offsets remain positions in the whole text.
        places.m_delimiters.assign(1, {0, lexer.delimiter()});
    };
    for (SqlToken t; lexer.next(t);) {
        if (isSkipped(t.kind))
            continue;
        places.m_tokens.push_back(t);
        if (t.kind == SqlTokenKind::Delimiter || t.kind == SqlTokenKind::DelimiterCommand)
            entregar();
    }
    // Flushes a last statement that has no closing delimiter; an empty one is not visited.
    entregar();
}

const QString &KeywordPlaces::delimiterAt(size_t i) const
{
    auto it = m_delimiters.rbegin();
    // Scans from the newest entry back to the first one whose start index is not after i.
    while (it->first > i)
        ++it;
    return it->second;
}

bool KeywordPlaces::isOperator(size_t i, QStringView op) const
{
    return i < m_tokens.size() && m_tokens[i].kind == SqlTokenKind::Operator
           && m_text.mid(m_tokens[i].start, m_tokens[i].length) == op;
}

bool KeywordPlaces::isWord(size_t i, QStringView word) const
{
    // The comparison ignores case, so the word lists can be written in upper case.
    return i < m_tokens.size() && m_tokens[i].kind == SqlTokenKind::Word
           && m_text.mid(m_tokens[i].start, m_tokens[i].length).compare(word, Qt::CaseInsensitive) == 0;
}

bool KeywordPlaces::wordIn(size_t i, std::initializer_list<QStringView> words) const
{
    for (QStringView word : words) {
        if (isWord(i, word))
            return true;
    }
    return false;
}

bool KeywordPlaces::followedByCall(size_t i) const
{
    return isOperator(i + 1, u"(");
}

bool KeywordPlaces::readsAsKeyword(size_t i) const
{
    if (i >= m_tokens.size() || m_tokens[i].kind != SqlTokenKind::Word)
        return false;
    const bool first = i == 0;
    // "shop.table", "x.from": after a qualifier every word is a name.
    if (!first && isOperator(i - 1, u"."))
        return false;
    const QString word = m_text.mid(m_tokens[i].start, m_tokens[i].length).toString();
    // Reserved words read as keywords anywhere except after a qualifying ".".
    if (db::fEsPalabraReservada(word))
        return true;

    // A qualifier ("year.id") or a label ("day: LOOP").
    if (isOperator(i + 1, u".") || isOperator(i + 1, u":"))
        return false;
    // A name follows these words even when a "(" comes next: a table's column list, a
    // routine's parameters, a label after END or LEAVE.
    if (!first && wordIn(i - 1, {u"FROM", u"JOIN", u"INTO", u"UPDATE", u"TABLE", u"TABLES", u"AS",
                                 u"EXISTS", u"PROCEDURE", u"FUNCTION", u"TRIGGER", u"VIEW",
                                 u"DATABASE", u"SCHEMA", u"EVENT", u"CALL", u"USE", u"REFERENCES",
                                 u"KEY", u"INDEX", u"END", u"LEAVE", u"ITERATE", u"DECLARE", u"OPEN",
                                 u"CLOSE", u"FETCH", u"TO", u"DELETE", u"TRUNCATE"}))
        return false;
    // "year(d)", "count(*)": a built-in function.
    if (followedByCall(i))
        return true;
    // Other words the server does not reserve are keywords only as statement words; where
    // a column, a variable or a parameter may stand they are names.
    static const std::initializer_list<QStringView> statementWords{
        u"BEGIN", u"END", u"OPEN", u"CLOSE", u"DO", u"TEMPORARY", u"ENGINE", u"FUNCTION"};
    // A word the reserved test rejects, and that no earlier rule settled, can still be a keyword
    // only if it is one of these few.
    if (!wordIn(i, statementWords))
        return false;
    // A list item or first argument, as in "(begin, end)", is a value, not a statement word.
    if (!first && (isOperator(i - 1, u",") || isOperator(i - 1, u"(")))
        return false;
    // As the first token, the word opens a statement. After an expression word, as in "SET
    // engine", it is a name.
    return first || !wordIn(i - 1, {u"SELECT", u"DISTINCT", u"BY", u"WHERE", u"AND", u"OR", u"NOT",
                                    u"ON", u"HAVING", u"SET", u"IN", u"OUT", u"INOUT"});
}

} // namespace editor
