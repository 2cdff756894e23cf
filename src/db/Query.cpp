/*
 * Implements Query: it binds named parameters as SQL literals, runs the statement, reads the
 * result into a RowStore under a memory cap, and keeps a current position over the visible rows.
 * open() closes the old result, sends boundSql(), and fills fields and rows in readResult() while
 * the connection holds the result. finishOpen() then applies the filter and sort again, rebuilds
 * the view, positions on the first row and notifies. Visible positions map to row indexes through
 * m_view when a view is active; those indexes serve as bookmarks. Views are told of changes
 * through the DataSources, and while controls are disabled the notifications collapse into one
 * dataSetChanged.
 */
#include "Query.h"

#include "DataSource.h"
#include "FilterExpression.h"
#include "QueryLoad.h"
#include "QueryRows.h"

#include <mysql.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>
#include <new>

#include <unistd.h>

namespace db {

Query::Query(Connection *connection)
{
    setConnection(connection);
}

Query::~Query()
{
    // The load is stopped before anything else is torn down, since its steps (beginLoad,
    // appendLoaded, endLoad) write into this query.
    stopLoad();
    // Each source loses its pointer to this query, so none reaches it after destruction.
    const std::vector<DataSource *> sources = m_sources;
    for (DataSource *s : sources)
        s->m_query = nullptr;
    if (m_connection)
        m_connection->detach(this);
}

void Query::setConnection(Connection *connection)
{
    // The same connection again keeps the open result.
    if (m_connection == connection)
        return;
    // Changing connection closes the result first; detaching and attaching keeps each connection's
    // list of its queries in step.
    close();
    if (m_connection)
        m_connection->detach(this);
    m_connection = connection;
    if (m_connection)
        m_connection->attach(this);
}

// ---------------------------------------------------------------- SQL and parameters

void Query::setSql(const QString &sql)
{
    // Values of parameters that keep their name survive a change of text.
    const QStringList oldNames = m_params.names();
    const std::vector<QVariant> oldValues = m_paramValues;
    m_sql = sql;
    m_params.parse(sql);
    m_paramValues.assign(size_t(m_params.names().size()), QVariant());
    // Values move by name, not by place. Example: old names (a, b) with values (1, 2), new names
    // (b, c): b at index 0 gets 2 and c stays an invalid QVariant, which binds as NULL.
    for (int i = 0; i < oldNames.size(); ++i) {
        const int j = m_params.indexOf(oldNames[i]);
        if (j >= 0)
            m_paramValues[size_t(j)] = oldValues[size_t(i)];
    }
}

QStringList Query::paramNames() const
{
    return m_params.names();
}

bool Query::hasParam(const QString &name) const
{
    return m_params.indexOf(name) >= 0;
}

void Query::setParam(const QString &name, const QVariant &value)
{
    const int i = m_params.indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Parámetro no encontrado: %1").arg(name));
    m_paramValues[size_t(i)] = value;
}

QVariant Query::param(const QString &name) const
{
    const int i = m_params.indexOf(name);
    // Unlike setParam, an unknown name is not an error here; it gives an invalid QVariant.
    return i < 0 ? QVariant() : m_paramValues[size_t(i)];
}

QByteArray Query::literal(const QVariant &value) const
{
    // Invalid and null variants are sent as the bare keyword NULL, not as a quoted string.
    if (!value.isValid() || value.isNull())
        return QByteArrayLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return QByteArray::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return QByteArray::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // NaN and infinities have no SQL literal, so they are sent as NULL.
        if (!std::isfinite(d))
            return QByteArrayLiteral("NULL");
        // The shortest text that reads back to the same double, e.g. 0.1 gives "0.1", not
        // "0.10000000000000001".
        return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        // Only boundSql() calls this, after checking the connection. Dates and times go as quoted
        // strings; times and date-times drop any fraction of a second.
        return m_connection->quoteString(value.toDate().toString(Qt::ISODate).toLatin1());
    case QMetaType::QTime:
        return m_connection->quoteString(value.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1());
    case QMetaType::QDateTime:
        return m_connection->quoteString(
            value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1());
    case QMetaType::QByteArray:
        return m_connection->quoteString(value.toByteArray());
    default:
        // Any other type goes as its text in UTF-8, quoted by the connection.
        return m_connection->quoteString(value.toString().toUtf8());
    }
}

QByteArray Query::boundSql() const
{
    if (!m_connection)
        throw DbError(QStringLiteral("La consulta no tiene conexión"));
    // The callback gets a parameter's index; setSql sized m_paramValues to the parsed names, so
    // each index is in range.
    return m_params.substitute(m_sql, [this](int i) { return literal(m_paramValues[size_t(i)]); });
}

