#include "QueryLoad.h"

#include "Connection.h"
#include "Executor.h"
#include "Query.h"
#include "QueryRows.h"

#include <mysqld_error.h>

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>
#include <new>

namespace db {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The first rows go out soon, so that a window shows them at once; later batches are
// spaced so that the window spends little of its time taking them.
constexpr auto firstBatchAfter = 15ms;
constexpr auto batchInterval = 40ms;
// A batch costs the window work that grows with the rows it already holds (its views lay
// out every row), so past a million rows batches come more rarely, in proportion.
constexpr size_t rowsPerInterval = 1000000;
constexpr auto longestBatchInterval = 250ms;

Clock::duration intervalAfter(size_t rows)
{
    const Clock::duration grown = batchInterval * qint64(std::max<size_t>(1, rows / rowsPerInterval));
    return std::min<Clock::duration>(grown, longestBatchInterval);
}

} // namespace

// What the job and the query's thread share. The job writes `store` alone until it ends;
// the rest is guarded by the mutex.
struct QueryLoad::Buffer {
    std::mutex mutex;
    std::vector<std::unique_ptr<Field>> fields;
    bool fieldsReady = false;
    std::vector<RowStore::Record> pending;
    bool posted = false;         // a delivery is on its way to the query's thread
    bool nearLimit = false;
    quint64 bytesUsed = 0;
    bool limitReached = false;
    QString limitNotice;
    ExecResult result;

    RowStore store;
    std::atomic<bool> stop{false};
};

void QueryLoad::readStream(MYSQL_RES *res, Buffer &b, quint64 limit, const std::function<void()> &post)
{
    const unsigned n = mysql_num_fields(res);
    const MYSQL_FIELD *defs = mysql_fetch_fields(res);
    std::vector<std::unique_ptr<Field>> fields;
    fields.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        fields.push_back(std::make_unique<Field>(nullptr, int(i), defs[i]));
    b.store.reset(int(n));
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        b.fields = std::move(fields);
        b.fieldsReady = true;
    }

    std::vector<RowStore::Record> batch;
    size_t rows = 0;
    auto deadline = Clock::now() + firstBatchAfter;
    auto flush = [&] {
        bool needPost;
        {
            std::lock_guard<std::mutex> lock(b.mutex);
            if (b.pending.empty())
                b.pending.swap(batch);
            else
                b.pending.insert(b.pending.end(), batch.begin(), batch.end());
            needPost = !b.posted;
            b.posted = true;
        }
        batch.clear();
        if (needPost)
            post();
    };
    auto stopAtLimit = [&] {
        std::lock_guard<std::mutex> lock(b.mutex);
        b.limitReached = true;
        b.limitNotice = Query::readLimitText(rows, limit);
    };
    // The record list of the query costs a few bytes a row besides the store.
    const quint64 nearFrom = limit / 5 * 4;
    queryrows::forEachRow(res, [&](const char *const *cells, const unsigned long *lengths) {
        if (b.stop.load(std::memory_order_relaxed))
            return false;
        if ((rows & 4095) == 0 && rows) {
            const quint64 used = b.store.bytesReserved() + rows * RecordList::BytesPerRecord;
            if ((limit && used >= limit) || rows >= size_t(std::numeric_limits<int>::max() - 1)) {
                stopAtLimit();
                return false;
            }
            if (limit && used >= nearFrom) {
                std::lock_guard<std::mutex> lock(b.mutex);
                b.nearLimit = true;
                b.bytesUsed = used;
            }
        }
        try {
            batch.push_back(b.store.append(cells, lengths));
        } catch (const std::bad_alloc &) {
            stopAtLimit();
            return false;
        }
        ++rows;
        if ((rows & 63) == 0 && Clock::now() >= deadline) {
            flush();
            deadline = Clock::now() + intervalAfter(rows);
        }
        return true;
    });
    flush();
}

namespace {

bool isInterruption(const DbError &e)
{
    return e.errorNumber() == ER_QUERY_INTERRUPTED;
}

} // namespace

QueryLoad::QueryLoad(Query &query, Connection &connection, const QByteArray &sql, quint64 memoryLimit)
    : m_query(&query), m_buffer(std::make_shared<Buffer>()), m_memoryLimit(memoryLimit)
{
    // The job holds the buffer, not this object; it posts to this object, which waits for
    // the job before it goes away.
    std::shared_ptr<Buffer> buffer = m_buffer;
    QueryLoad *self = this;
    auto post = [self] { QMetaObject::invokeMethod(self, [self] { self->deliver(); }, Qt::QueuedConnection); };
    m_executor = std::make_unique<Executor>(connection, [buffer, sql, memoryLimit, post](Connection &c) {
        ExecResult result;
        c.executeWithResult(sql, [&](MYSQL_RES *res) { readStream(res, *buffer, memoryLimit, post); }, result);
        std::lock_guard<std::mutex> lock(buffer->mutex);
        buffer->result = result;
    });
    connect(m_executor.get(), &Executor::finished, this, &QueryLoad::onJobFinished);
}

