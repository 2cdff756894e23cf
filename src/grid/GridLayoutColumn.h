#pragma once

#include <QColor>
#include <QString>

namespace grid {

// One column of a saved grid layout, matched to the dataset by its field name (and, when a
// result repeats a name, by which of them it is). Empty or
// invalid looks (colour, font, alignment) mean "as the grid draws it by default".
struct GridLayoutColumn {
    QString fieldName;
    int occurrence = 0;     // which of the result's columns of that very name ("select a.id, b.id")
    QString title;          // the caption of its title
    int width = 64;         // pixels, also kept while the column is hidden
    bool visible = true;
    QColor color;           // cell background
    QColor fontColor;
    QString font;           // QFont::toString()
    int alignment = 0;      // Qt::Alignment of the cells
    bool readOnly = false;

    bool operator==(const GridLayoutColumn &) const = default;
};

} // namespace grid