// ---------------------------------------------------------------- open, close, execute

void Query::open()
{
    // Closing first means a failing statement leaves the query Inactive rather than showing the
    // old rows.
    close();
    if (!m_connection)
        throw DbError(QStringLiteral("La consulta no tiene conexión"));
    const QByteArray sql = boundSql();
    ExecResult result;
    // readResult runs inside this call, while the connection still holds the result; the counts
    // are copied only after it returns.
    m_connection->executeWithResult(sql, [this](MYSQL_RES *res) { readResult(res); }, result);
    m_rowsAffected = result.rowsAffected;
    m_lastInsertId = result.lastInsertId;
    m_moreResults = result.moreResults;
    finishOpen();
}

void Query::finishOpen()
{
    m_state = DataSetState::Browse;

    // Filter and sort outlive a reopen; they are resolved against the new columns.
    m_filterExpr.reset();
    m_filterError.reset();
    if (!m_filterText.trimmed().isEmpty()) {
        try {
            setFilter(m_filterText);
        } catch (const DbError &e) {
            // The text does not fit the new columns: it stays, without effect, and the views
            // tell the user so.
            m_filterError = e;
        }
    }
    // clearResult emptied m_sortFields; setting the same text resolves the sort against the new
    // columns.
    setIndexFieldNames(m_indexFieldNames);
    rebuildView();
    // The first row becomes current, or none (-1) when nothing is visible.
    m_position = visibleCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = visibleCount() == 0;
    notifyDataSetChanged();
    notifyStateChanged();
    if (afterOpen)
        afterOpen(*this);
}

quint64 Query::memoryLimit() const
{
    // An explicit limit wins; zero means the default.
    if (m_memoryLimit)
        return m_memoryLimit;
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    // Three quarters of the machine's memory: what is left keeps the system usable.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Example: 16 GiB of memory gives a limit of 12 GiB. When the size is unknown, 0 is returned,
    // which readResult treats as no limit.
    if (pages > 0 && pageSize > 0)
        return quint64(pages) * quint64(pageSize) / 4 * 3;
#endif
    return 0;
}

QString Query::readLimitText(size_t rows, quint64 limit)
{
    return QStringLiteral("El resultado no cabe en la memoria: se leyeron %1 filas y se alcanzó el límite de "
                          "%2 MiB. Se muestran solo esas filas.")
        .arg(rows)
        .arg(limit >> 20);
}

void Query::readResult(MYSQL_RES *res)
{
    const unsigned n = mysql_num_fields(res);
    const MYSQL_FIELD *defs = mysql_fetch_fields(res);
    m_fields.clear();
    m_fields.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        m_fields.push_back(std::make_unique<Field>(this, int(i), defs[i]));
    // Fields and store are set to the new column count before any row is appended.
    m_store.reset(int(n));
    m_rows.clear();
    m_readNotice.clear();

    // Reading stops before the rows outgrow the memory the program may take (or the row
    // numbers a view can address), and keeps what it read: part of a result beats none.
    // The rest of the result is discarded by the client library.
    const quint64 limit = memoryLimit();
    queryrows::forEachRow(res, [&](const char *const *cells, const unsigned long *lengths) {
        // Checked every 4096 rows (4096, 8192, ...), not on each row. The row cap leaves one below
        // int's maximum because rowCount() adds one row while inserting.
        if ((m_rows.size() & 4095) == 0 && !m_rows.empty()) {
            const quint64 used = m_store.bytesReserved() + m_rows.bytesReserved();
            if ((limit && used >= limit) || m_rows.size() >= size_t(std::numeric_limits<int>::max() - 1)) {
                m_readNotice = readLimitText(m_rows.size(), limit);
                // Returning false stops forEachRow; the rows read so far stay.
                return false;
            }
        }
        try {
            // An allocation failure in the store or the row list also ends reading, keeping the
            // rows already read.
            m_rows.push_back(m_store.append(cells, lengths));
        } catch (const std::bad_alloc &) {
            m_readNotice = readLimitText(m_rows.size(), limit);
            return false;
        }
        return true;
    });
    // Drops the spare capacity left from the list's growth.
    m_rows.shrink_to_fit();
}

void Query::close()
{
    stopLoad();
    clearResult();
}

