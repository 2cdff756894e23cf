#pragma once

#include "DbError.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace db {

class Connection;

// What to do after a statement of a script failed.
enum class ScriptErrorAction {
    Abort,             // stop silently
    Raise,             // stop and raise the error to the caller
    ShowAndContinue,   // keep the error in errors() for the caller to show, go on
    Continue,          // go on silently
};

// A statement of a script that failed, with the server's error.
struct ScriptError {
    QString statement;
    DbError error;
};

// The messages of failed statements, one a line, for showing them at once.
QString describeErrors(const std::vector<ScriptError> &errors);

// Runs a text of many statements one by one, in order, on a connection.
class Script {
public:
    explicit Script(Connection *connection = nullptr) : m_connection(connection) {}

    void setConnection(Connection *connection) { m_connection = connection; }
    Connection *connection() const { return m_connection; }
    void setSql(const QString &sql) { m_sql = sql; }
    const QString &sql() const { return m_sql; }
    void setDelimiter(const QString &delimiter) { m_delimiter = delimiter; }
    const QString &delimiter() const { return m_delimiter; }

    // Splits the text at the delimiter; "DELIMITER x" lines change it, delimiters inside
    // quotes, backquotes and comments do not count, statements of blanks and comments are
    // skipped and a last statement without delimiter is kept. Executable comments
    // ("/*!40101 SET ... */") are statements of their own.
    static QStringList split(const QString &sql, const QString &delimiter = QStringLiteral(";"));

    // Runs every statement. Without an error handler a failing statement is kept in
    // errors() and the run goes on; nothing is shown from here. With a delimiter other than
    // ";" a statement may hold several ";" statements, which the server runs in order up
    // to the first failure (that failure is the statement's).
    void execute();
    // The failures the last run kept (ShowAndContinue, or no error handler).
    const std::vector<ScriptError> &errors() const { return m_errors; }

    std::function<void(const QString &statement)> afterExecute;
    std::function<void(const DbError &error, const QString &statement, ScriptErrorAction &action)> onError;

private:
    // Where split()'s statements stand in `sql`: start and length of each, trimmed. A long
    // script is run from these, one statement copied at a time, rather than held twice.
    static std::vector<std::pair<qsizetype, qsizetype>> statementRanges(const QString &sql, const QString &delimiter);
    // `connect` opens a lost session again before each statement.
    void runStatements(const std::function<void()> &connect);

    Connection *m_connection = nullptr;
    QString m_sql;
    QString m_delimiter = QStringLiteral(";");
    std::vector<ScriptError> m_errors;
};

} // namespace db
