// Opening a query as a stream: the rows arrive in batches while the GUI keeps running
// (see QueryLoad).
#include "Query.h"

#include "DataSource.h"
#include "QueryLoad.h"

namespace db {

void Query::openStream()
{
    if (!m_connection)
        throw DbError(QStringLiteral("La consulta no tiene conexión"));
    const QByteArray sql = boundSql();
    // The old rows stay on show until the new result's first batch replaces them.
    stopLoad();
    m_moreResults = 0;
    m_load = std::make_unique<QueryLoad>(*this, *m_connection, sql, memoryLimit());
}

bool Query::isLoading() const
{
    return m_load && !m_load->isFinished();
}

void Query::cancelLoad()
{
    if (isLoading())
        m_load->cancel();
}

const std::optional<DbError> &Query::loadError() const
{
    static const std::optional<DbError> none;
    return m_load ? m_load->error() : none;
}

void Query::stopLoad()
{
    if (!m_load)
        return;
    const bool running = !m_load->isFinished();
    m_load->detach();
    // The rows on show point into the load's store: it stays with them.
    if (running && m_load->hasStarted())
        m_load->moveStoreTo(m_store);
    // Told from inside the load's own delivery (a view or hook that closes or reopens the
    // query): the object goes once that call has returned.
    if (m_load->inCallOut())
        m_load.release()->deleteLater();
    else
        m_load.reset();
}

void Query::beginLoad(std::vector<std::unique_ptr<Field>> fields)
{
    clearResult();
    m_fields = std::move(fields);
    for (auto &f : m_fields)
        f->m_query = this;
    m_store.reset(int(m_fields.size()));
    m_rows.clear();
    m_readNotice.clear();
    m_rowsAffected = 0;
    m_lastInsertId = 0;
    m_heldBack = false;
    finishOpen();
}

void Query::appendLoaded(const std::vector<RowStore::Record> &records)
{
    const int before = visibleCount();
    const size_t first = m_rows.size();
    for (RowStore::Record r : records)
        m_rows.push_back(r);
    if (m_viewActive) {
        if (!m_sortFields.empty() || !m_baseOrder.empty()) {
            m_heldBack = true;
        } else {
            const bool filtering = m_filtered && (m_filterExpr || m_onFilterRecord);
            for (size_t i = first; i < m_rows.size(); ++i) {
                if (!filtering || recordAccepted(qint64(i)))
                    m_view.push_back(quint32(i));
            }
        }
    }
    const int after = visibleCount();
    if (after == before)
        return;
    notifyRowsAppended(before, after - before);
    if (m_position < 0) {
        m_position = 0;
        m_bof = true;
        m_eof = false;
        notifyScrolled();
    }
}

void Query::endLoad(RowStore &&store, const ExecResult &result, const QString &notice)
{
    if (m_load->hasStarted()) {
        m_store = std::move(store);
        m_rowsAffected = result.rowsAffected;
        m_lastInsertId = result.lastInsertId;
        // A warning that the limit was near gives way to how the load ended.
        m_readNotice = notice;
    }
    m_moreResults = int(result.moreResults);
    if (m_heldBack)
        rebuildView();
    notifyLoadChanged();
    const std::optional<DbError> error = m_load->error();
    if (error && onLoadError)
        onLoadError(*this, *error);
    if (afterLoad)
        afterLoad(*this);
}

void Query::notifyRowsAppended(int first, int count)
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    for (DataSource *s : m_sources)
        emit s->rowsAppended(first, count);
}

void Query::notifyLoadChanged()
{
    for (DataSource *s : m_sources)
        emit s->loadChanged();
}

} // namespace db
