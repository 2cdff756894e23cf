#include "Query.h"

#include <mysql.h>

// Opening a query in two steps, so that the server's work can run on another thread while
// the views of the query keep painting its old rows.

namespace db {

std::unique_ptr<Query> Query::fetch() const
{
    if (!m_connection)
        throw DbError(QStringLiteral("La consulta no tiene conexión"));
    // Not bound to the connection: binding would touch the connection's list of queries,
    // which belongs to this query's thread.
    auto fetched = std::make_unique<Query>();
    fetched->m_memoryLimit = m_memoryLimit;
    ExecResult result;
    m_connection->executeWithResult(boundSql(), [&fetched](MYSQL_RES *res) { fetched->readResult(res); },
                                    result);
    fetched->m_rowsAffected = result.rowsAffected;
    fetched->m_lastInsertId = result.lastInsertId;
    fetched->m_moreResults = result.moreResults;
    return fetched;
}

void Query::publish(std::unique_ptr<Query> fetched)
{
    close();
    m_fields = std::move(fetched->m_fields);
    for (auto &f : m_fields)
        f->m_query = this;
    m_store = std::move(fetched->m_store);
    m_rows = std::move(fetched->m_rows);
    m_rowsAffected = fetched->m_rowsAffected;
    m_lastInsertId = fetched->m_lastInsertId;
    m_moreResults = fetched->m_moreResults;
    m_readNotice = std::move(fetched->m_readNotice);
    finishOpen();
}

} // namespace db