void Query::clearResult()
{
    // Already closed: nothing changes and no view is told.
    if (m_state == DataSetState::Inactive)
        return;
    m_state = DataSetState::Inactive;
    m_fields.clear();
    m_store.reset(0);
    m_rows.clear();
    // clear() keeps the capacity; shrink_to_fit gives the memory of a large result back.
    m_rows.shrink_to_fit();
    m_view.clear();
    m_view.shrink_to_fit();
    m_viewActive = false;
    m_baseOrder.clear();
    m_deletedCount = 0;
    m_filterExpr.reset();
    m_sortFields.clear();
    m_edit.values.clear();
    m_assigned.clear();
    m_primaryKey.reset();
    m_position = -1;
    m_bof = m_eof = true;
    m_modified = false;
    notifyDataSetChanged();
    notifyStateChanged();
}

void Query::execute()
{
    // A row-less statement keeps no result: the query stays closed after it.
    close();
    if (!m_connection)
        throw DbError(QStringLiteral("La consulta no tiene conexión"));
    const ExecResult r = m_connection->execute(boundSql());
    m_rowsAffected = r.rowsAffected;
    m_lastInsertId = r.lastInsertId;
}

void Query::refresh()
{
    if (!isActive())
        return;
    const int position = m_position;
    // Disabling controls folds open()'s notifications into one dataSetChanged at enableControls;
    // on failure the count is restored before rethrowing.
    disableControls();
    try {
        open();
    } catch (...) {
        enableControls();
        throw;
    }
    if (position >= 0 && visibleCount() > 0)
        moveTo(std::min(position, visibleCount() - 1));
    enableControls();
    if (afterRefresh)
        afterRefresh(*this);
}

// ---------------------------------------------------------------- navigation

int Query::visibleCount() const
{
    return m_viewActive ? int(m_view.size()) : int(m_rows.size());
}

qint64 Query::rowIndexAt(int position) const
{
    if (position < 0 || position >= visibleCount())
        return -1;
    // The row index into m_rows, which is also the record's bookmark.
    return m_viewActive ? qint64(m_view[size_t(position)]) : qint64(position);
}

int Query::recordCount() const
{
    return isActive() ? visibleCount() : 0;
}

int Query::recNo() const
{
    if (m_state == DataSetState::Insert)
        return -1;
    // 1-based; 0 with no current record and -1 while inserting.
    return m_position < 0 ? 0 : m_position + 1;
}

void Query::setRecNo(int recNo)
{
    // Numbers out of range are ignored.
    if (recNo >= 1 && recNo <= visibleCount())
        moveTo(recNo - 1);
}

void Query::moveTo(int position)
{
    // Leaving an edited record posts it first; if the post raises, the position does not change.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    // Scroll hooks are skipped while controls are disabled; views are still notified, or marked
    // for a later reset.
    if (beforeScroll && m_disableCount == 0)
        beforeScroll(*this);
    m_position = position;
    notifyScrolled();
    if (afterScroll && m_disableCount == 0)
        afterScroll(*this);
}

void Query::first()
{
    if (!isActive())
        return;
    if (visibleCount() > 0)
        moveTo(0);
    // moveTo leaves the flags alone, so each navigation method sets them after moving.
    m_bof = true;
    m_eof = visibleCount() == 0;
}

void Query::last()
{
    if (!isActive())
        return;
    if (visibleCount() > 0)
        moveTo(visibleCount() - 1);
    m_eof = true;
    m_bof = visibleCount() == 0;
}

void Query::next()
{
    if (!isActive())
        return;
    if (m_position + 1 < visibleCount()) {
        moveTo(m_position + 1);
        m_bof = false;
        m_eof = false;
    } else {
        // At the end next() does not move, but a pending edit is still posted before eof is set.
        if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
            post();
        m_eof = true;
    }
}

void Query::prior()
{
    if (!isActive())
        return;
    if (m_position > 0) {
        moveTo(m_position - 1);
        m_bof = false;
        m_eof = false;
    } else {
        if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
            post();
        m_bof = true;
    }
}

Bookmark Query::bookmark() const
{
    if (m_state == DataSetState::Insert)
        return NoBookmark;
    // Indexes into m_rows do not shift: a deleted record becomes null in place, so bookmarks taken
    // earlier still point at their records.
    return rowIndexAt(m_position);
}

bool Query::bookmarkValid(Bookmark bookmark) const
{
    // Out of range or deleted records are not valid bookmarks.
    return bookmark >= 0 && bookmark < qint64(m_rows.size()) && m_rows[size_t(bookmark)] != nullptr;
}

