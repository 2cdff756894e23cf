#pragma once

#include <QString>
#include <QStringList>

namespace editor {

// The columns of a selected field text such as «c.id_cliente, c.nombre».
class FieldList {
public:
    // Splits the text as the toolkit reads a comma text: items end at commas and at blanks,
    // tabs and line breaks; an item in double quotes is taken whole. Items are trimmed;
    // empty ones are dropped.
    explicit FieldList(const QString &text);

    bool isEmpty() const { return m_items.isEmpty(); }
    const QStringList &items() const { return m_items; }

    // Each item's part after its first "." (the whole item without one).
    QStringList columns() const;

    // True when the first item is qualified; alias() is then its part before the ".".
    bool hasAlias() const;
    QString alias() const;

private:
    QStringList m_items;
};

// nombre_cliente -> NombreCliente: "_" dropped, the letter after it (and the first one)
// upper-cased, every other lower-cased; only a to z change case.
QString SnakeToCamel(const QString &s);

// "  DECLARE " + prefix + column, padded to the longest name, + " " + type + ";" per column.
QStringList declareLines(const QStringList &columns, const QString &prefix, const QString &type);

// "UPDATE table", "SET", one "  column = prefixCamelName," per column (no comma on the
// last), "WHERE".
QStringList updateLines(const QString &table, const QStringList &columns, const QString &prefix);

} // namespace editor
