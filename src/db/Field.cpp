/*
 * Maps the column metadata of a MySQL/MariaDB result onto DataType and reads the current record's
 * cells into text, numbers, bytes or typed QVariants. A Field copies its column's name, origin,
 * flags and sizes once, when it is built. It reads each value through its Query's currentCell,
 * parsing the server's text on every call rather than keeping a converted copy. Writes go back
 * through the same Query by index.
 */
#include "Field.h"

#include "Query.h"

#include <mysql.h>
#include <mariadb_ctype.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <charconv>

namespace db {

namespace {

constexpr unsigned BinaryCharset = 63;

// Picks the DataType from the column's type code, display length, flags and charset. For example,
// TINY with length 1 (TINYINT(1)) becomes Boolean, and LONG with UNSIGNED_FLAG becomes Largeint
// because unsigned INT values reach 4294967295, past the range of int.
DataType typeOf(const MYSQL_FIELD &f)
{
    const bool binary = f.charsetnr == BinaryCharset;
    switch (f.type) {
    case MYSQL_TYPE_TINY:
        return f.length == 1 ? DataType::Boolean : DataType::Integer;
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return DataType::Integer;
    case MYSQL_TYPE_LONG:
        return (f.flags & UNSIGNED_FLAG) ? DataType::Largeint : DataType::Integer;
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_BIT:
        return DataType::Largeint;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return DataType::BCD;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return DataType::Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return DataType::Date;
    case MYSQL_TYPE_TIME:
        return DataType::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return DataType::DateTime;
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
        return DataType::WideString;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        // The TEXT types arrive with the same BLOB codes, so only the binary charset tells raw
        // bytes from text.
        return binary ? DataType::Blob : DataType::Memo;
    case MYSQL_TYPE_JSON:
        return DataType::Memo;
    case MYSQL_TYPE_GEOMETRY:
        return DataType::Blob;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
        // ENUM and SET flags are tested before the charset, so these columns stay WideString even
        // when their charset reads as binary.
        if (f.flags & (ENUM_FLAG | SET_FLAG))
            return DataType::WideString;
        return binary ? DataType::VarBytes : DataType::WideString;
    default:
        return DataType::WideString;
    }
}

// Succeeds only when from_chars raises no error and consumes the whole view. So "12abc", an empty
// view and an out-of-range value all fail and leave the caller to fall back.
template <typename T>
bool parseNumber(std::string_view s, T &out)
{
    const char *end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

} // namespace

// Gives an empty string for a value outside the enumerators.
QString fieldClassName(DataType type)
{
    switch (type) {
    case DataType::Boolean: return QStringLiteral("TBooleanField");
    case DataType::Integer: return QStringLiteral("TIntegerField");
    case DataType::Largeint: return QStringLiteral("TLargeintField");
    case DataType::BCD: return QStringLiteral("TBCDField");
    case DataType::Float: return QStringLiteral("TFloatField");
    case DataType::WideString: return QStringLiteral("TWideStringField");
    case DataType::Memo: return QStringLiteral("TMemoField");
    case DataType::Blob: return QStringLiteral("TBlobField");
    case DataType::VarBytes: return QStringLiteral("TVarBytesField");
    case DataType::Date: return QStringLiteral("TDateField");
    case DataType::Time: return QStringLiteral("TTimeField");
    case DataType::DateTime: return QStringLiteral("TDateTimeField");
    }
    return {};
}

bool isNumeric(DataType type)
{
    switch (type) {
    case DataType::Boolean:
    case DataType::Integer:
    case DataType::Largeint:
    case DataType::BCD:
    case DataType::Float:
        return true;
    default:
        return false;
    }
}

// The query pointer and index tie this field to one column of that query's cells. All other
// members are filled from the server's column definition.
Field::Field(Query *query, int index, const MYSQL_FIELD &def)
    : m_query(query), m_index(index)
{
    m_name = QString::fromUtf8(def.name, int(def.name_length));
    m_label = m_name;
    m_type = typeOf(def);
    m_baseTable = QString::fromUtf8(def.org_table, int(def.org_table_length));
    m_baseColumn = QString::fromUtf8(def.org_name, int(def.org_name_length));
    m_baseDatabase = QString::fromUtf8(def.db, int(def.db_length));
    m_primaryKey = def.flags & PRI_KEY_FLAG;
    m_autoIncrement = def.flags & AUTO_INCREMENT_FLAG;
    m_unsigned = def.flags & UNSIGNED_FLAG;
    m_binary = def.charsetnr == BinaryCharset;
    m_decimals = int(def.decimals);
    // The server reports length in bytes, so text lengths are divided by the charset's widest
    // character. For example, VARCHAR(50) in a charset with char_maxlen 4 reports 200, which gives
    // m_size 50. Binary columns and unknown charsets keep a divisor of 1, and std::max keeps a
    // zero char_maxlen from dividing by zero.
    unsigned maxLen = 1;
    if (!m_binary) {
        if (const MARIADB_CHARSET_INFO *cs = mariadb_get_charset_by_nr(def.charsetnr))
            maxLen = std::max(1u, cs->char_maxlen);
    }
    m_size = int(def.length / maxLen);
    // Columns the server computed have no base column to write back to.
    m_readOnly = m_baseColumn.isEmpty();
}

Cell Field::cell() const
{
    return m_query->currentCell(m_index);
}

QByteArray Field::asBytes() const
{
    const Cell c = cell();
    // A NULL cell gives an empty array, and any other cell gives a copy of its size bytes.
    return c.isNull ? QByteArray() : QByteArray(c.data, int(c.size));
}

QString Field::textOf(const Cell &c) const
{
    if (c.isNull)
        return {};
    return QString::fromUtf8(c.data, int(c.size));
}

QString Field::asString() const
{
    return textOf(cell());
}

// Tries an integer read first, then a double read truncated toward zero. So "42" gives 42, "12.9"
// gives 12, and "1e3", which the integer read rejects at the "e", gives 1000.
qint64 Field::asLargeInt() const
{
    const Cell c = cell();
    if (c.isNull)
        return 0;
    qint64 v = 0;
    if (parseNumber(c.view(), v))
        return v;
    double d = 0;
    if (parseNumber(c.view(), d))
        return qint64(d);
    return 0;
}

double Field::asFloat() const
{
    const Cell c = cell();
    double d = 0;
    if (!c.isNull && parseNumber(c.view(), d))
        return d;
    return 0;
}

bool Field::asBoolean() const
{
    const Cell c = cell();
    if (c.isNull)
        return false;
    const std::string_view v = c.view();
    // Any non-NULL text other than "0" and the empty text reads as true, so "00" and "0.0" give
    // true.
    return !(v == "0" || v.empty());
}

// Parses the text according to m_type. Each typed case either returns its result or breaks out on
// a failed parse, and every break and both string types end in textOf. Binary types return their
// raw bytes.
QVariant Field::valueOf(const Cell &c) const
{
    if (c.isNull)
        return {};
    const std::string_view v = c.view();
    switch (m_type) {
    case DataType::Boolean:
        return QVariant(!(v == "0" || v.empty()));
    case DataType::Integer:
    case DataType::Largeint: {
        qint64 i = 0;
        if (parseNumber(v, i))
            return m_type == DataType::Integer ? QVariant(int(i)) : QVariant(qlonglong(i));
        break;   // BIGINT UNSIGNED above 2^63 keeps its text
    }
    case DataType::BCD: {
        // A double holds 15 significant digits exactly; longer decimals keep their text.
        int digits = 0;
        for (char ch : v)
            digits += (ch >= '0' && ch <= '9');
        double d = 0;
        if (digits <= 15 && parseNumber(v, d))
            return d;
        break;
    }
    case DataType::Float: {
        double d = 0;
        if (parseNumber(v, d))
            return d;
        break;
    }
    case DataType::Date: {
        // An invalid parse, such as a month 00, leaves QDate invalid, so the cell keeps its text.
        const QDate d = QDate::fromString(QString::fromLatin1(v.data(), int(v.size())), Qt::ISODate);
        if (d.isValid())
            return d;
        break;
    }
    case DataType::Time: {
        const QString s = QString::fromLatin1(v.data(), int(v.size()));
        // "hh" only takes hours 00 to 23, so "25:00:00" or "-01:00:00" fails and keeps its text.
        const QTime t = QTime::fromString(s, s.contains(u'.') ? QStringLiteral("hh:mm:ss.z")
                                                              : QStringLiteral("hh:mm:ss"));
        if (t.isValid())
            return t;
        break;
    }
    case DataType::DateTime: {
        QString s = QString::fromLatin1(v.data(), int(v.size()));
        // The server separates date and time with a space, and the ISO reader expects "T" there.
        s.replace(u' ', u'T');
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (dt.isValid())
            return dt;
        break;
    }
    case DataType::Blob:
    case DataType::VarBytes:
        return QByteArray(c.data, int(c.size));
    case DataType::WideString:
    case DataType::Memo:
        break;
    }
    // Reached by string types and by every failed typed parse. The bytes are read as UTF-8.
    return textOf(c);
}

QVariant Field::value() const
{
    return valueOf(cell());
}

void Field::setValue(const QVariant &value)
{
    // Hands the value to the query's edit buffer for this column. An invalid QVariant, as passed
    // by clear(), stands for NULL.
    m_query->setEditValue(m_index, value);
}

} // namespace db
