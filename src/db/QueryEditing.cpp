// Editing a query's records and posting the changes to the row's base table.
#include "Query.h"

#include "SqlNames.h"

#include <mysql.h>

#include <QDate>
#include <QDateTime>
#include <QTime>


namespace db {

namespace {

QByteArray sqlName(const QString &name)
{
    return fNombreSQL(name).toUtf8();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A finite decimal literal as the server reads one: [+-]digits[.digits][e[+-]digits] or
// [+-].digits[e[+-]digits]. Only such a text goes into a statement unquoted; "inf", "nan(x)"
// or "0x1F" would read as a column, a function call or a hexadecimal string.
bool isDecimalLiteral(const QByteArray &text)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    const char *intStart = p;
    while (p < end && isDigit(*p))
        ++p;
    const bool hasInt = p > intStart;
    bool hasFraction = false;
    if (p < end && *p == '.') {
        const char *fracStart = ++p;
        while (p < end && isDigit(*p))
            ++p;
        hasFraction = p > fracStart;
        if (!hasFraction)
            return false;
    }
    if (!hasInt && !hasFraction)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char *expStart = p;
        while (p < end && isDigit(*p))
            ++p;
        if (p == expStart)
            return false;
    }
    return p == end;
}

// How many records (none, one, or more: 2) a condition names.
int matchingRecords(Connection &connection, const QByteArray &table, const QByteArray &where)
{
    int count = 0;
    ExecResult r;
    connection.executeWithResult("SELECT COUNT(*) FROM (SELECT 1 FROM " + table + " WHERE " + where
                                     + " LIMIT 2) AS coincidencias",
                                 [&count](MYSQL_RES *res) {
                                     if (MYSQL_ROW row = mysql_fetch_row(res))
                                         count = row[0] ? std::atoi(row[0]) : 0;
                                 },
                                 r);
    return count;
}

std::optional<QByteArray> bytesOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArray("1") : QByteArray("0");
    case QMetaType::Double:
    case QMetaType::Float:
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

void Query::raiseEditError(const DbError &error, const std::function<void(Query &, const DbError &)> &hook)
{
    if (hook)
        hook(*this, error);
    throw error;
}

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
        data[c] = values[c] ? (values[c]->isEmpty() ? "" : values[c]->constData()) : nullptr;
        lengths[c] = values[c] ? (unsigned long)values[c]->size() : 0;
    }
    return m_store.append(data.data(), lengths.data());
}

void Query::edit()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    try {
        checkBrowse("modificar");
        if (!canModify())
            throw DbError(QStringLiteral("No se puede modificar: la consulta no tiene una tabla base"));
    } catch (const DbError &e) {
        raiseEditError(e, onEditError);
    }
    if (visibleCount() == 0) {
        insert();
        return;
    }
    m_editRow = rowIndexAt(m_position);
    m_edit.values = valuesOf(m_editRow);
    m_assigned.assign(m_fields.size(), false);
    m_modified = false;
    m_state = DataSetState::Edit;
    notifyStateChanged();
}

void Query::insert()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    try {
        checkBrowse("insertar");
        if (!canModify())
            throw DbError(QStringLiteral("No se puede insertar: la consulta no tiene una tabla base"));
    } catch (const DbError &e) {
        raiseEditError(e, onEditError);
    }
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
    if (f.readOnly())
        throw DbError(QStringLiteral("El campo %1 no se puede modificar").arg(f.fieldName()));
    m_edit.values[size_t(column)] = bytesOf(value);
    m_assigned[size_t(column)] = true;
    m_modified = true;
    notifyRecordChanged();
}

QByteArray Query::literalOfCell(const std::optional<QByteArray> &value, const Field &field) const
{
    if (!value)
        return QByteArrayLiteral("NULL");
    switch (field.dataType()) {
    case DataType::Boolean:
    case DataType::Integer:
    case DataType::Largeint:
    case DataType::BCD:
    case DataType::Float:
        if (isDecimalLiteral(*value))
            return *value;
        break;
    case DataType::Blob:
    case DataType::VarBytes:
        return value->isEmpty() ? QByteArrayLiteral("''") : "X'" + value->toHex() + "'";
    default:
        break;
    }
    return m_connection->quoteString(*value);
}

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

