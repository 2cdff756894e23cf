#pragma once

#include "db/DataSource.h"
#include "db/Field.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>

#include <vector>

namespace db {
class Query;
} // namespace db

namespace grid {

class GridLayoutColumns;

// Adapts the dataset behind a data source for a view. Rows are not copied: every cell is
// read from the dataset when the view asks for it, and its bytes become text only then.
// The row and column counts are the ones of the last reset, so a view never sees them
// change without a notification (the dataset may change while its controls are disabled).
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A NULL cell shows nullText() in the display role, greyed (foreground role); its edit
    // role is empty, and NullRole tells it from a text that happens to read so.
    enum Roles {
        NullRole = Qt::UserRole + 1,   // bool: the cell is NULL
        FieldClassRole,                // QString: "TIntegerField", "TWideStringField"...
        FieldNameRole,                 // QString
        RawBytesRole,                  // QByteArray: the server's bytes, null for NULL
    };

    static QString nullText() { return QStringLiteral("(NULL)"); }
    static QColor nullColor();

    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return m_source; }
    db::Query *dataSet() const;

    // Cells can be edited (through the dataset) when this is on and the field allows it.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    // The looks a saved layout gives columns by field name (title, colours, font,
    // alignment, read-only); call columnLooksChanged() after changing them.
    void setColumnLooks(const GridLayoutColumns *looks) { m_looks = looks; }
    void columnLooksChanged();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Names of the columns of the last reset, in field order.
    QStringList columnNames() const;
    QString fieldClassName(int column) const;

    // Cells turned into text since the counter was last reset: only cells a view shows
    // should ever be converted.
    quint64 conversions() const { return m_conversions; }
    void resetConversions() { m_conversions = 0; }

signals:
    // After a reset that brought a different set of columns than the last ones shown
    // (another statement opened); a closed dataset shows no columns and changes nothing.
    void columnsChanged();

private:
    struct Column {
        QString name;
        QString label;
        QString className;
        db::DataType type;
        bool readOnly;
    };

    void onDataSetChanged();
    // Rows streaming in are inserted, never a reset: the view keeps its place and selection.
    void onRowsAppended(int first, int count);
    void onRecordChanged(int row);
    void onStateChanged();
    void onCurrentChanged();
    void reload();
    QString displayText(const db::Cell &cell, const Column &column, bool forEditing) const;

    QPointer<db::DataSource> m_source;
    std::vector<Column> m_columns;
    QStringList m_lastColumns;
    int m_rows = 0;
    int m_current = -1;
    bool m_editable = false;
    const GridLayoutColumns *m_looks = nullptr;
    mutable quint64 m_conversions = 0;
};

} // namespace grid
