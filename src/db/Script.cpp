#include "Script.h"

#include "Connection.h"
#include "SqlLexer.h"

namespace db {

QString describeErrors(const std::vector<ScriptError> &errors)
{
    QStringList lines;
    for (const ScriptError &e : errors)
        lines.append(e.error.message());
    return lines.join(u'\n');
}

std::vector<std::pair<qsizetype, qsizetype>> Script::statementRanges(const QString &sql, const QString &delimiter)
{
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    qsizetype start = 0;    // of the statement being read
    bool hasCode = false;   // it holds more than blanks and comments
    auto finish = [&](qsizetype end) {
        if (hasCode) {
            qsizetype from = start;
            while (from < end && sql.at(from).isSpace())
                ++from;
            while (end > from && sql.at(end - 1).isSpace())
                --end;
            if (end > from)
                ranges.emplace_back(from, end - from);
        }
        hasCode = false;
    };

    SqlLexer lexer(sql, delimiter);
    for (SqlToken t; lexer.next(t);) {
        if (t.kind == SqlTokenKind::Delimiter || t.kind == SqlTokenKind::DelimiterCommand) {
            finish(t.start);
            start = t.end();
        } else if (t.isCode()) {
            hasCode = true;
        }
    }
    finish(sql.size());
    return ranges;
}

QStringList Script::split(const QString &sql, const QString &delimiter)
{
    QStringList statements;
    for (const auto &[start, length] : statementRanges(sql, delimiter))
        statements.append(sql.mid(start, length));
    return statements;
}

void Script::execute()
{
    m_errors.clear();
    if (!m_connection)
        throw DbError(QStringLiteral("No hay conexión con el servidor"));
    // With another delimiter than ";" one statement of the script may hold several of the
    // server's (a DROP line before its CREATE, or a plain ";" script without DELIMITER
    // lines, as a dump is): the server runs them in order and stops at the first failure.
    const bool several = m_delimiter.trimmed() != QStringLiteral(";");
    auto connect = [this, several] {
        if (m_connection->isConnected())
            return;
        m_connection->connect();
        if (several)
            m_connection->setMultiStatements(true);
    };
    if (m_connection->isConnected() && several)
        m_connection->setMultiStatements(true);
    connect();
    try {
        runStatements(connect);
    } catch (...) {
        if (several && m_connection->isConnected())
            m_connection->setMultiStatements(false);
        throw;
    }
    if (several && m_connection->isConnected())
        m_connection->setMultiStatements(false);
}

void Script::runStatements(const std::function<void()> &connect)
{
    // The server answers "Query was empty" for a statement whose only code is an executable
    // comment meant for a newer server ("/*!99999 ... */"): it did nothing and failed nothing.
    constexpr unsigned emptyQuery = 1065;

    for (const auto &[start, length] : statementRanges(m_sql, m_delimiter)) {
        const QString statement = m_sql.mid(start, length);
        // A session lost by an earlier statement is opened again; failing that ends the run.
        connect();
        try {
            m_connection->execute(statement);
        } catch (const DbError &error) {
            if (error.errorNumber() == emptyQuery)
                continue;
            ScriptErrorAction action = onError ? ScriptErrorAction::Raise : ScriptErrorAction::ShowAndContinue;
            if (onError)
                onError(error, statement, action);
            switch (action) {
            case ScriptErrorAction::Abort:
                return;
            case ScriptErrorAction::Raise:
                throw;
            case ScriptErrorAction::ShowAndContinue:
                m_errors.push_back({statement, error});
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