QueryLoad::~QueryLoad()
{
    detach();
}

void QueryLoad::detach()
{
    m_query = nullptr;
    if (!m_executor || m_resultTaken)
        return;
    if (!m_executor->isFinished()) {
        m_buffer->stop = true;
        m_executor->cancel();
    }
    m_executor->waitForFinished();
    m_resultTaken = true;
    try {
        m_executor->takeResult();
    } catch (const DbError &e) {
        // Nobody is left to tell: the rows this load read are being dropped.
        m_error = e;
    }
}

void QueryLoad::moveStoreTo(RowStore &target)
{
    target = std::move(m_buffer->store);
}

void QueryLoad::cancel()
{
    if (m_finished || m_cancelRequested)
        return;
    m_cancelRequested = true;
    m_buffer->stop = true;
    m_executor->cancel();
}

void QueryLoad::deliver()
{
    if (!m_query)
        return;
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<RowStore::Record> rows;
    bool start = false;
    bool tellNear = false;
    bool limitReached;
    quint64 bytesUsed;
    {
        std::lock_guard<std::mutex> lock(m_buffer->mutex);
        if (m_buffer->fieldsReady && !m_started) {
            fields = std::move(m_buffer->fields);
            start = true;
        }
        rows.swap(m_buffer->pending);
        m_buffer->posted = false;
        tellNear = m_buffer->nearLimit && !m_nearLimitTold;
        limitReached = m_buffer->limitReached;
        bytesUsed = m_buffer->bytesUsed;
    }
    // Past the limit the rest of the result is not wanted: the server stops sending it
    // rather than the client library reading it to the end.
    if (limitReached && !m_executor->isCancelRequested())
        m_executor->cancel();
    if (!start && rows.empty() && !tellNear)
        return;

    QPointer<QueryLoad> self(this);
    ++m_callOuts;
    if (start) {
        m_started = true;
        m_query->beginLoad(std::move(fields));
    }
    if (self && m_query && !rows.empty()) {
        m_rowsRead += rows.size();
        m_query->appendLoaded(rows);
    }
    if (self && m_query && tellNear) {
        m_nearLimitTold = true;
        m_query->m_readNotice =
            QStringLiteral("La lectura va por %1 filas y %2 MiB, cerca del límite de %3 MiB: al alcanzarlo se "
                           "detendrá y se mostrarán las filas leídas.")
                .arg(m_rowsRead)
                .arg(bytesUsed >> 20)
                .arg(m_memoryLimit >> 20);
    }
    if (!self)
        return;
    --m_callOuts;
    if (m_query)
        emit rowsArrived();
}

void QueryLoad::onJobFinished()
{
    if (m_resultTaken || !m_query)
        return;
    QPointer<QueryLoad> self(this);
    deliver();
    if (!self || !m_query)
        return;
    m_finished = true;
    m_resultTaken = true;
    // Taking the result may close the query (a session lost midway closes the queries on
    // the connection), which drops this load: it then goes only once this call is over.
    ++m_callOuts;
    std::optional<DbError> error;
    try {
        m_executor->takeResult();
    } catch (const DbError &e) {
        error = e;
    }
    ExecResult result;
    QString notice;
    {
        std::lock_guard<std::mutex> lock(m_buffer->mutex);
        result = m_buffer->result;
        if (m_buffer->limitReached)
            notice = m_buffer->limitNotice;
        // The interruption the load asked for is how it ends, not a failure; before the
        // result's columns came there is nothing to keep and it is the outcome.
        if (error && isInterruption(*error) && m_started && (m_buffer->limitReached || m_cancelRequested))
            error.reset();
    }
    if (notice.isEmpty() && m_cancelRequested && m_started)
        notice = QStringLiteral("Lectura cancelada: se muestran las %1 filas leídas.").arg(m_rowsRead);
    m_error = error;

    // A statement that returned no rows opens the query without columns, as open() does.
    if (m_query && !m_started && !error) {
        m_started = true;
        m_query->beginLoad({});
    }
    if (self && m_query)
        m_query->endLoad(std::move(m_buffer->store), result, notice);
    if (!self)
        return;
    --m_callOuts;
    // Also when the query dropped the load meanwhile: its error still has to be shown.
    emit finished();
}

} // namespace db
