/*
 * Puts a dataset in front of a view by caching only the column descriptions and the row and
 * current-row counts at each reset, and reading every cell from the dataset on demand. The data
 * source's signals drive the model: a new or closed result resets it, streamed rows are inserted,
 * a changed record repaints its row, and a moved cursor or state change repaints the indicator
 * header. Looks from a saved layout override titles, colours, fonts, alignment and read-only where
 * they define them. Edits go back through the dataset's own edit mode.
 */
#include "DataSetModel.h"

#include "GridLayoutColumns.h"

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

namespace grid {

namespace {

// A long text shows its beginning on one line; the editor gets the whole value.
constexpr int MaxDisplayChars = 1000;

// Only wide strings and memos count as text. setData uses this so an emptied text cell stays an
// empty string while any other type becomes NULL.
bool isTextType(db::DataType type)
{
    return type == db::DataType::WideString || type == db::DataType::Memo;
}

} // namespace

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

DataSetModel::~DataSetModel() = default;

void DataSetModel::setDataSource(db::DataSource *source)
{
    // Setting the same source again does nothing, so the view is not reset.
    if (m_source == source)
        return;
    // Cuts every connection from the old source to this model before the new one is wired up.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &db::DataSource::dataSetChanged, this, &DataSetModel::onDataSetChanged);
        connect(m_source, &db::DataSource::recordChanged, this, &DataSetModel::onRecordChanged);
        connect(m_source, &db::DataSource::stateChanged, this, &DataSetModel::onStateChanged);
        connect(m_source, &db::DataSource::currentChanged, this, &DataSetModel::onCurrentChanged);
        connect(m_source, &db::DataSource::rowsAppended, this, &DataSetModel::onRowsAppended);
        // When the source is destroyed, the model resets, so the view is not left with counts from
        // a source that is gone.
        connect(m_source, &QObject::destroyed, this, &DataSetModel::onDataSetChanged);
    }
    // Resets at once, so the counts match the new source; a null source gives zero rows and
    // columns.
    onDataSetChanged();
}