const QStringList &Query::primaryKey()
{
    if (!m_primaryKey) {
        QStringList columns;
        ExecResult r;
        const QString sql = QStringLiteral("SHOW KEYS FROM %1 WHERE Key_name = 'PRIMARY'").arg(qualifiedTable());
        m_connection->executeWithResult(sql.toUtf8(), [&columns](MYSQL_RES *res) {
            while (MYSQL_ROW row = mysql_fetch_row(res)) {
                if (row[4])
                    columns << QString::fromUtf8(row[4]);
            }
        }, r);
        m_primaryKey = columns;
    }
    return *m_primaryKey;
}

std::vector<int> Query::keyColumns(bool &unique)
{
    std::vector<int> keys;
    const QStringList &pk = primaryKey();
    for (const QString &column : pk) {
        for (const auto &f : m_fields) {
            if (f->baseColumn().compare(column, Qt::CaseInsensitive) == 0) {
                keys.push_back(f->index());
                break;
            }
        }
    }
    unique = !pk.isEmpty() && keys.size() == size_t(pk.size());
    if (unique)
        return keys;
    // No usable key: the record is found by all its values, and a post checks that they
    // name that record only.
    keys.clear();
    for (const auto &f : m_fields) {
        if (!f->baseColumn().isEmpty())
            keys.push_back(f->index());
    }
    return keys;
}

QByteArray Query::keyCondition(const Values &values, const std::vector<int> &keys, bool stored) const
{
    QByteArray where;
    for (int c : keys) {
        const Field &f = *m_fields[size_t(c)];
        const std::optional<QByteArray> &value = values[size_t(c)];
        const QByteArray column = sqlName(f.baseColumn());
        if (!where.isEmpty())
            where += " AND ";
        if (!value) {
            where += column + " IS NULL";
            continue;
        }
        const QByteArray literal = literalOfCell(value, f);
        switch (f.dataType()) {
        case DataType::Float:
            // The server's text of a FLOAT keeps six digits, so the number it reads back is
            // not the one stored; its text is, and two values that show alike are refused
            // as one record that cannot be told apart. A value just typed compares as a number.
            if (stored)
                where += "CAST(" + column + " AS CHAR) = " + m_connection->quoteString(*value);
            else
                where += column + " = " + literal;
            break;
        case DataType::WideString:
        case DataType::Memo:
            // The column's collation may ignore case and trailing blanks; the second test does
            // not, while the first one can still use an index.
            where += column + " = " + literal;
            if (stored)
                where += " AND CONVERT(" + column + " USING utf8mb4) COLLATE utf8mb4_nopad_bin = " + literal;
            break;
        default:
            where += column + " = " + literal;
            break;
        }
    }
    return where.isEmpty() ? QByteArrayLiteral("1 = 0") : where;
}

void Query::reloadValues(Values &values, const std::vector<int> &keys)
{
    QByteArray columns;
    std::vector<int> read;
    for (const auto &f : m_fields) {
        if (f->baseColumn().isEmpty())
            continue;
        if (!columns.isEmpty())
            columns += ", ";
        columns += sqlName(f->baseColumn());
        read.push_back(f->index());
    }
    const QByteArray sql = "SELECT " + columns + " FROM " + qualifiedTable().toUtf8() + " WHERE "
                           + keyCondition(values, keys, false) + " LIMIT 2";
    ExecResult r;
    Values found = values;
    int rows = 0;
    m_connection->executeWithResult(sql, [&](MYSQL_RES *res) {
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            if (++rows > 1)
                continue;
            const unsigned long *len = mysql_fetch_lengths(res);
            for (size_t i = 0; i < read.size(); ++i) {
                auto &v = found[size_t(read[i])];
                if (row[i])
                    v = QByteArray(row[i], int(len[i]));
                else
                    v.reset();
            }
        }
    }, r);
    // Only a record that the values name alone is read back.
    if (rows == 1)
        values = std::move(found);
}

void Query::checkSingleRecord(const QByteArray &table, const QByteArray &where, const QString &nothingDone)
{
    const int count = matchingRecords(*m_connection, table, where);
    if (count == 0)
        throw DbError(QStringLiteral("El registro ya no existe en el servidor o fue cambiado por otro usuario"));
    if (count > 1)
        throw DbError(QStringLiteral("No se puede identificar el registro: la tabla no tiene clave primaria y otro "
                                     "registro tiene los mismos valores. ")
                      + nothingDone);
}

