#pragma once

#include "Connection.h"
#include "EditRunner.h"
#include "Field.h"
#include "RecordSorter.h"
#include "RowStore.h"
#include "SqlParams.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class DataSource;
class FilterExpression;
class RecordWriter;
class QueryLoad;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// A bookmark names one record of an open query; it stays valid until the query closes.
using Bookmark = qint64;
constexpr Bookmark NoBookmark = -1;

// A query on a connection: SQL with named parameters, the rows of its result held in a
// RowStore, a current record, client-side filter and sort, and editing posted back to the
// row's base table.
class Query {
public:
    explicit Query(Connection *connection = nullptr);
    virtual ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setConnection(Connection *connection);
    Connection *connection() const { return m_connection; }

    // ---- SQL and parameters
    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    QStringList paramNames() const;
    bool hasParam(const QString &name) const;
    // Raises when the text has no parameter of that name. Values are bound as literals,
    // never spliced into the text as SQL.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    // The statement as sent to the server, parameters replaced by their literals.
    QByteArray boundSql() const;

    // ---- open, close, execute
    void open();
    void close();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    // Runs a statement that returns no rows (any rows it does return are discarded).
    void execute();
    quint64 rowsAffected() const { return m_rowsAffected; }
    quint64 lastInsertId() const { return m_lastInsertId; }
    // Reopens with the same text and parameters and goes back to the current record.
    void refresh();
    // Reading stops, keeping the rows read, before a result outgrows this many bytes (by
    // default three quarters of the machine's memory); readNotice() then says so with the
    // figures, for the window to show. Empty when the last open read the whole result.
    void setMemoryLimit(quint64 bytes) { m_memoryLimit = bytes; }
    quint64 memoryLimit() const;
    const QString &readNotice() const { return m_readNotice; }

    // Opening in two steps, for running the server's work on another thread: fetch() runs
    // the statement and reads its rows into a detached query, changing nothing that views,
    // hooks or this query's readers see; publish() then, on the query's own thread, shows
    // those rows exactly as open() would (views told, afterOpen run).
    std::unique_ptr<Query> fetch() const;
    void publish(std::unique_ptr<Query> fetched);

    // ---- opening as a stream
    // Starts the statement on a thread of its own (an Executor job) and returns at once;
    // the rows then arrive in batches on this query's thread while its event loop runs. The
    // first batch replaces the old rows exactly as open() would (views reset, afterOpen
    // run); later ones are appended and views are told through DataSource::rowsAppended, so
    // a grid shows the first rows while the rest is read. afterLoad runs when the load is
    // over, however it ended. The query keeps its old rows until the result's first batch
    // arrives (and for good when the statement fails before that).
    //
    // While the rows arrive:
    // - navigation, cells and recordCount() cover the rows arrived so far;
    // - a filter applies to the rows arrived and to each batch as it comes;
    // - a sort orders the rows arrived; the later ones join it when the load ends (sorting
    //   the whole view again for every batch would cost more than the reading);
    // - editing (edit, insert, append, remove) is refused: the connection is busy with the
    //   result until its last row;
    // - other statements on the connection wait for the load (through an Executor) or are
    //   refused (straight from this thread), as for any running job;
    // - open, refresh and close stop the load first (the rows read are dropped with it).
    //
    // How it ended:
    // - cancelLoad() stops the statement on the server (KILL QUERY); the rows read so far
    //   stay and readNotice() says so; the session stays as it was;
    // - at the memory limit the reading stops as in open(), keeps the rows and says so in
    //   readNotice(); readNotice() warns with the figures already when four fifths of the
    //   limit are in use;
    // - a server error midway keeps the rows read and is held in loadError() (and given to
    //   onLoadError) for the caller to show once; it is never shown here;
    // - result sets after the first are read to their end and discarded, so the connection
    //   is ready for the next statement; moreResults() counts them.
    void openStream();
    bool isLoading() const;
    void cancelLoad();
    // The running or last load, for its signals; null before the first openStream and
    // after open or close.
    QueryLoad *load() const { return m_load.get(); }
    const std::optional<DbError> &loadError() const;
    int moreResults() const { return m_moreResults; }
    std::function<void(Query &)> afterLoad;
    std::function<void(Query &, const DbError &)> onLoadError;

    // ---- navigation (record numbers are 1-based positions among the visible records)
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const;
    void setRecNo(int recNo);
    int recordCount() const;
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    void gotoBookmark(Bookmark bookmark);
    // Moves to the first visible record for which `match` is true; the scan does not notify.
    bool locate(const std::function<bool(const Query &)> &match);

