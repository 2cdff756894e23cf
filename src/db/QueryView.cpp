// Client-side filter and sort of a query: which records are visible, in which order.
#include "Query.h"

#include "FilterExpression.h"
#include "FilterScan.h"
#include "RecordSorter.h"

namespace db {

void Query::setFilter(const QString &expression)
{
    if (!isActive() || expression.trimmed().isEmpty()) {
        m_filterError.reset();
        m_filterText = expression;
        m_filterExpr.reset();
        if (isActive() && m_filtered)
            rebuildView();
        return;
    }
    std::vector<FilterExpression::Column> columns;
    columns.reserve(m_fields.size());
    for (const auto &f : m_fields)
        columns.push_back({f->fieldName(), f->index(), f->dataType()});
    // Compiling first: a malformed text raises and leaves the previous filter in force.
    auto compiled = FilterExpression::compile(expression, columns, m_caseInsensitive);
    m_filterError.reset();
    m_filterText = expression;
    m_filterExpr = std::move(compiled);
    if (m_filtered)
        rebuildView();
}

void Query::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    if (isActive())
        rebuildView();
}

void Query::setFilterCaseInsensitive(bool on)
{
    if (m_caseInsensitive == on)
        return;
    m_caseInsensitive = on;
    if (isActive() && m_filterExpr)
        setFilter(m_filterText);
}

void Query::setOnFilterRecord(std::function<bool(const Query &)> accept)
{
    m_onFilterRecord = std::move(accept);
    if (isActive() && m_filtered)
        rebuildView();
}

void Query::setIndexFieldNames(const QString &names)
{
    m_indexFieldNames = names;
    if (!isActive())
        return;
    m_sortFields.clear();
    // Each entry is a field name, which may hold blanks, optionally followed by ASC or DESC.
    for (const QString &part : names.split(u';', Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        bool descending = false;
        for (const QLatin1String word : {QLatin1String(" DESC"), QLatin1String(" ASC")}) {
            if (name.endsWith(word, Qt::CaseInsensitive)) {
                descending = word == QLatin1String(" DESC");
                name = name.chopped(word.size()).trimmed();
                break;
            }
        }
        const Field *f = findField(name);
        if (f)
            m_sortFields.emplace_back(f->index(), descending);
    }
    rebuildView();
}

bool Query::recordAccepted(qint64 rowIndex)
{
    const RowStore::Record rec = m_rows[size_t(rowIndex)];
    if (!rec)
        return false;
    if (!m_filtered)
        return true;
    if (m_filterExpr && !m_filterExpr->matches(m_store, rec))
        return false;
    if (m_onFilterRecord) {
        m_scanRow = rowIndex;
        const bool ok = m_onFilterRecord(*this);
        m_scanRow = -1;
        return ok;
    }
    return true;
}

void Query::rebuildView()
{
    const Bookmark current = bookmark();
    const bool filtering = m_filtered && (m_filterExpr || m_onFilterRecord);
    m_heldBack = false;

    if (!filtering && m_sortFields.empty() && m_deletedCount == 0 && m_baseOrder.empty()) {
        m_viewActive = false;
        m_view.clear();
        m_view.shrink_to_fit();
    } else {
        m_view.clear();
        m_view.reserve(m_rows.size() - m_deletedCount);
        if (filtering && !m_onFilterRecord) {
            // The compiled filter alone may test the records on several threads; the
            // callback positions the query on each record, so it is asked on this one.
            const FilterScan scan(*m_filterExpr, m_store, m_rows);
            if (m_baseOrder.empty())
                scan.selectAll(m_view);
            else
                scan.select(m_baseOrder, m_view);
        } else {
            auto consider = [&](quint32 i) {
                if (filtering ? recordAccepted(qint64(i)) : m_rows[i] != nullptr)
                    m_view.push_back(i);
            };
            if (m_baseOrder.empty()) {
                for (size_t i = 0; i < m_rows.size(); ++i)
                    consider(quint32(i));
            } else {
                // Records inserted inside the result keep the place they were inserted at.
                for (quint32 i : m_baseOrder)
                    consider(i);
            }
        }
        if (!m_sortFields.empty())
            sortView();
        m_viewActive = true;
    }

    const int row = rowOfBookmark(current);
    m_position = row >= 0 ? row : (visibleCount() > 0 ? 0 : -1);
    m_bof = row < 0;
    m_eof = visibleCount() == 0;
    notifyDataSetChanged();
}

void Query::sortView()
{
    // One stable pass a column, the last column first: the first one decides, the next ones
    // order what it leaves equal.
    const RecordSorter sorter(m_store, m_rows);
    for (auto it = m_sortFields.rbegin(); it != m_sortFields.rend(); ++it) {
        const auto [column, descending] = *it;
        if (isNumeric(m_fields[size_t(column)]->dataType()))
            sorter.sortByNumber(m_view, column, descending);
        else
            sorter.sortByText(m_view, column, descending);
    }
}

} // namespace db
