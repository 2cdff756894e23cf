/*
 * Keeps the looks a layout gives columns, for the model to ask per cell. set fills two hashes, one
 * by exact name and one from the lower-cased name to an exact name. lookOf tries the exact name
 * first, then the folded one, and both find and data go through it.
 */
#include "GridLayoutColumns.h"

namespace grid {

void GridLayoutColumns::clear()
{
    m_byField.clear();
    m_byFolded.clear();
}

void GridLayoutColumns::set(const GridLayoutColumn &column)
{
    Look look{column, QFont(), false};
    // hasFont stays false for an empty string or one QFont cannot parse, so data then leaves the
    // grid's font alone.
    if (!column.font.isEmpty())
        look.hasFont = look.font.fromString(column.font);
    m_byField.insert(column.fieldName, look);
    // A later name that folds the same way wins: after set("id") and then set("ID"), a lookup of
    // "Id" finds the look of "ID".
    m_byFolded.insert(column.fieldName.toLower(), column.fieldName);
}

QHash<QString, GridLayoutColumns::Look>::const_iterator GridLayoutColumns::lookOf(const QString &fieldName) const
{
    const auto it = m_byField.constFind(fieldName);
    if (it != m_byField.cend())
        return it;
    const auto folded = m_byFolded.constFind(fieldName.toLower());
    return folded == m_byFolded.cend() ? m_byField.cend() : m_byField.constFind(*folded);
}

const GridLayoutColumn *GridLayoutColumns::find(const QString &fieldName) const
{
    const auto it = lookOf(fieldName);
    return it == m_byField.cend() ? nullptr : &it->column;
}

QVariant GridLayoutColumns::data(const QString &fieldName, int role) const
{
    if (m_byField.isEmpty())
        return {};
    const auto it = lookOf(fieldName);
    if (it == m_byField.cend())
        return {};
    switch (role) {
    case Qt::BackgroundRole:
        return it->column.color.isValid() ? QVariant(it->column.color) : QVariant();
    case Qt::ForegroundRole:
        return it->column.fontColor.isValid() ? QVariant(it->column.fontColor) : QVariant();
    case Qt::FontRole:
        return it->hasFont ? QVariant(it->font) : QVariant();
    case Qt::TextAlignmentRole:
        return it->column.alignment != 0 ? QVariant(it->column.alignment) : QVariant();
    default:
        return {};
    }
}

} // namespace grid
