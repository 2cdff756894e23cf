#pragma once

#include "db/SqlLexer.h"

#include <QStringView>

#include <functional>
#include <utility>
#include <vector>

namespace editor {

// The code tokens of a text (no blanks, comments or delimiters between them, but the
// delimiters themselves kept as statement boundaries), and for a keyword among them
// whether the server reads it there as a keyword, so that its case may change. A reserved
// word always is one, unless it follows a qualifying "."; a word the server does not
// reserve may just as well name a table, a column, a variable or a label ("year", "day",
// "status"), and keeps its case wherever a name may stand.
class KeywordPlaces {
public:
    KeywordPlaces(QStringView text, const QString &delimiter);

    // The same, a statement at a time: `visit` gets the places of each statement's tokens
    // (its delimiter last). Whether a word reads as a keyword depends only on the tokens
    // next to it within its statement, so the answers are those of the whole text, while a
    // long script is never held as tokens all at once.
    static void porSentencias(QStringView text, const QString &delimiter,
                              const std::function<void(const KeywordPlaces &places)> &visit);

    const std::vector<db::SqlToken> &tokens() const { return m_tokens; }
    // Whether the Word tokens()[i] reads as a keyword where it stands.
    bool readsAsKeyword(size_t i) const;
    // The statement delimiter in force at tokens()[i].
    const QString &delimiterAt(size_t i) const;

private:
    explicit KeywordPlaces(QStringView text) : m_text(text) {}

    bool isOperator(size_t i, QStringView op) const;
    bool isWord(size_t i, QStringView word) const;
    bool wordIn(size_t i, std::initializer_list<QStringView> words) const;
    bool followedByCall(size_t i) const;

    QStringView m_text;
    std::vector<db::SqlToken> m_tokens;
    // Each delimiter with the index of the first token it holds for, in order.
    std::vector<std::pair<size_t, QString>> m_delimiters;
};

} // namespace editor
