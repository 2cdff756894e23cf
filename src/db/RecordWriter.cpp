// The statements that post or delete one record of a query on its base table.
#include "RecordWriter.h"

#include "Connection.h"
#include "SqlNames.h"

#include <mysql.h>

namespace db {

namespace {

// Column names enter the statements through fNombreSQL and then as UTF-8 bytes, because every
// statement here is built as a QByteArray.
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
    // The text is read in one pass: an optional sign, then integer digits, then a fraction, then
    // an exponent. The text is refused as soon as any part is malformed. Example: "-.5e3" passes
    // the sign, has no integer digits, has fraction "5" and exponent "3", and ends exactly at
    // `end`.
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
        // A dot must be followed by a digit, so "5." is refused and goes into the statement
        // quoted.
        if (!hasFraction)
            return false;
    }
    // An empty text, a lone "+" or a text such as "e5" has no digits at all and is refused.
    if (!hasInt && !hasFraction)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char *expStart = p;
        while (p < end && isDigit(*p))
            ++p;
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (p == expStart)
            return false;
    }
    // Anything left over, such as "12abc" or a trailing blank, refuses the whole text.
    return p == end;
}

// How many records (none, one, or more: 2) a condition names.
int matchingRecords(Connection &connection, const QByteArray &table, const QByteArray &where)
{
    int count = 0;
    ExecResult r;
    // The inner LIMIT 2 lets the server stop at the second match. Three identical records
    // therefore still count as 2, which is all the callers need to know.
    connection.executeWithResult("SELECT COUNT(*) FROM (SELECT 1 FROM " + table + " WHERE " + where
                                     + " LIMIT 2) AS coincidencias",
                                 [&count](MYSQL_RES *res) {
                                     if (MYSQL_ROW row = mysql_fetch_row(res))
                                         count = row[0] ? std::atoi(row[0]) : 0;
                                 },
                                 r);
    return count;
}

// This message is shared by checkSingleRecord when nothing matches and by an UPDATE that changed
// no row.
const QString goneMessage = QStringLiteral("El registro ya no existe en el servidor o fue cambiado por otro usuario");

} // namespace

// A primary key passed in here is taken as it is. Without one, readPrimaryKey asks the server the
// first time it is needed.
RecordWriter::RecordWriter(QByteArray table, std::vector<Column> columns, std::optional<QStringList> primaryKey)
    : m_table(std::move(table)), m_columns(std::move(columns)), m_primaryKey(std::move(primaryKey))
{
}

// SHOW KEYS returns one row per key column, and cell 4 is the column's name.
const QStringList &RecordWriter::readPrimaryKey(Connection &connection)
{
    if (!m_primaryKey) {
        QStringList columns;
        ExecResult r;
        connection.executeWithResult("SHOW KEYS FROM " + m_table + " WHERE Key_name = 'PRIMARY'",
                                     [&columns](MYSQL_RES *res) {
                                         while (MYSQL_ROW row = mysql_fetch_row(res)) {
                                             if (row[4])
                                                 columns << QString::fromUtf8(row[4]);
                                         }
                                     },
                                     r);
        // A table without a primary key caches an empty list, so the server is not asked again.
        m_primaryKey = columns;
    }
    return *m_primaryKey;
}

// Each primary-key name is matched case-insensitively against the base column names of this
// writer's columns.
std::vector<int> RecordWriter::keyColumns(Connection &connection, bool &unique)
{
    std::vector<int> keys;
    const QStringList &pk = readPrimaryKey(connection);
    for (const QString &name : pk) {
        for (size_t c = 0; c < m_columns.size(); ++c) {
            if (m_columns[c].baseColumn.compare(name, Qt::CaseInsensitive) == 0) {
                keys.push_back(int(c));
                break;
            }
        }
    }
    // The key is usable only if every primary-key column is among the query's columns. Example:
    // with key (a, b) and only a shown, keys has 1 entry against 2 names, so every base column is
    // used instead.
    unique = !pk.isEmpty() && keys.size() == size_t(pk.size());
    if (unique)
        return keys;
    // No usable key: the record is found by all its values, and a post checks that they
    // name that record only.
    keys.clear();
    // Columns with no base column (computed ones) cannot appear in a condition on the table.
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (!m_columns[c].baseColumn.isEmpty())
            keys.push_back(int(c));
    }
    return keys;
}

