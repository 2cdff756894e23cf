#pragma once

#include "GridLayoutColumn.h"

#include <QFont>
#include <QHash>
#include <QVariant>

namespace grid {

// The looks a layout gives columns beyond order, width and visibility: title, colours,
// font, alignment and read-only, by field name, so that they hold whenever a dataset with
// that field is shown: "id" and "ID" of one result each keep their own look, and a name
// in another case finds the look when no column has the very name. The grid's model asks
// it per cell.
class GridLayoutColumns {
public:
    bool isEmpty() const { return m_byField.isEmpty(); }
    void clear();
    void set(const GridLayoutColumn &column);
    const GridLayoutColumn *find(const QString &fieldName) const;

    // The value of a display role the look decides (background, foreground, font,
    // alignment); invalid when the grid's default applies.
    QVariant data(const QString &fieldName, int role) const;

private:
    struct Look {
        GridLayoutColumn column;
        QFont font;
        bool hasFont = false;
    };
    QHash<QString, Look>::const_iterator lookOf(const QString &fieldName) const;

    QHash<QString, Look> m_byField;      // by the very name
    QHash<QString, QString> m_byFolded;  // lower-cased name -> a very name
};

} // namespace grid
