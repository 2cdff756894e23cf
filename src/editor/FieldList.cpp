/*
 * Splits a selected field text into items and turns column names into SQL lines. The constructor
 * walks the text once, sharing its index with quotedItem. columns and alias then read the stored
 * items, and the free functions build names and lines from them.
 */
#include "FieldList.h"

namespace editor {

namespace {

// Only codes 1 to 32 count as blanks, so a NUL character stays part of an item.
bool isSeparatorBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= u' ';
}

// A double-quoted item: doubled quotes stand for one; ends at the closing quote.
QString quotedItem(const QString &text, qsizetype &i)
{
    // Entered with i on the opening quote. Without a closing quote, the item runs to the end of
    // the text.
    QString item;
    ++i;
    while (i < text.size()) {
        if (text.at(i) == u'"') {
            if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                item.append(u'"');
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        item.append(text.at(i++));
    }
    return item;
}

} // namespace

// For «c.id, "a""b" x» the items are c.id, a"b and x. In «a,,b» the empty item between the commas
// is dropped.
FieldList::FieldList(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isSeparatorBlank(text.at(i)))
        ++i;
    while (i < n) {
        QString item;
        if (text.at(i) == u'"') {
            item = quotedItem(text, i);
        } else {
            const qsizetype start = i;
            while (i < n && !isSeparatorBlank(text.at(i)) && text.at(i) != u',')
                ++i;
            item = text.mid(start, i - start);
        }
        item = item.trimmed();
        if (!item.isEmpty())
            m_items.append(item);
        while (i < n && isSeparatorBlank(text.at(i)))
            ++i;
        // At most one comma is consumed per item, so a second comma starts an empty item, which is
        // then dropped.
        if (i < n && text.at(i) == u',') {
            ++i;
            while (i < n && isSeparatorBlank(text.at(i)))
                ++i;
        }
    }
}

QStringList FieldList::columns() const
{
    QStringList result;
    result.reserve(m_items.size());
    for (const QString &item : m_items) {
        // Only the first dot splits, so s.t.c gives t.c.
        const qsizetype dot = item.indexOf(u'.');
        result.append(dot < 0 ? item : item.mid(dot + 1));
    }
    return result;
}

bool FieldList::hasAlias() const
{
    return !m_items.isEmpty() && m_items.first().contains(u'.');
}

QString FieldList::alias() const
{
    return hasAlias() ? m_items.first().left(m_items.first().indexOf(u'.')) : QString();
}

QString SnakeToCamel(const QString &s)
{
    QString out;
    out.reserve(s.size());
    // Starts true so that the first letter is upper-cased. Runs of "_" act as one. A digit after
    // "_" uses up the upper-case turn, so a_1b gives A1b.
    bool upperNext = true;
    for (const QChar c : s) {
        if (c == u'_') {
            upperNext = true;
            continue;
        }
        const char16_t u = c.unicode();
        if (upperNext && u >= u'a' && u <= u'z')
            out.append(QChar(u - 32));
        else if (!upperNext && u >= u'A' && u <= u'Z')
            out.append(QChar(u + 32));
        else
            out.append(c);
        upperNext = false;
    }
    return out;
}

QStringList declareLines(const QStringList &columns, const QString &prefix, const QString &type)
{
    // Width is measured on prefix plus column. With prefix v, columns id and nombre, and type INT,
    // the width is 7 and the first line is "  DECLARE vid     INT;".
    qsizetype width = 0;
    for (const QString &column : columns)
        width = qMax(width, prefix.size() + column.size());
    QStringList lines;
    for (const QString &column : columns) {
        lines.append(QStringLiteral("  DECLARE ") + (prefix + column).leftJustified(width)
                     + u' ' + type + u';');
    }
    return lines;
}

QStringList updateLines(const QString &table, const QStringList &columns, const QString &prefix)
{
    QStringList lines{QStringLiteral("UPDATE ") + table, QStringLiteral("SET")};
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString &column = columns.at(i);
        // The multi-argument arg fills all four markers in one pass, so a "%1" inside a column
        // name is not substituted again. Column id_cliente with prefix v gives "  id_cliente =
        // vIdCliente,".
        lines.append(QStringLiteral("  %1 = %2%3%4")
                         .arg(column, prefix, SnakeToCamel(column),
                              i + 1 < columns.size() ? QStringLiteral(",") : QString()));
    }
    lines.append(QStringLiteral("WHERE"));
    return lines;
}

} // namespace editor
