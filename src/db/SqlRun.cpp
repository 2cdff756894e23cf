#include "SqlRun.h"

#include "Script.h"

namespace db {

namespace {

// The server answers "Query was empty" for a statement whose only code is an executable
// comment meant for a newer server ("/*!99999 ... */"): it did nothing and failed nothing.
constexpr unsigned kEmptyQuery = 1065;
// "Cancelar" stops the statement on the server; the rest of the run is not wanted either.
constexpr unsigned kQueryInterrupted = 1317;

// The statements of the text as one piece, for OneStatement.
std::vector<StatementRange> wholeText(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return {};
    return {{qsizetype(trimmed.data() - text.data()), trimmed.size()}};
}

// Keeps the session taking several statements in one request while the run lasts.
class MultiStatements {
public:
    MultiStatements(Connection &connection, bool on) : m_connection(connection), m_on(on) { apply(); }
    ~MultiStatements()
    {
        if (!m_on || !m_connection.isConnected())
            return;
        try {
            m_connection.setMultiStatements(false);
        } catch (const DbError &) {
            // The session went away meanwhile: the next connect starts with it off.
        }
    }
    MultiStatements(const MultiStatements &) = delete;
    MultiStatements &operator=(const MultiStatements &) = delete;

    // Opens a lost session again, as the run left it.
    void ensureConnected()
    {
        if (m_connection.isConnected())
            return;
        m_connection.connect();
        apply();
    }

private:
    void apply()
    {
        if (m_on && m_connection.isConnected())
            m_connection.setMultiStatements(true);
    }

    Connection &m_connection;
    bool m_on;
};

} // namespace

const StatementRun *SqlRunResult::firstFailure() const
{
    for (const StatementRun &s : statements) {
        if (s.failed())
            return &s;
    }
    return nullptr;
}

const StatementRun *SqlRunResult::lastSucceeded() const
{
    for (auto it = statements.rbegin(); it != statements.rend(); ++it) {
        if (!it->failed())
            return &*it;
    }
    return nullptr;
}

int SqlRunResult::failureCount() const
{
    int n = 0;
    for (const StatementRun &s : statements)
        n += s.failed() ? 1 : 0;
    return n;
}

void SqlRunResult::raiseFailures() const
{
    const StatementRun *first = firstFailure();
    if (!first)
        return;
    DbError error = *first->error;
    for (const StatementRun &s : statements) {
        if (s.failed() && &s != first)
            error.addNote(s.error->message());
    }
    throw error;
}

SqlRunResult runSql(Connection &connection, const QString &text, RunPolicy policy, const QString &delimiter,
                    const std::function<bool(QStringView statement)> &keep)
{
    SqlRunResult run;
    const std::vector<StatementRange> spans =
        policy == RunPolicy::OneStatement ? wholeText(text) : Script::splitRanges(text, delimiter);
    bool lastIsTransient = false;   // the record at the back is a success kept only as the last
    if (spans.empty())
        return run;
    // A dump, or a DROP line before its CREATE, pasted into a "$$" text: several statements
    // in one piece.
    const bool several = policy != RunPolicy::OneStatement && delimiter.trimmed() != QStringLiteral(";");

    std::optional<MultiStatements> multi;
    qsizetype lineAt = 0;   // where the last line count stopped
    int line = 0;
    for (const StatementRange &span : spans) {
        line += int(QStringView(text).mid(lineAt, span.offset - lineAt).count(u'\n'));
        lineAt = span.offset;
        StatementRun statement{text.mid(span.offset, span.length), span.offset, line, {}, std::nullopt};
        bool endsRun = false;
        bool connecting = true;
        try {
            // A session lost by an earlier statement is opened again before the next one.
            if (!multi)
                multi.emplace(connection, several);
            multi->ensureConnected();
            connecting = false;
            statement.result = connection.execute(statement.text);
        } catch (const DbError &error) {
            if (error.errorNumber() == kEmptyQuery)
                continue;
            statement.error = error;
            endsRun = connecting || policy != RunPolicy::GoOnAfterFailures
                || error.errorNumber() == kQueryInterrupted;
        }
        // A failure keeps the success before it; the next success replaces it.
        if (lastIsTransient && !statement.failed())
            run.statements.pop_back();
        lastIsTransient = keep && !statement.failed() && !keep(statement.text);
        run.statements.push_back(std::move(statement));
        if (endsRun)
            break;
    }
    return run;
}

} // namespace db
