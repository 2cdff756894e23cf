#pragma once

#include "RowStore.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

struct st_mysql_field;

namespace db {

class Query;

// Data types of the fields of a result. How server column types map onto them:
//
//   server type                          DataType     field class
//   TINYINT(1)                           Boolean      TBooleanField
//   TINYINT, SMALLINT, MEDIUMINT, INT,   Integer      TIntegerField
//     YEAR                                            (INT UNSIGNED: TLargeintField)
//   BIGINT, BIT                          Largeint     TLargeintField
//   DECIMAL                              BCD          TBCDField
//   FLOAT, DOUBLE                        Float        TFloatField
//   CHAR, VARCHAR, ENUM, SET             WideString   TWideStringField
//   TINYTEXT .. LONGTEXT, JSON           Memo         TMemoField
//   TINYBLOB .. LONGBLOB, GEOMETRY       Blob         TBlobField
//   BINARY, VARBINARY                    VarBytes     TVarBytesField
//   DATE                                 Date         TDateField
//   TIME                                 Time         TTimeField
//   DATETIME, TIMESTAMP                  DateTime     TDateTimeField
//
// Every numeric column thus lands in the grid's numeric filter group. Values are kept as
// the server's text; one that does not fit a C++ type (BIGINT UNSIGNED above 2^63, a zero
// date, a TIME beyond 24 hours or negative) keeps its exact server text.
enum class DataType {
    Boolean,
    Integer,
    Largeint,
    BCD,
    Float,
    WideString,
    Memo,
    Blob,
    VarBytes,
    Date,
    Time,
    DateTime,
};

QString fieldClassName(DataType type);
bool isNumeric(DataType type);

class Field {
public:
    Field(Query *query, int index, const st_mysql_field &def);

    int index() const { return m_index; }
    const QString &fieldName() const { return m_name; }
    const QString &displayLabel() const { return m_label; }
    void setDisplayLabel(const QString &label) { m_label = label; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    DataType dataType() const { return m_type; }
    QString className() const { return fieldClassName(m_type); }
    bool isNumeric() const { return db::isNumeric(m_type); }
    int size() const { return m_size; }          // characters for text, digits for numbers
    int decimals() const { return m_decimals; }

    // Where the column comes from, for posting edits.
    const QString &baseTable() const { return m_baseTable; }
    const QString &baseColumn() const { return m_baseColumn; }
    const QString &baseDatabase() const { return m_baseDatabase; }
    bool isPrimaryKey() const { return m_primaryKey; }
    bool isAutoIncrement() const { return m_autoIncrement; }
    bool isUnsigned() const { return m_unsigned; }
    bool isBinary() const { return m_binary; }

    // Values of the current record (or of the record being edited).
    Cell cell() const;
    bool isNull() const { return cell().isNull; }
    QByteArray asBytes() const;
    QString asString() const;      // NULL gives an empty text
    qint64 asLargeInt() const;     // NULL and non-numbers give 0
    int asInteger() const { return int(asLargeInt()); }
    double asFloat() const;
    bool asBoolean() const;
    QVariant value() const;        // typed, or the text where the type cannot hold it

    // Only while the query is in edit or insert state.
    void setValue(const QVariant &value);
    void setAsString(const QString &text) { setValue(text); }
    void clear() { setValue(QVariant()); }

    // A cell's value in this field's type, for callers that hold a cell already.
    QVariant valueOf(const Cell &cell) const;
    QString textOf(const Cell &cell) const;

private:
    friend class Query;   // moves fetched fields over to the query that shows them
    Query *m_query;
    int m_index;
    QString m_name;
    QString m_label;
    bool m_visible = true;
    bool m_readOnly = false;
    DataType m_type = DataType::WideString;
    int m_size = 0;
    int m_decimals = 0;
    QString m_baseTable;
    QString m_baseColumn;
    QString m_baseDatabase;
    bool m_primaryKey = false;
    bool m_autoIncrement = false;
    bool m_unsigned = false;
    bool m_binary = false;
};

} // namespace db