void Query::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    const bool inserting = m_state == DataSetState::Insert;
    Values &values = m_edit.values;
    try {
        const QByteArray table = qualifiedTable().toUtf8();
        bool unique = false;
        const std::vector<int> keys = keyColumns(unique);
        if (!inserting) {
            const Values original = valuesOf(m_editRow);
            QByteArray set;
            for (const auto &f : m_fields) {
                const size_t c = size_t(f->index());
                if (!m_assigned[c] || f->baseColumn().isEmpty() || values[c] == original[c])
                    continue;
                if (!set.isEmpty())
                    set += ", ";
                set += sqlName(f->baseColumn()) + " = " + literalOfCell(values[c], *f);
            }
            if (!set.isEmpty()) {
                const QByteArray where = keyCondition(original, keys, true);
                if (!unique)
                    checkSingleRecord(table, where, QStringLiteral("No se modificó nada."));
                QByteArray sql = "UPDATE " + table + " SET " + set + " WHERE " + where;
                if (!unique)
                    sql += " LIMIT 1";
                const ExecResult r = m_connection->execute(sql);
                if (r.rowsAffected == 0)
                    throw DbError(QStringLiteral("El registro ya no existe en el servidor o fue cambiado por otro usuario"));
            }
        } else {
            QByteArray columns;
            QByteArray literals;
            for (const auto &f : m_fields) {
                const size_t c = size_t(f->index());
                if (!m_assigned[c] || f->baseColumn().isEmpty())
                    continue;
                if (!columns.isEmpty()) {
                    columns += ", ";
                    literals += ", ";
                }
                columns += sqlName(f->baseColumn());
                literals += literalOfCell(values[c], *f);
            }
            const ExecResult r = m_connection->execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + literals + ")");
            for (const auto &f : m_fields) {
                const size_t c = size_t(f->index());
                if (f->isAutoIncrement() && !values[c] && r.lastInsertId)
                    values[c] = QByteArray::number(r.lastInsertId);
            }
        }
        // Read back what the server stored: defaults, triggers, conversions. Without a key
        // the record is found by the values just posted (a new one by those given), when
        // they name it alone.
        std::vector<int> given;
        if (!unique && inserting) {
            for (int c : keys) {
                if (m_assigned[size_t(c)] || (m_fields[size_t(c)]->isAutoIncrement() && values[size_t(c)]))
                    given.push_back(c);
            }
        }
        reloadValues(values, given.empty() ? keys : given);
    } catch (const DbError &e) {
        if (onUpdateError)
            onUpdateError(*this, e);
        raiseEditError(e, onPostError);
    }

    const RowStore::Record record = storeValues(values);
    if (!inserting) {
        m_rows[size_t(m_editRow)] = record;
    } else {
        const quint32 index = quint32(m_rows.size());
        const int position = m_position;
        const qint64 before = rowIndexAt(position);   // -1: appended at the end
        m_rows.push_back(record);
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
            m_view.insert(m_view.begin() + std::min<size_t>(size_t(position), m_view.size()), index);
        } else if (!m_baseOrder.empty()) {
            m_view.clear();
            for (quint32 i : m_baseOrder) {
                if (m_rows[i])
                    m_view.push_back(i);
            }
            m_viewActive = true;
        }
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
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        cancel();
    const qint64 rowIndex = rowIndexAt(m_position);
    try {
        checkBrowse("eliminar");
        if (rowIndex < 0)
            throw DbError(QStringLiteral("No hay registro que eliminar"));
        const QByteArray table = qualifiedTable().toUtf8();
        bool unique = false;
        const std::vector<int> keys = keyColumns(unique);
        const QByteArray where = keyCondition(valuesOf(rowIndex), keys, true);
        if (!unique)
            checkSingleRecord(table, where, QStringLiteral("No se eliminó nada."));
        QByteArray sql = "DELETE FROM " + table + " WHERE " + where;
        if (!unique)
            sql += " LIMIT 1";
        const ExecResult r = m_connection->execute(sql);
        if (r.rowsAffected == 0)
            throw DbError(QStringLiteral("El registro ya no existe en el servidor"));
    } catch (const DbError &e) {
        if (onUpdateError)
            onUpdateError(*this, e);
        raiseEditError(e, onDeleteError);
    }
    m_rows[size_t(rowIndex)] = nullptr;
    ++m_deletedCount;
    if (m_viewActive) {
        m_view.erase(m_view.begin() + m_position);
    } else {
        m_view.clear();
        m_view.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i])
                m_view.push_back(quint32(i));
        }
        m_viewActive = true;
    }
    m_position = std::min(m_position, visibleCount() - 1);
    m_eof = visibleCount() == 0;
    notifyDataSetChanged();
    if (afterDelete)
        afterDelete(*this);
}

} // namespace db
