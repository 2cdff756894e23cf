#pragma once

#include "db/SqlLexer.h"

#include <QStringView>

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

    const std::vector<db::SqlToken> &tokens() const { return m_tokens; }
    // Whether the Word tokens()[i] reads as a keyword where it stands.
    bool readsAsKeyword(size_t i) const;
    // The statement delimiter in force at tokens()[i].
    const QString &delimiterAt(size_t i) const;

private:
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
