// Editing a query's records and posting the changes to the row's base table.
#include "Query.h"

#include "EditRunner.h"
#include "RecordWriter.h"
#include "SqlNames.h"

#include <QDate>
#include <QDateTime>
#include <QTime>


namespace db {

namespace {

// Turns a value into the text bytes that are sent to the server, with nullopt standing for SQL
// NULL. For example, true gives "1", a QDate gives "yyyy-MM-dd" and a QDateTime gives "yyyy-MM-dd
// HH:mm:ss". Any type not listed is sent as its QString in UTF-8.
std::optional<QByteArray> bytesOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArray("1") : QByteArray("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest-representation precision uses the fewest digits that read back as the same
        // double, so 0.1 becomes "0.1" and not a long tail of digits.
        return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        return value.toString().toUtf8();
    }
}

} // namespace

// An open query can be edited when at least one field has both a base table and a base column. A
// result made only of computed columns gives false.
bool Query::canModify() const
{
    if (!isActive())
        return false;
    for (const auto &f : m_fields) {
        if (!f->baseTable().isEmpty() && !f->baseColumn().isEmpty())
            return true;
    }
    return false;
}

void Query::checkBrowse(const char *operation) const
{
    if (!isActive())
        throw DbError(QStringLiteral("No se puede %1: la consulta está cerrada").arg(QLatin1String(operation)));
    // The connection is busy with the result until its last row.
    if (isLoading())
        throw DbError(QStringLiteral("No se puede %1: aún se están leyendo las filas; espere a que termine la "
                                     "lectura o cancélela").arg(QLatin1String(operation)));
}

// The hook is called before the throw, and the error is rethrown whether or not a hook is set, so
// the caller never continues past this call.
void Query::raiseEditError(const DbError &error, const std::function<void(Query &, const DbError &)> &hook)
{
    if (hook)
        hook(*this, error);
    throw error;
}

// rowIndex indexes m_rows, which is the storage order, not a visible position. Stored NULL cells
// stay nullopt, and every other cell is copied into an owned byte array.
Query::Values Query::valuesOf(qint64 rowIndex) const
{
    Values values(m_fields.size());
    for (size_t c = 0; c < m_fields.size(); ++c) {
        const Cell cell = m_store.cell(m_rows[size_t(rowIndex)], int(c));
        if (!cell.isNull)
            values[c] = QByteArray(cell.data, int(cell.size));
    }
    return values;
}

RowStore::Record Query::storeValues(const Values &values)
{
    std::vector<const char *> data(values.size());
    std::vector<unsigned long> lengths(values.size());
    for (size_t c = 0; c < values.size(); ++c) {
        // A non-null empty value still gets a non-null pointer, so the store can tell an empty
        // string from NULL, which is passed as nullptr.
        data[c] = values[c] ? (values[c]->isEmpty() ? "" : values[c]->constData()) : nullptr;
        lengths[c] = values[c] ? (unsigned long)values[c]->size() : 0;
    }
    return m_store.append(data.data(), lengths.data());
}

void Query::edit()
{
    // While an edit or insert is already under way, a second call changes nothing and keeps the
    // typed values.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    try {
        checkBrowse("modificar");
        if (!canModify())
            throw DbError(QStringLiteral("No se puede modificar: la consulta no tiene una tabla base"));
    } catch (const DbError &e) {
        raiseEditError(e, onEditError);
    }
    // An empty result has no record to change, so editing turns into inserting a new one.
    if (visibleCount() == 0) {
        insert();
        return;
    }
    // The storage index is kept rather than the position, so post() writes back to the same record
    // even if the view changes.
    m_editRow = rowIndexAt(m_position);
    m_edit.values = valuesOf(m_editRow);
    // Only columns set through setEditValue are marked, and this mask is handed to the writer with
    // the values.
    m_assigned.assign(m_fields.size(), false);
    m_modified = false;
    m_state = DataSetState::Edit;
    notifyStateChanged();
}

void Query::insert()
{
    // Any pending edit or insert is posted first. If that post throws, the new insert does not
    // start.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    try {
        checkBrowse("insertar");
        if (!canModify())
            throw DbError(QStringLiteral("No se puede insertar: la consulta no tiene una tabla base"));
    } catch (const DbError &e) {
        raiseEditError(e, onEditError);
    }
    // -1 marks that there is no stored row yet, and every column starts as NULL.
    m_editRow = -1;
    m_edit.values.assign(m_fields.size(), std::nullopt);
    m_assigned.assign(m_fields.size(), false);
    m_modified = false;
    m_position = std::max(m_position, 0);
    m_state = DataSetState::Insert;
    notifyDataSetChanged();
    notifyStateChanged();
}