db::Query *DataSetModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DataSetModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    // The flags of every cell depend on m_editable, so the whole range is announced. With no rows
    // or columns there is no valid range and nothing is emitted.
    if (m_rows > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

void DataSetModel::columnLooksChanged()
{
    if (m_columns.empty())
        return;
    // Titles, colours, fonts and alignment are all read from the looks, so both the header and
    // every cell are repainted.
    emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

void DataSetModel::reload()
{
    // Everything is cleared first, so a missing or inactive dataset leaves an empty model with no
    // current row.
    m_columns.clear();
    m_rows = 0;
    m_current = -1;
    db::Query *q = dataSet();
    if (!q || !q->isActive())
        return;
    m_columns.reserve(size_t(q->fieldCount()));
    for (int i = 0; i < q->fieldCount(); ++i) {
        const db::Field &f = q->field(i);
        // A snapshot of each field at reset time: label, class, type and read-only. Later changes
        // to a field are not seen until the next reset.
        m_columns.push_back({f.fieldName(), f.displayLabel(), f.className(), f.dataType(), f.readOnly()});
    }
    // These cached counts are what rowCount and columnCount answer until the next reset or insert.
    m_rows = q->rowCount();
    m_current = q->currentRow();
}

void DataSetModel::onDataSetChanged()
{
    beginResetModel();
    reload();
    endResetModel();
    // Closing a dataset and opening it again is no change of columns.
    const QStringList names = columnNames();
    // Only a non-empty list that differs from the last one shown emits. Closing gives an empty
    // list and leaves m_lastColumns as it was, so reopening the same statement emits nothing.
    if (!names.isEmpty() && names != m_lastColumns) {
        m_lastColumns = names;
        emit columnsChanged();
    }
}

void DataSetModel::onRowsAppended(int first, int count)
{
    db::Query *q = dataSet();
    // Anything but rows added after the ones shown (a notice that arrived after a reset
    // already counted them, say) is taken as a change of the whole result.
    if (!q || count <= 0 || first != m_rows || q->rowCount() != m_rows + count
        || q->fieldCount() != int(m_columns.size())) {
        onDataSetChanged();
        return;
    }
    beginInsertRows(QModelIndex(), first, first + count - 1);
    m_rows += count;
    endInsertRows();
}

void DataSetModel::onRecordChanged(int row)
{
    db::Query *q = dataSet();
    // A row or field count that differs from the cache means changes were missed. The model resets
    // instead of announcing indexes the view does not know.
    if (!q || q->rowCount() != m_rows || q->fieldCount() != int(m_columns.size())) {
        onDataSetChanged();
        return;
    }
    if (row >= 0 && row < m_rows && !m_columns.empty()) {
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        // The vertical header is repainted too, because the indicator of that row may depend on
        // the record's state.
        emit headerDataChanged(Qt::Vertical, row, row);
    }
}

void DataSetModel::onStateChanged()
{
    db::Query *q = dataSet();
    // An inactive dataset counts as zero by zero, so closing it is seen as a change and resets the
    // model.
    const int rows = q && q->isActive() ? q->rowCount() : 0;
    const int columns = q && q->isActive() ? q->fieldCount() : 0;
    if (rows != m_rows || columns != int(m_columns.size())) {
        onDataSetChanged();
        return;
    }
    // When the counts are unchanged, only the current row's indicator is repainted, since its
    // glyph follows the dataset state.
    if (m_current >= 0 && m_current < m_rows)
        emit headerDataChanged(Qt::Vertical, m_current, m_current);
}

void DataSetModel::onCurrentChanged()
{
    db::Query *q = dataSet();
    const int before = m_current;
    m_current = q ? q->currentRow() : -1;
    // A current row beyond the cached rows (one not yet announced by an insert) is treated as no
    // current row.
    if (m_current >= m_rows)
        m_current = -1;
    if (before == m_current)
        return;
    // Both the old and the new indicator sections are repainted, so the glyph moves from one to
    // the other.
    if (before >= 0 && before < m_rows)
        emit headerDataChanged(Qt::Vertical, before, before);
    if (m_current >= 0)
        emit headerDataChanged(Qt::Vertical, m_current, m_current);
}

QColor DataSetModel::nullColor()
{
    return QColor(0x80, 0x80, 0x80);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString DataSetModel::displayText(const db::Cell &cell, const Column &column, bool forEditing) const
{
    if (cell.isNull)
        return {};
    // Counts only real conversions: NULL cells return before this and are not counted.
    ++m_conversions;
    switch (column.type) {
    case db::DataType::Blob:
        return QStringLiteral("(BLOB)");
    case db::DataType::VarBytes:
        // Example: the bytes 1F A0 show as "0x1fa0" (toHex writes lower case).
        return QStringLiteral("0x") + QString::fromLatin1(QByteArray(cell.data, int(cell.size)).toHex());
    case db::DataType::Memo:
        if (!forEditing) {
            // A code point takes at most four UTF-8 bytes and gives at least one UTF-16 unit. So
            // the first 4000 bytes always hold the first 1000 characters, and the rest of a long
            // memo is never decoded.
            const int n = int(std::min<quint32>(cell.size, MaxDisplayChars * 4));
            QString text = QString::fromUtf8(cell.data, n).left(MaxDisplayChars);
            text.replace(u'\n', u' ');
            text.remove(u'\r');
            return text;
        }
        break;
    default:
        break;
    }
    // Every other type, and a memo opened for editing, is decoded whole as UTF-8.
    return QString::fromUtf8(cell.data, int(cell.size));
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    // Checked against the cached counts, not the dataset's, so a row the view has not been told
    // about is never read.
    if (!index.isValid() || index.column() >= int(m_columns.size()) || index.row() >= m_rows)
        return {};
    const db::Query *q = dataSet();
    if (!q || !q->isActive())
        return {};
    const Column &column = m_columns[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const db::Cell cell = q->cellAt(index.row(), index.column());
        // Editing a NULL cell starts from an empty input, not from the marker.
        if (cell.isNull && role == Qt::DisplayRole)
            return nullText();
        return displayText(cell, column, role == Qt::EditRole);
    }
    case Qt::TextAlignmentRole:
        // A layout's alignment wins when it has one; otherwise numbers are right-aligned and
        // everything else left-aligned.
        if (m_looks && !m_looks->isEmpty()) {
            if (const QVariant v = m_looks->data(column.name, role); v.isValid())
                return v;
        }
        return db::isNumeric(column.type) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                          : int(Qt::AlignLeft | Qt::AlignVCenter);
    case NullRole:
        return q->cellAt(index.row(), index.column()).isNull;
    case FieldClassRole:
        return column.className;
    case FieldNameRole:
        return column.name;
    case RawBytesRole: {
        const db::Cell c = q->cellAt(index.row(), index.column());
        return c.isNull ? QByteArray() : QByteArray(c.data, int(c.size));
    }
    case Qt::ForegroundRole:
        // The grey of NULL takes precedence over any foreground colour from the looks.
        if (q->cellAt(index.row(), index.column()).isNull)
            return nullColor();
        return m_looks ? m_looks->data(column.name, role) : QVariant();
    case Qt::BackgroundRole:
    case Qt::FontRole:
        return m_looks ? m_looks->data(column.name, role) : QVariant();
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= int(m_columns.size()))
            return {};
        switch (role) {
        case Qt::DisplayRole:
            if (m_looks && !m_looks->isEmpty()) {
                const GridLayoutColumn *look = m_looks->find(m_columns[size_t(section)].name);
                // A layout title replaces the field's display label only when it is non-empty.
                if (look && !look->title.isEmpty())
                    return look->title;
            }
            return m_columns[size_t(section)].label;
        case FieldNameRole:
            return m_columns[size_t(section)].name;
        case FieldClassRole:
            return m_columns[size_t(section)].className;
        default:
            return {};
        }
    }
    // The indicator column: the current row carries the dataset's state.
    if (role != Qt::DisplayRole || section != m_current)
        return {};
    const db::Query *q = dataSet();
    if (!q)
        return {};
    switch (q->state()) {
    case db::DataSetState::Edit:
        return QStringLiteral("I");
    case db::DataSetState::Insert:
        return QStringLiteral("*");
    default:
        return QStringLiteral("\u25B6");
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= int(m_columns.size()))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Column &column = m_columns[size_t(index.column())];
    const GridLayoutColumn *look = m_looks && !m_looks->isEmpty() ? m_looks->find(column.name) : nullptr;
    // A cell is editable only when the model is editable, the field is not read-only and the
    // layout does not mark the column read-only.
    if (m_editable && !column.readOnly && !(look && look->readOnly))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_editable || index.column() >= int(m_columns.size()))
        return false;
    db::Query *q = dataSet();
    if (!q || !q->isActive())
        return false;
    try {
        // In Browse the dataset first moves to the row (setRecNo is one-based, so row 0 is record
        // 1) and enters edit mode. While a record is already being edited or inserted, only that
        // row accepts input.
        if (q->state() == db::DataSetState::Browse) {
            if (index.row() != q->currentRow())
                q->setRecNo(index.row() + 1);
            q->edit();
        } else if (index.row() != q->currentRow()) {
            return false;
        }
        QVariant v = value;
        // An emptied cell of a number, date or binary column means NULL.
        if (v.typeId() == QMetaType::QString && v.toString().isEmpty()
            && !isTextType(m_columns[size_t(index.column())].type))
            v = QVariant();
        db::Field &field = q->field(index.column());
        // Leaving a cell as it was does not make the record modified.
        if (v.isNull() ? field.isNull() : (!field.isNull() && field.asString() == v.toString()))
            return true;
        field.setValue(v);
        return true;
    } catch (const db::DbError &e) {
        db::showError(e);
        return false;
    }
}

QStringList DataSetModel::columnNames() const
{
    QStringList names;
    names.reserve(int(m_columns.size()));
    for (const Column &c : m_columns)
        names << c.name;
    return names;
}

QString DataSetModel::fieldClassName(int column) const
{
    // An out-of-range column gives an empty class name.
    return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)].className : QString();
}

} // namespace grid
