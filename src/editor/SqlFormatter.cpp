#include "SqlFormatter.h"

#include "db/SqlLexer.h"

#include <QSet>

#include <deque>

namespace editor {

namespace {

using db::SqlLexer;
using db::SqlToken;
using db::SqlTokenKind;

// Built-in functions the server only recognises with "(" right after the name (without
// IGNORE_SPACE a blank or line break turns them into calls of an unknown stored function or
// a syntax error).
bool needsGluedParenthesis(QStringView word)
{
    static const QSet<QString> names{
        "ADDDATE",    "BIT_AND",     "BIT_OR",          "BIT_XOR",         "CAST",
        "COUNT",      "CUME_DIST",   "CURDATE",         "CURTIME",         "DATE_ADD",
        "DATE_SUB",   "DENSE_RANK",  "EXTRACT",         "FIRST_VALUE",     "GROUP_CONCAT",
        "JSON_ARRAYAGG", "JSON_OBJECTAGG", "LAG",       "LAST_VALUE",      "LEAD",
        "MAX",        "MEDIAN",      "MID",             "MIN",             "NOW",
        "NTH_VALUE",  "NTILE",       "PERCENT_RANK",    "PERCENTILE_CONT", "PERCENTILE_DISC",
        "POSITION",   "RANK",        "ROW_NUMBER",      "SESSION_USER",    "STD",
        "STDDEV",     "STDDEV_POP",  "STDDEV_SAMP",     "SUBDATE",         "SUBSTR",
        "SUBSTRING",  "SUM",         "SYSTEM_USER",     "TRIM",            "TRIM_ORACLE",
        "VARIANCE",   "VAR_POP",     "VAR_SAMP"};
    return word.size() <= 15 && names.contains(word.toString().toUpper());
}

// The lexer with a look-ahead of a few tokens, for the two-word keywords.
class TokenQueue {
public:
    explicit TokenQueue(QStringView text) : m_lexer(text) {}

    const SqlToken *peek(size_t ahead)
    {
        while (m_pending.size() <= ahead) {
            SqlToken token;
            if (!m_lexer.next(token))
                return nullptr;
            m_pending.push_back(token);
        }
        return &m_pending[ahead];
    }

    bool next(SqlToken &token)
    {
        if (!peek(0))
            return false;
        token = m_pending.front();
        m_pending.pop_front();
        return true;
    }

    QStringView textOf(const SqlToken &token) const { return m_lexer.textOf(token); }

private:
    SqlLexer m_lexer;
    std::deque<SqlToken> m_pending;
};

class Formatter {
public:
    explicit Formatter(const QString &sql) : m_sql(sql), m_tokens(sql) { m_out.reserve(sql.size() * 5 / 4); }

    QString run()
    {
        for (SqlToken token; m_tokens.next(token);) {
            if (token.kind == SqlTokenKind::Word)
                word(token);
            else if (token.kind == SqlTokenKind::Operator && token.length == 1)
                punctuation(token);
            else
                m_out.append(m_tokens.textOf(token));
            m_previous = token;
            if (token.isCode()) {
                m_previousCode = token;
                if (token.kind != SqlTokenKind::Word)
                    m_joinOpened = false;
            }
        }
        return m_out.trimmed();
    }

private:
    // A line break and the indentation, unless the text written so far ends in "--": a
    // blank or line break after it would turn the rest of the line into a comment; or
    // unless the line written so far would then stand alone as "DELIMITER d", which the
    // client reads as its command, not as part of the statement.
    void lineBreak(int indent)
    {
        if (m_out.endsWith(QLatin1String("--")) || lineIsDelimiterCommand())
            return;
        m_out.append(QLatin1String("\r\n"));
        m_out.append(QString(qMax(0, indent), u' '));
    }

    bool lineIsDelimiterCommand() const
    {
        const qsizetype lineStart = m_out.lastIndexOf(u'\n') + 1;
        const QStringView line = QStringView(m_out).mid(lineStart);
        if (line.trimmed().isEmpty())
            return false;
        SqlLexer lexer(line);
        SqlToken first;
        return lexer.next(first) && first.kind == SqlTokenKind::DelimiterCommand;
    }

    bool followedByBy()
    {
        const SqlToken *blank = m_tokens.peek(0);
        const SqlToken *by = m_tokens.peek(1);
        return blank && by && blank->kind == SqlTokenKind::Whitespace
               && m_tokens.textOf(*blank) == u" " && by->kind == SqlTokenKind::Word
               && m_tokens.textOf(*by).compare(u"BY", Qt::CaseInsensitive) == 0;
    }

