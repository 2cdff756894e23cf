#include "Script.h"

#include "Connection.h"
#include "ErrorDisplay.h"

namespace db {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

// MySQL takes "--" as a comment only when a blank (or the end of the text) follows it.
bool startsLineComment(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    if (sql[i] == u'#')
        return true;
    return sql[i] == u'-' && i + 1 < n && sql[i + 1] == u'-' && (i + 2 >= n || isBlank(sql[i + 2]));
}

// A line "DELIMITER x": leading blanks, the keyword, one word, nothing else. Gives the new
// delimiter and where the line ends (past its line feed), or an empty delimiter when the
// line is not one.
QString delimiterCommand(const QString &sql, qsizetype lineStart, qsizetype &lineEnd)
{
    static const QString keyword = QStringLiteral("DELIMITER");
    const qsizetype n = sql.size();
    qsizetype i = lineStart;
    while (i < n && (sql[i] == u' ' || sql[i] == u'\t'))
        ++i;
    if (QStringView(sql).mid(i, keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0)
        return {};
    i += keyword.size();
    if (i >= n || (sql[i] != u' ' && sql[i] != u'\t'))
        return {};
    while (i < n && (sql[i] == u' ' || sql[i] == u'\t'))
        ++i;
    const qsizetype wordStart = i;
    while (i < n && !isBlank(sql[i]))
        ++i;
    const QString word = sql.mid(wordStart, i - wordStart);
    while (i < n && sql[i] != u'\n') {
        if (!isBlank(sql[i]))
            return {};
        ++i;
    }
    lineEnd = i < n ? i + 1 : n;
    return word;
}

// Past the end of the quoted text that starts at `i`: doubled quotes stay inside, and a
// backslash escapes the next character in strings (not in backquoted names).
qsizetype skipQuoted(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar quote = sql[i];
    ++i;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\\' && quote != u'`') {
            i += 2;
            continue;
        }
        if (c == quote) {
            if (i + 1 < n && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return n;
}

} // namespace

QStringList Script::split(const QString &sql, const QString &delimiter)
{
    QStringList statements;
    QString current = delimiter;
    const qsizetype n = sql.size();
    qsizetype start = 0;       // of the statement being read
    bool hasCode = false;      // it holds more than blanks and comments
    bool atLineStart = true;

    auto finish = [&](qsizetype end) {
        if (hasCode) {
            const QString statement = sql.mid(start, end - start).trimmed();
            if (!statement.isEmpty())
                statements.append(statement);
        }
        hasCode = false;
    };

    qsizetype i = 0;
    while (i < n) {
        if (atLineStart) {
            atLineStart = false;
            qsizetype lineEnd = 0;
            const QString word = delimiterCommand(sql, i, lineEnd);
            if (!word.isEmpty()) {
                finish(i);
                current = word;
                i = lineEnd;
                start = i;
                atLineStart = true;
                continue;
            }
        }
        const QChar c = sql[i];
        if (!current.isEmpty() && QStringView(sql).mid(i, current.size()) == current) {
            finish(i);
            i += current.size();
            start = i;
            continue;
        }
        if (c == u'\n') {
            atLineStart = true;
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            hasCode = true;
            i = skipQuoted(sql, i);
        } else if (startsLineComment(sql, i)) {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            if (!isBlank(c))
                hasCode = true;
            ++i;
        }
    }
    finish(n);
    return statements;
}

void Script::execute()
{
    if (!m_connection)
        throw DbError(QStringLiteral("No hay conexión con el servidor"));
    if (!m_connection->isConnected())
        m_connection->connect();

    const QStringList statements = split(m_sql, m_delimiter);
    for (const QString &statement : statements) {
        // A session lost by an earlier statement is opened again; failing that ends the run.
        if (!m_connection->isConnected())
            m_connection->connect();
        try {
            m_connection->execute(statement);
        } catch (const DbError &error) {
            if (!onError) {
                showError(error);
                continue;
            }
            ScriptErrorAction action = ScriptErrorAction::Raise;
            onError(error, statement, action);
            switch (action) {
            case ScriptErrorAction::Abort:
                return;
            case ScriptErrorAction::Raise:
                throw;
            case ScriptErrorAction::ShowAndContinue:
                showError(error);
                continue;
            case ScriptErrorAction::Continue:
                continue;
            }
            continue;
        }
        if (afterExecute)
            afterExecute(statement);
    }
}

} // namespace db