QByteArray RecordWriter::literalOfCell(Connection &connection, const std::optional<QByteArray> &value,
                                       const Column &column) const
{
    // A missing value is SQL NULL and is written unquoted.
    if (!value)
        return QByteArrayLiteral("NULL");
    switch (column.dataType) {
    case DataType::Boolean:
    case DataType::Integer:
    case DataType::Largeint:
    case DataType::BCD:
    case DataType::Float:
        // A number that fails the check, for example "1,5" or "nan", falls through to quoteString
        // and is sent as a quoted string.
        if (isDecimalLiteral(*value))
            return *value;
        break;
    case DataType::Blob:
    case DataType::VarBytes:
        // Binary values go as hexadecimal, so any byte survives; an empty value is written as ''.
        return value->isEmpty() ? QByteArrayLiteral("''") : "X'" + value->toHex() + "'";
    default:
        break;
    }
    return connection.quoteString(*value);
}

// `stored` is true when the values are those read from the server, and false for values just typed
// or filled in. Only stored values get the textual FLOAT test and the exact text test.
QByteArray RecordWriter::keyCondition(Connection &connection, const Values &values, const std::vector<int> &keys,
                                      bool stored) const
{
    QByteArray where;
    for (int c : keys) {
        const Column &col = m_columns[size_t(c)];
        const std::optional<QByteArray> &value = values[size_t(c)];
        const QByteArray name = sqlName(col.baseColumn);
        if (!where.isEmpty())
            where += " AND ";
        // "= NULL" is never true in SQL, so a NULL key value needs IS NULL.
        if (!value) {
            where += name + " IS NULL";
            continue;
        }
        const QByteArray literal = literalOfCell(connection, value, col);
        switch (col.dataType) {
        case DataType::Float:
            // The server's text of a FLOAT keeps six digits, so the number it reads back is
            // not the one stored; its text is, and two values that show alike are refused
            // as one record that cannot be told apart. A value just typed compares as a number.
            if (stored)
                where += "CAST(" + name + " AS CHAR) = " + connection.quoteString(*value);
            else
                where += name + " = " + literal;
            break;
        case DataType::WideString:
        case DataType::Memo:
            // The column's collation may ignore case and trailing blanks; the second test does
            // not, while the first one can still use an index.
            where += name + " = " + literal;
            if (stored)
                where += " AND CONVERT(" + name + " USING utf8mb4) COLLATE utf8mb4_nopad_bin = " + literal;
            break;
        default:
            where += name + " = " + literal;
            break;
        }
    }
    // With no key columns the condition matches nothing. An update or delete then fails with a "no
    // longer exists" error, and a reload leaves the values as they are.
    return where.isEmpty() ? QByteArrayLiteral("1 = 0") : where;
}

// The check runs before the statement, so a refusal leaves the table untouched. `nothingDone` is
// appended to tell the user so.
void RecordWriter::checkSingleRecord(Connection &connection, const QByteArray &where,
                                     const QString &nothingDone) const
{
    const int count = matchingRecords(connection, m_table, where);
    if (count == 0)
        throw DbError(goneMessage);
    if (count > 1)
        throw DbError(QStringLiteral("No se puede identificar el registro: la tabla no tiene clave primaria y otro "
                                     "registro tiene los mismos valores. ")
                      + nothingDone);
}

