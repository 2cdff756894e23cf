#pragma once

#include "DbError.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct st_mysql_res;

namespace db {

class Connection;
class RowStore;
class Executor;
class Query;

// One streamed reading of a query's result (Query::openStream). A job on the connection's
// Executor reads the rows with mysql_use_result into a row store of its own and hands the
// new records over in batches (the first some 15 ms after the columns are known, then one
// every 40 ms, more rarely past a million rows); the batches reach the query on the thread
// that started the load, where they are appended and the views told. The job never waits for that thread: a batch not
// yet taken simply grows, so a busy window gets fewer, larger batches.
//
// When the load is over, the store holding the cells passes to the query. Destroying a
// running load stops its statement and waits for the job to end.
class QueryLoad : public QObject {
    Q_OBJECT
public:
    QueryLoad(Query &query, Connection &connection, const QByteArray &sql, quint64 memoryLimit);
    ~QueryLoad() override;

    bool isFinished() const { return m_finished; }
    // The query shows the result's columns (its first batch, possibly empty, has arrived).
    bool hasStarted() const { return m_started; }
    bool hasRows() const { return m_rowsRead > 0; }
    quint64 rowsRead() const { return m_rowsRead; }
    // Stops the statement on the server; the rows read so far stay with the query.
    void cancel();
    bool isCancelRequested() const { return m_cancelRequested; }
    // The server's error that ended the load; none after a cancel or the memory limit.
    const std::optional<DbError> &error() const { return m_error; }

signals:
    // After the query took a batch of rows.
    void rowsArrived();
    // The load is over: the query took the last rows and ran its afterLoad (unless it
    // dropped this load meanwhile; error() still tells how it ended).
    void finished();

private:
    friend class Query;
    struct Buffer;

    // The job's reading: the rows into the buffer, handed over in batches through `post`.
    static void readStream(st_mysql_res *res, Buffer &b, quint64 limit, const std::function<void()> &post);

    void deliver();
    void onJobFinished();
    // Forgets the query: a running statement is stopped and waited for.
    void detach();
    // Once the job is over: the store holding the cells of the rows read.
    void moveStoreTo(RowStore &target);
    // True while a call out to the query (and its views) is under way.
    bool inCallOut() const { return m_callOuts > 0; }

    Query *m_query;
    std::shared_ptr<Buffer> m_buffer;
    std::unique_ptr<Executor> m_executor;
    quint64 m_memoryLimit;
    quint64 m_rowsRead = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_resultTaken = false;
    bool m_cancelRequested = false;
    bool m_nearLimitTold = false;
    int m_callOuts = 0;
    std::optional<DbError> m_error;
};

} // namespace db
