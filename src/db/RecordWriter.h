#pragma once

#include "Field.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {

class Connection;

// The server half of posting or deleting one record of a query: the statements on the
// record's base table (its key, the check of a table without one, the UPDATE, INSERT or
// DELETE and the read-back), built from copies taken on the query's thread. It reads
// nothing of the query, so it can run as a job on another thread while views go on
// reading the query. Failures are DbErrors with the server's message.
class RecordWriter {
public:
    using Values = std::vector<std::optional<QByteArray>>;

    // What the statements need of one field of the result.
    struct Column {
        QString baseColumn;   // empty: not a column of the base table
        DataType dataType = DataType::WideString;
        bool autoIncrement = false;
    };

    // `table` is the base table's qualified, quoted name; `columns` follow the result's
    // fields; `primaryKey` is the key read by an earlier post, if any.
    RecordWriter(QByteArray table, std::vector<Column> columns, std::optional<QStringList> primaryKey);

    // `values` come back as the server stored them (defaults, triggers, conversions), when
    // they name the record alone. `assigned`: the columns given a value while editing.
    void update(Connection &connection, const Values &original, Values &values,
                const std::vector<bool> &assigned);
    void insert(Connection &connection, Values &values, const std::vector<bool> &assigned);
    void remove(Connection &connection, const Values &original);

    // The base table's key columns, once read.
    const std::optional<QStringList> &primaryKey() const { return m_primaryKey; }

private:
    const QStringList &readPrimaryKey(Connection &connection);
    std::vector<int> keyColumns(Connection &connection, bool &unique);
    QByteArray literalOfCell(Connection &connection, const std::optional<QByteArray> &value,
                             const Column &column) const;
    // `stored`: the values are the server's text of the record (else values just typed).
    QByteArray keyCondition(Connection &connection, const Values &values, const std::vector<int> &keys,
                            bool stored) const;
    // Raises unless the condition names exactly one record of a table without a key.
    void checkSingleRecord(Connection &connection, const QByteArray &where, const QString &nothingDone) const;
    void reloadValues(Connection &connection, Values &values, const std::vector<int> &keys) const;

    QByteArray m_table;
    std::vector<Column> m_columns;
    std::optional<QStringList> m_primaryKey;
};

} // namespace db