// The selected columns follow `read`, so cell i of a row belongs to query column read[i]. Values
// are filled into a copy first.
void RecordWriter::reloadValues(Connection &connection, Values &values, const std::vector<int> &keys) const
{
    QByteArray columns;
    std::vector<int> read;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].baseColumn.isEmpty())
            continue;
        if (!columns.isEmpty())
            columns += ", ";
        columns += sqlName(m_columns[c].baseColumn);
        read.push_back(int(c));
    }
    const QByteArray sql = "SELECT " + columns + " FROM " + m_table + " WHERE "
                           + keyCondition(connection, values, keys, false) + " LIMIT 2";
    ExecResult r;
    Values found = values;
    int rows = 0;
    connection.executeWithResult(sql, [&](MYSQL_RES *res) {
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            // Rows after the first are only counted. A second match leaves the values exactly as
            // given.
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

// Only columns that were assigned, have a base column and differ from the original go into SET.
// When none do, no UPDATE is sent, but the values are still read back.
void RecordWriter::update(Connection &connection, const Values &original, Values &values,
                          const std::vector<bool> &assigned)
{
    bool unique = false;
    const std::vector<int> keys = keyColumns(connection, unique);
    QByteArray set;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const Column &col = m_columns[c];
        if (!assigned[c] || col.baseColumn.isEmpty() || values[c] == original[c])
            continue;
        if (!set.isEmpty())
            set += ", ";
        set += sqlName(col.baseColumn) + " = " + literalOfCell(connection, values[c], col);
    }
    if (!set.isEmpty()) {
        // The record is found by its original values. The reload further down uses the new values,
        // so a changed key still finds the record.
        const QByteArray where = keyCondition(connection, original, keys, true);
        if (!unique)
            checkSingleRecord(connection, where, QStringLiteral("No se modificó nada."));
        QByteArray sql = "UPDATE " + m_table + " SET " + set + " WHERE " + where;
        // Without a unique key, LIMIT 1 keeps the statement to the single record checkSingleRecord
        // just confirmed.
        if (!unique)
            sql += " LIMIT 1";
        if (connection.execute(sql).rowsAffected == 0)
            throw DbError(goneMessage);
    }
    // Read back what the server stored: defaults, triggers, conversions.
    reloadValues(connection, values, keys);
}

// Only assigned columns with a base column are listed; the server supplies the rest.
void RecordWriter::insert(Connection &connection, Values &values, const std::vector<bool> &assigned)
{
    bool unique = false;
    const std::vector<int> keys = keyColumns(connection, unique);
    QByteArray columns;
    QByteArray literals;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const Column &col = m_columns[c];
        if (!assigned[c] || col.baseColumn.isEmpty())
            continue;
        if (!columns.isEmpty()) {
            columns += ", ";
            literals += ", ";
        }
        columns += sqlName(col.baseColumn);
        literals += literalOfCell(connection, values[c], col);
    }
    const ExecResult r = connection.execute("INSERT INTO " + m_table + " (" + columns + ") VALUES (" + literals + ")");
    for (size_t c = 0; c < m_columns.size(); ++c) {
        // An auto-increment column left NULL takes the generated id, for example 42 becomes "42".
        // A lastInsertId of 0 means the server generated none, and the column stays NULL.
        if (m_columns[c].autoIncrement && !values[c] && r.lastInsertId)
            values[c] = QByteArray::number(r.lastInsertId);
    }
    // Read back what the server stored. Without a key the new record is found by the values
    // given, when they name it alone.
    std::vector<int> given;
    // Without a usable key, the new record is found only by the values sent and a filled-in
    // auto-increment. Unassigned columns hold server defaults that the local values do not know.
    if (!unique) {
        for (int c : keys) {
            if (assigned[size_t(c)] || (m_columns[size_t(c)].autoIncrement && values[size_t(c)]))
                given.push_back(c);
        }
    }
    reloadValues(connection, values, given.empty() ? keys : given);
}

// The record is found as in update. Without a unique key the same single-record check guards the
// DELETE, and LIMIT 1 bounds it.
void RecordWriter::remove(Connection &connection, const Values &original)
{
    bool unique = false;
    const std::vector<int> keys = keyColumns(connection, unique);
    const QByteArray where = keyCondition(connection, original, keys, true);
    if (!unique)
        checkSingleRecord(connection, where, QStringLiteral("No se eliminó nada."));
    QByteArray sql = "DELETE FROM " + m_table + " WHERE " + where;
    if (!unique)
        sql += " LIMIT 1";
    if (connection.execute(sql).rowsAffected == 0)
        throw DbError(QStringLiteral("El registro ya no existe en el servidor"));
}

} // namespace db