void Query::append()
{
    insert();
    // The new record goes after the last visible row. rowIndexAt then gives -1 there, so post()
    // adds it at the end.
    m_position = visibleCount();
    notifyDataSetChanged();
}

void Query::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    const bool inserting = m_state == DataSetState::Insert;
    m_state = DataSetState::Browse;
    m_edit.values.clear();
    m_assigned.clear();
    m_modified = false;
    if (inserting) {
        // Puts the position back on an existing row. For example, with 3 visible rows and an
        // append at position 3, the position becomes 2.
        m_position = std::min(m_position, visibleCount() - 1);
        notifyDataSetChanged();
    } else {
        notifyRecordChanged();
    }
    notifyStateChanged();
}

void Query::setEditValue(int column, const QVariant &value)
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DbError(QStringLiteral("La consulta no está en modo de edición"));
    const Field &f = *m_fields[size_t(column)];
    // A read-only field is refused before the buffer or the modified flag change.
    if (f.readOnly())
        throw DbError(QStringLiteral("El campo %1 no se puede modificar").arg(f.fieldName()));
    m_edit.values[size_t(column)] = bytesOf(value);
    m_assigned[size_t(column)] = true;
    m_modified = true;
    notifyRecordChanged();
}

// Every field that has a base table must name the same table and database, or this throws. The
// names are quoted with fNombreSQL, and the result is database.table when a database is known.
QString Query::qualifiedTable() const
{
    QString table;
    QString database;
    for (const auto &f : m_fields) {
        if (f->baseTable().isEmpty())
            continue;
        if (table.isEmpty()) {
            table = f->baseTable();
            database = f->baseDatabase();
        } else if (f->baseTable() != table || f->baseDatabase() != database) {
            throw DbError(QStringLiteral("La consulta combina varias tablas; no se puede modificar"));
        }
    }
    if (table.isEmpty())
        throw DbError(QStringLiteral("No se puede modificar: la consulta no tiene una tabla base"));
    return database.isEmpty() ? fNombreSQL(table) : fNombreSQL(database) + u'.' + fNombreSQL(table);
}

RecordWriter Query::recordWriter() const
{
    // There is one column per field in field order, including fields with no base column, so
    // column indexes match those of the value vectors.
    std::vector<RecordWriter::Column> columns;
    columns.reserve(m_fields.size());
    for (const auto &f : m_fields)
        columns.push_back({f->baseColumn(), f->dataType(), f->isAutoIncrement()});
    return RecordWriter(qualifiedTable().toUtf8(), std::move(columns), m_primaryKey);
}

void Query::writeToServer(RecordWriter &writer, const QString &prompt, const EditJob &job)
{
    if (!m_connection)
        throw DbError(QStringLiteral("La consulta no tiene conexión"));
    // The runner may keep an event loop going while the job runs (the wait form): views go on
    // reading the query as it was, and a post or delete started meanwhile is refused.
    if (m_writing)
        throw DbError(QStringLiteral("Espere a que termine de guardarse el registro"));
    const DataSetState state = m_state;
    // Clears m_writing on every way out of this method, a throw included, so a failed write does
    // not block later ones.
    struct Writing {
        bool &flag;
        explicit Writing(bool &f) : flag(f) { flag = true; }
        ~Writing() { flag = false; }
    } writing(m_writing);
    // The key read by the job is kept for the next post, also when the statement after it
    // failed, unless the query was closed meanwhile.
    const auto keepKey = [&] {
        // The key is stored only if the state is unchanged since the write began and the writer
        // actually holds a key.
        if (m_state == state && writer.primaryKey())
            m_primaryKey = writer.primaryKey();
    };
    try {
        runEdit(*m_connection, prompt, job);
    } catch (const DbError &) {
        keepKey();
        throw;
    }
    keepKey();
}

