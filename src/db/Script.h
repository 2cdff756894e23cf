#pragma once

#include "DbError.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db {

class Connection;

// What to do after a statement of a script failed.
enum class ScriptErrorAction {
    Abort,             // stop silently
    Raise,             // stop and raise the error to the caller
    ShowAndContinue,   // hand the error to the application's error display, go on
    Continue,          // go on silently
};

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
    // quotes, backquotes and comments do not count, empty statements are skipped and a last
    // statement without delimiter is kept.
    static QStringList split(const QString &sql, const QString &delimiter = QStringLiteral(";"));

    // Runs every statement. Without an error handler a failing statement goes to the
    // application's error display and the run goes on.
    void execute();

    std::function<void(const QString &statement)> afterExecute;
    std::function<void(const DbError &error, const QString &statement, ScriptErrorAction &action)> onError;

private:
    Connection *m_connection = nullptr;
    QString m_sql;
    QString m_delimiter = QStringLiteral(";");
};

} // namespace db