int Query::rowOfBookmark(Bookmark bookmark) const
{
    if (!bookmarkValid(bookmark))
        return -1;
    if (!m_viewActive)
        return int(bookmark);
    // A linear search over the view, since the view holds no reverse index.
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (qint64(m_view[i]) == bookmark)
            return int(i);
    }
    return -1;
}

void Query::gotoBookmark(Bookmark bookmark)
{
    const int row = rowOfBookmark(bookmark);
    if (row < 0)
        throw DbError(QStringLiteral("Registro no encontrado"));
    moveTo(row);
    m_bof = m_eof = false;
}

bool Query::locate(const std::function<bool(const Query &)> &match)
{
    const int n = visibleCount();
    for (int i = 0; i < n; ++i) {
        // m_scanRow makes currentCell read the scanned record without moving or notifying; it is
        // cleared before moveTo.
        m_scanRow = rowIndexAt(i);
        const bool ok = match(*this);
        m_scanRow = -1;
        if (ok) {
            moveTo(i);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- fields and cells

Field *Query::findField(const QString &name)
{
    for (auto &f : m_fields) {
        // Names match case-insensitively; the first match wins.
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

const Field *Query::findField(const QString &name) const
{
    // The non-const overload changes nothing, so the cast only reuses its search.
    return const_cast<Query *>(this)->findField(name);
}

Field &Query::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    throw DbError(QStringLiteral("Campo no encontrado: %1").arg(name));
}

const Field &Query::fieldByName(const QString &name) const
{
    return const_cast<Query *>(this)->fieldByName(name);
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names << f->fieldName();
    return names;
}

const Cell Query::currentCell(int column) const
{
    // The scanned record takes precedence over the edit buffer and the current position.
    if (m_scanRow >= 0)
        return m_store.cell(m_rows[size_t(m_scanRow)], column);
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return editCell(column);
    const qint64 row = rowIndexAt(m_position);
    if (row < 0)
        return {};
    return m_store.cell(m_rows[size_t(row)], column);
}

Cell Query::editCell(int column) const
{
    const auto &v = m_edit.values[size_t(column)];
    Cell c;
    // An engaged value points at the buffer's own bytes; an empty one stands for NULL and leaves
    // the Cell default-constructed.
    if (v) {
        c.data = v->constData();
        c.size = quint32(v->size());
        c.isNull = false;
    }
    return c;
}

int Query::rowCount() const
{
    // One extra row for the record being inserted.
    return visibleCount() + (m_state == DataSetState::Insert ? 1 : 0);
}

int Query::currentRow() const
{
    return m_position;
}

Cell Query::cellAt(int row, int column) const
{
    if (m_state == DataSetState::Insert) {
        // While inserting, the new record sits at m_position and the rows after it shift down.
        // Example: m_position 3: row 3 is the edit buffer, row 5 reads visible row 4.
        if (row == m_position)
            return editCell(column);
        if (row > m_position)
            --row;
    } else if (m_state == DataSetState::Edit && row == m_position) {
        return editCell(column);
    }
    const qint64 index = rowIndexAt(row);
    if (index < 0 || column < 0 || column >= fieldCount())
        return {};
    return m_store.cell(m_rows[size_t(index)], column);
}

Bookmark Query::bookmarkAt(int row) const
{
    return rowIndexAt(row);
}

// ---------------------------------------------------------------- notifications

void Query::disableControls()
{
    ++m_disableCount;
}

void Query::enableControls()
{
    if (m_disableCount == 0)
        return;
    // Calls nest; only the last enable flushes, and any deferred notice becomes one
    // dataSetChanged.
    if (--m_disableCount == 0 && m_pendingReset) {
        m_pendingReset = false;
        for (DataSource *s : m_sources)
            emit s->dataSetChanged();
    }
}

void Query::addDataSource(DataSource *source)
{
    // A source already registered is not added twice.
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void Query::removeDataSource(DataSource *source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void Query::notifyDataSetChanged()
{
    if (m_disableCount > 0) {
        // Deferred: enableControls sends one dataSetChanged instead.
        m_pendingReset = true;
        return;
    }
    for (DataSource *s : m_sources)
        emit s->dataSetChanged();
}

void Query::notifyRecordChanged()
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    for (DataSource *s : m_sources)
        emit s->recordChanged(m_position);
}

void Query::notifyStateChanged()
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    for (DataSource *s : m_sources)
        emit s->stateChanged();
}

void Query::notifyScrolled()
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    for (DataSource *s : m_sources)
        emit s->currentChanged();
}

} // namespace db