void Query::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    const DataSetState state = m_state;
    const bool inserting = state == DataSetState::Insert;
    // The job works on copies: what was typed stays in the edit buffer until the server took it.
    Values values = m_edit.values;
    try {
        RecordWriter writer = recordWriter();
        const std::vector<bool> assigned = m_assigned;
        // The stored row is read before the job runs; for an update it is passed to the writer as
        // the original values.
        const Values original = inserting ? Values() : valuesOf(m_editRow);
        writeToServer(writer, QStringLiteral("Guardando el registro..."), [&](Connection &c) {
            if (inserting)
                writer.insert(c, values, assigned);
            else
                writer.update(c, original, values, assigned);
        });
    } catch (const DbError &e) {
        // Both onUpdateError and then onPostError see the failure, and the edit buffer is left as
        // it was, so the user can retry.
        if (onUpdateError)
            onUpdateError(*this, e);
        raiseEditError(e, onPostError);
    }
    // Closed or cancelled while the server worked: the record is no longer this query's to show.
    if (m_state != state)
        return;

    // The record is stored from the copies that the server accepted, not from m_edit.
    const RowStore::Record record = storeValues(values);
    if (!inserting) {
        m_rows[size_t(m_editRow)] = record;
    } else {
        // A new record always goes at the end of m_rows. Its visible place is set only through
        // m_baseOrder and m_view.
        const quint32 index = quint32(m_rows.size());
        const int position = m_position;
        const qint64 before = rowIndexAt(position);   // -1: appended at the end
        m_rows.push_back(record);
        // The base order is built the first time a record is inserted before another one. For
        // example, with 5 rows and an insert before row 2, it becomes 0,1,5,2,3,4.
        if (before >= 0 && m_baseOrder.empty()) {
            m_baseOrder.resize(index);
            for (quint32 i = 0; i < index; ++i)
                m_baseOrder[i] = i;
        }
        if (!m_baseOrder.empty()) {
            auto it = before >= 0 ? std::find(m_baseOrder.begin(), m_baseOrder.end(), quint32(before))
                                  : m_baseOrder.end();
            m_baseOrder.insert(it, index);
        }
        if (m_viewActive) {
            // The index is capped at the view's size, so a position past the end appends.
            m_view.insert(m_view.begin() + std::min<size_t>(size_t(position), m_view.size()), index);
        } else if (!m_baseOrder.empty()) {
            // With no active view, one is built from the base order, skipping deleted rows, which
            // are null.
            m_view.clear();
            for (quint32 i : m_baseOrder) {
                if (m_rows[i])
                    m_view.push_back(i);
            }
            m_viewActive = true;
        }
        // Keeps the position on an existing row once the view has changed.
        m_position = std::min(position, visibleCount() - 1);
    }
    m_state = DataSetState::Browse;
    m_edit.values.clear();
    m_assigned.clear();
    m_modified = false;
    if (inserting)
        notifyDataSetChanged();
    else
        notifyRecordChanged();
    notifyStateChanged();
    if (afterPost)
        afterPost(*this);
}

void Query::remove()
{
    if (m_writing)
        raiseEditError(DbError(QStringLiteral("Espere a que termine de guardarse el registro")), onDeleteError);
    // An insert that was never posted has nothing on the server, so removing it only discards the
    // buffer.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        cancel();
    // The row is looked up after a pending edit has been cancelled, at the current position. -1
    // means there is no row, which is reported as an error.
    const qint64 rowIndex = rowIndexAt(m_position);
    try {
        checkBrowse("eliminar");
        if (rowIndex < 0)
            throw DbError(QStringLiteral("No hay registro que eliminar"));
        RecordWriter writer = recordWriter();
        const Values original = valuesOf(rowIndex);
        writeToServer(writer, QStringLiteral("Borrando el registro..."),
                      [&](Connection &c) { writer.remove(c, original); });
    } catch (const DbError &e) {
        if (onUpdateError)
            onUpdateError(*this, e);
        raiseEditError(e, onDeleteError);
    }
    // The record is found again by its place: something may have moved the current record,
    // or closed the query, while the server worked.
    const int position = rowOfBookmark(rowIndex);
    if (position < 0)
        return;
    // The slot is nulled rather than erased, so the storage indexes held in m_view, m_baseOrder
    // and by bookmarks stay valid.
    m_rows[size_t(rowIndex)] = nullptr;
    ++m_deletedCount;
    if (m_viewActive) {
        m_view.erase(m_view.begin() + position);
    } else {
        // The first deletion with no active view builds the view from all live rows in storage
        // order, which drops the deleted one.
        m_view.clear();
        m_view.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i])
                m_view.push_back(quint32(i));
        }
        m_viewActive = true;
    }
    // A row removed before the current one moves the current one up by one place, so it stays on
    // the same record.
    if (position < m_position)
        --m_position;
    m_position = std::min(m_position, visibleCount() - 1);
    // With no visible row left, the query reports that it is at the end.
    m_eof = visibleCount() == 0;
    notifyDataSetChanged();
    if (afterDelete)
        afterDelete(*this);
}

} // namespace db
