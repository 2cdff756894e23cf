#pragma once

#include "FilterExpression.h"
#include "FilterNode.h"

#include <QString>

#include <vector>

namespace db::filter {

// Turns the text of a filter into a tree of nodes bound to the columns, raising a
// DbError with a message in Spanish for text that does not follow the language.
class FilterParser {
public:
    FilterParser(const QString &text, const std::vector<FilterExpression::Column> &columns,
                 bool caseInsensitive);

    NodePtr parse();

    static QString quotedName(const QString &name);
    static bool isNumberLiteral(const QString &text);

private:
    enum class TokenKind { LeftParen, RightParen, Field, Number, String, Operator, Keyword, End };
    struct Token {
        TokenKind kind;
        QString text;
        int position; // 1-based, for messages
    };

    void tokenize();
    int readQuoted(int start, QChar close, QString &text) const;
    static int readNumber(const QString &text, int start);
    static bool startsNumber(const QString &text, int i);

    NodePtr parseOr();
    NodePtr parseAnd();
    NodePtr parseUnary();
    NodePtr parsePredicate();
    Literal parseLiteral(const QString &after);

    const Token &peek() const { return m_tokens[m_next]; }
    const Token &take() { return m_tokens[m_next++]; }
    bool acceptKeyword(QLatin1StringView word);
    const FilterExpression::Column &column(const QString &name) const;
    [[noreturn]] void fail(const QString &reason, int position) const;
    static QString describe(const Token &token);

    const QString m_text;
    const std::vector<FilterExpression::Column> &m_columns;
    const bool m_caseInsensitive;
    std::vector<Token> m_tokens;
    size_t m_next = 0;
    int m_depth = 0;
};

} // namespace db::filter