    // ---- fields
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) { return *m_fields.at(size_t(index)); }
    const Field &field(int index) const { return *m_fields.at(size_t(index)); }
    Field &fieldByName(const QString &name);             // raises when missing
    const Field &fieldByName(const QString &name) const;
    Field *findField(const QString &name);               // nullptr when missing
    const Field *findField(const QString &name) const;
    QStringList fieldNames() const;

    // Rows as views show them: the visible records, plus the new record while inserting.
    // Cells of any of them without moving the current one; the record being edited shows
    // its edited values.
    int rowCount() const;
    int currentRow() const;                   // 0-based, -1 when there is none
    Cell cellAt(int row, int column) const;
    Bookmark bookmarkAt(int row) const;
    int rowOfBookmark(Bookmark bookmark) const;  // -1 when not visible

    // ---- controls and notifications
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    void addDataSource(DataSource *source);
    void removeDataSource(DataSource *source);

    std::function<void(Query &)> afterOpen;
    std::function<void(Query &)> afterPost;
    std::function<void(Query &)> afterDelete;
    std::function<void(Query &)> afterRefresh;
    std::function<void(Query &)> beforeScroll;
    std::function<void(Query &)> afterScroll;
    // Told of a failure before it is raised to the caller.
    std::function<void(Query &, const DbError &)> onPostError;
    std::function<void(Query &, const DbError &)> onEditError;
    std::function<void(Query &, const DbError &)> onDeleteError;
    std::function<void(Query &, const DbError &)> onUpdateError;

    // ---- client-side filter
    // Raises on a malformed expression and keeps the previous one in force.
    void setFilter(const QString &expression);
    const QString &filter() const { return m_filterText; }
    // A reopen applies the filter again to the new columns. When the text no longer fits
    // them (a column it names is gone), the text stays in filter() without effect, every row
    // shows, and this holds why, for the views to say so, until a filter is set again or
    // the next open fits.
    const std::optional<DbError> &filterError() const { return m_filterError; }
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }
    void setFilterCaseInsensitive(bool on);
    bool filterCaseInsensitive() const { return m_caseInsensitive; }
    // Asked per record while filtered; the query is positioned on the record asked about.
    void setOnFilterRecord(std::function<bool(const Query &)> accept);

    // ---- client-side sort: "a ASC;b DESC" (stable); empty removes the sort
    void setIndexFieldNames(const QString &names);
    const QString &indexFieldNames() const { return m_indexFieldNames; }

    // ---- editing
    void edit();
    void insert();   // a new record before the current one
    void append();   // a new record at the end
    void post();
    void cancel();
    void remove();   // deletes the current record on the server
    bool modified() const { return m_modified; }
    bool canModify() const;

protected:
    friend class Field;
    const Cell currentCell(int column) const;
    Cell editCell(int column) const;
    void setEditValue(int column, const QVariant &value);
    void notifyDataSetChanged();
    void notifyRecordChanged();
    void notifyStateChanged();
    void notifyScrolled();

private:
    friend class QueryLoad;
    struct EditBuffer {
        std::vector<std::optional<QByteArray>> values;
    };

    void readResult(struct st_mysql_res *result);
    // The stream's steps, called by its QueryLoad on this query's thread.
    void beginLoad(std::vector<std::unique_ptr<Field>> fields);
    void appendLoaded(const std::vector<RowStore::Record> &records);
    void endLoad(RowStore &&store, const ExecResult &result, const QString &notice);
    // Stops and forgets a running or finished load.
    void stopLoad();
    // close() without stopping a load.
    void clearResult();
    void notifyRowsAppended(int first, int count);
    void notifyLoadChanged();
    static QString readLimitText(size_t rows, quint64 limit);
    void finishOpen();
    void rebuildView();
    void sortView();
    int visibleCount() const;
    qint64 rowIndexAt(int position) const;
    void moveTo(int position);
    void checkBrowse(const char *operation) const;
    QByteArray literal(const QVariant &value) const;
    using Values = std::vector<std::optional<QByteArray>>;
    QString qualifiedTable() const;
    // Copies of what a post or delete sends to the server, taken on this query's thread.
    RecordWriter recordWriter() const;
    // Runs the writer's job through the edit runner (see EditRunner.h).
    void writeToServer(RecordWriter &writer, const QString &prompt, const EditJob &job);
    RowStore::Record storeValues(const Values &values);
    Values valuesOf(qint64 rowIndex) const;
    void raiseEditError(const DbError &error, const std::function<void(Query &, const DbError &)> &hook);
    bool recordAccepted(qint64 rowIndex);

    Connection *m_connection = nullptr;
    QString m_sql;
    SqlParams m_params;
    std::vector<QVariant> m_paramValues;

    DataSetState m_state = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    RowStore m_store;
    RecordList m_rows;                      // null: a deleted record
    bool m_viewActive = false;              // m_view holds the visible rows
    RowOrder m_view;
    std::vector<quint32> m_baseOrder;       // record order once a record was inserted inside
    size_t m_deletedCount = 0;
    int m_position = -1;                    // 0-based visible position of the current record
    bool m_eof = true;
    bool m_bof = true;
    quint64 m_rowsAffected = 0;
    quint64 m_lastInsertId = 0;
    quint64 m_memoryLimit = 0;              // 0: the default
    QString m_readNotice;
    std::unique_ptr<QueryLoad> m_load;
    int m_moreResults = 0;
    bool m_heldBack = false;                // arrived rows wait outside a sorted view

    QString m_filterText;
    std::optional<DbError> m_filterError;
    std::unique_ptr<FilterExpression> m_filterExpr;
    bool m_filtered = false;
    bool m_caseInsensitive = false;
    std::function<bool(const Query &)> m_onFilterRecord;
    QString m_indexFieldNames;
    std::vector<std::pair<int, bool>> m_sortFields;   // column, descending

    EditBuffer m_edit;
    std::vector<bool> m_assigned;            // columns given a value while editing
    std::optional<QStringList> m_primaryKey; // base table's key columns, read on first post
    qint64 m_editRow = -1;   // row index edited, -1 when inserting
    int m_insertPosition = -1;
    bool m_modified = false;
    bool m_writing = false;  // a post or delete is on the server
    int m_disableCount = 0;
    bool m_pendingReset = false;
    std::vector<DataSource *> m_sources;
    qint64 m_scanRow = -1;   // record the filter callback is asking about
};

} // namespace db
