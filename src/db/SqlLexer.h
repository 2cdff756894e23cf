#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace db {

enum class SqlTokenKind : unsigned char {
    Whitespace,              // blanks; a run ends after a line feed, so every line starts a token
    LineComment,             // "-- " (blank or end of text after the dashes) or "#", up to the line feed
    BlockComment,            // "/* ... */"
    ExecutableCommentOpen,   // "/*!", "/*!50001", "/*M!", "/*M!100101": the server runs what follows
    ExecutableCommentClose,  // the "*/" that ends an executable comment
    Word,                    // keyword or unquoted name, unicode letters included
    QuotedName,              // `name`, inner backquotes doubled
    String,                  // '...' or "...", doubled quotes and backslash escapes inside
    Number,                  // 12, 1.5, .5, 1e-3, 0x1F, 0b101
    Parameter,               // ":name"; "::" and ":=" are operators, and so is a colon glued to a name (label "body:BEGIN")
    Variable,                // "@name", "@@session.name"
    Operator,                // operators and punctuation
    Delimiter,               // the statement delimiter in force
    DelimiterCommand,        // a whole line "DELIMITER x", line feed included
};

// A piece of the text: where it starts and how long it is, in UTF-16 units of the text.
struct SqlToken {
    SqlTokenKind kind = SqlTokenKind::Whitespace;
    qsizetype start = 0;
    qsizetype length = 0;

    qsizetype end() const { return start + length; }
    // Everything the server reads as code: not blanks, comments or statement delimiters.
    bool isCode() const;
};

// The one tokenizer of SQL texts, in a single pass over the text. It reads the text as the
// MariaDB command-line client does: strings, quoted names and comments hide whatever they
// hold, executable comments are code, a line "DELIMITER x" changes the delimiter and the
// delimiter in force ends a statement wherever it stands in code. The text is viewed, not
// copied: it must outlive the lexer.
//
//     SqlLexer lexer(text);
//     for (SqlToken t; lexer.next(t);)
//         if (t.kind == SqlTokenKind::Word && lexer.isWord(t, u"BEGIN")) ...
class SqlLexer {
public:
    // An empty delimiter gives no Delimiter tokens until a DELIMITER line sets one.
    explicit SqlLexer(QStringView text, const QString &delimiter = QStringLiteral(";"));

    // The next token; false at the end of the text.
    bool next(SqlToken &token);

    QStringView text() const { return m_text; }
    QStringView textOf(const SqlToken &token) const { return m_text.mid(token.start, token.length); }
    // The delimiter in force: after a DelimiterCommand token, the one it set.
    const QString &delimiter() const { return m_delimiter; }
    // Inside "/*! ... */": the tokens are code of an executable comment.
    bool inExecutableComment() const { return m_inExecutable; }

    // A Word token that reads `word`, compared without regard to case.
    bool isWord(const SqlToken &token, QStringView word) const;

    // All tokens of a text at once.
    static std::vector<SqlToken> tokenize(QStringView text, const QString &delimiter = QStringLiteral(";"));
    // The characters a parameter's name holds after its ":".
    static bool isParameterChar(QChar c);
    // Where `word` stands as a whole word in code (outside strings, comments and quoted
    // names), compared without regard to case: the start of every such Word token.
    static std::vector<qsizetype> findWord(QStringView text, QStringView word);

private:
    bool atDelimiter(qsizetype i) const;
    bool delimiterCommand(qsizetype lineStart, qsizetype &lineEnd, QString &word) const;
    qsizetype quotedEnd(qsizetype i) const;
    qsizetype wordEnd(qsizetype i) const;
    qsizetype numberEnd(qsizetype i, bool &isWord) const;
    qsizetype operatorEnd(qsizetype i) const;

    QStringView m_text;
    QString m_delimiter;
    qsizetype m_pos = 0;
    bool m_atLineStart = true;
    bool m_inExecutable = false;
    bool m_afterQualifier = false;   // a "." right after a name: what follows is a name too
    SqlTokenKind m_lastKind = SqlTokenKind::Whitespace;
    qsizetype m_lastEnd = -1;
};

} // namespace db