    // "a, delimiter d": a name DELIMITER that a line break would put at the start of a line,
    // where the client reads "DELIMITER d" as a command.
    bool delimiterWordFollows()
    {
        for (size_t ahead = 0;; ++ahead) {
            const SqlToken *t = m_tokens.peek(ahead);
            if (!t)
                return false;
            if (t->kind == SqlTokenKind::Whitespace)
                continue;
            return t->kind == SqlTokenKind::Word
                   && m_tokens.textOf(*t).compare(u"DELIMITER", Qt::CaseInsensitive) == 0;
        }
    }

    bool isJoinWord(QStringView text) const
    {
        for (QStringView w : {u"LEFT", u"RIGHT", u"INNER", u"CROSS", u"OUTER", u"NATURAL", u"FULL"}) {
            if (text.compare(w, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // LEFT [OUTER] JOIN, NATURAL JOIN, ...: the words before a JOIN that belong to it.
    bool opensJoin()
    {
        for (size_t ahead = 0;; ++ahead) {
            const SqlToken *t = m_tokens.peek(ahead);
            if (!t || t->kind == SqlTokenKind::Delimiter || t->kind == SqlTokenKind::DelimiterCommand)
                return false;
            if (!t->isCode())
                continue;
            if (t->kind != SqlTokenKind::Word)
                return false;
            const QStringView text = m_tokens.textOf(*t);
            if (text.compare(u"JOIN", Qt::CaseInsensitive) == 0)
                return true;
            if (!isJoinWord(text))
                return false;
        }
    }

    void word(const SqlToken &token)
    {
        const QStringView text = m_tokens.textOf(token);
        // After "x." a keyword is a column or table name ("x.from"): it stays where it is.
        if (m_previousCode.kind == SqlTokenKind::Operator && m_sql.at(m_previousCode.start) == u'.'
            && m_previousCode.length == 1) {
            m_out.append(text);
            return;
        }
        // The words of a join stay on the JOIN's line: the break goes before the first.
        if (isJoinWord(text)) {
            if (!m_joinOpened && opensJoin()) {
                lineBreak(0);
                m_joinOpened = true;
            }
            m_out.append(text);
            return;
        }
        if (m_joinOpened && text.compare(u"JOIN", Qt::CaseInsensitive) == 0) {
            m_joinOpened = false;
            m_out.append(QLatin1String("JOIN"));
            return;
        }
        m_joinOpened = false;
        // Every word the printer reacts to has two to six letters and starts with one of these.
        const char16_t first = text[0].unicode() & ~0x20;
        if (text.size() < 2 || text.size() > 6 || !QStringView(u"SFWHJGO").contains(QChar(first))) {
            m_out.append(text);
            return;
        }
        static const QStringList breakWords{"SELECT", "FROM", "WHERE", "HAVING", "JOIN"};
        for (const QString &keyword : breakWords) {
            if (text.compare(keyword, Qt::CaseInsensitive) == 0) {
                lineBreak(0);
                m_out.append(keyword);
                return;
            }
        }
        const bool group = text.compare(u"GROUP", Qt::CaseInsensitive) == 0;
        if ((group || text.compare(u"ORDER", Qt::CaseInsensitive) == 0) && followedByBy()) {
            SqlToken skipped;
            m_tokens.next(skipped);
            m_tokens.next(skipped);
            lineBreak(0);
            m_out.append(group ? QLatin1String("GROUP BY") : QLatin1String("ORDER BY"));
            return;
        }
        // " ON " keeps its blanks: the break goes before the blank in front of it.
        if (text.compare(u"ON", Qt::CaseInsensitive) == 0 && token.start > 0
            && m_sql.at(token.start - 1) == u' ' && token.end() < m_sql.size()
            && m_sql.at(token.end()) == u' ' && m_out.endsWith(u' ')) {
            m_out.chop(1);
            lineBreak(0);
            m_out.append(QLatin1String(" ON"));
            return;
        }
        m_out.append(text);
    }

    void punctuation(const SqlToken &token)
    {
        const QChar c = m_sql.at(token.start);
        if (c == u'(') {
            ++m_level;
            const bool glued = m_previous.kind == SqlTokenKind::Word && m_previous.end() == token.start
                               && needsGluedParenthesis(m_tokens.textOf(m_previous));
            if (!glued)
                lineBreak(2 * m_level);
            m_out.append(c);
        } else if (c == u')') {
            // A closing parenthesis ends the line it closes, not one of its own.
            --m_level;
            m_out.append(c);
        } else if (c == u',') {
            m_out.append(c);
            if (!delimiterWordFollows())
                lineBreak(2 * m_level);
        } else {
            m_out.append(c);
        }
    }

    const QString &m_sql;
    TokenQueue m_tokens;
    QString m_out;
    SqlToken m_previous;
    SqlToken m_previousCode;
    bool m_joinOpened = false;   // a LEFT, INNER, ... began the JOIN's line
    int m_level = 0;
};

} // namespace

QString fFormatearStringSql(const QString &sql)
{
    return Formatter(sql).run();
}

} // namespace editor
