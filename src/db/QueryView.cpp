// Client-side filter and sort of a query: which records are visible, in which order.
#include "Query.h"

#include "FilterExpression.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

namespace db {

namespace {

inline unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

} // namespace

void Query::setFilter(const QString &expression)
{
    if (!isActive() || expression.trimmed().isEmpty()) {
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
    for (const QString &part : names.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const Field *f = findField(words.first());
        if (!f)
            continue;
        const bool descending = words.size() > 1 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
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

    if (!filtering && m_sortFields.empty() && m_deletedCount == 0 && m_baseOrder.empty()) {
        m_viewActive = false;
        m_view.clear();
        m_view.shrink_to_fit();
    } else {
        m_view.clear();
        m_view.reserve(m_rows.size() - m_deletedCount);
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
    // Keys are prepared once per record, not once per comparison: numbers parsed, texts
    // lowered into one buffer so that comparing them is a plain memcmp.
    struct Key {
        int column;
        bool descending;
        bool numeric;
        std::vector<double> numbers;
        std::vector<Cell> texts;            // NULL marks; for texts, the lowered bytes
        std::unique_ptr<char[]> lowered;    // survives the move of the key
    };
    std::vector<Key> keys;
    for (const auto &[column, descending] : m_sortFields) {
        Key k{column, descending, isNumeric(m_fields[size_t(column)]->dataType()), {}, {}, {}};
        if (k.numeric)
            k.numbers.resize(m_rows.size());
        k.texts.resize(m_rows.size());
        if (!k.numeric) {
            size_t total = 0;
            for (quint32 i : m_view)
                total += m_store.cell(m_rows[i], column).size;
            k.lowered.reset(new char[std::max<size_t>(total, 1)]);
        }
        size_t used = 0;
        for (quint32 i : m_view) {
            const Cell c = m_store.cell(m_rows[i], column);
            k.texts[i].isNull = c.isNull;
            if (c.isNull)
                continue;
            if (k.numeric) {
                std::from_chars(c.data, c.data + c.size, k.numbers[i]);
            } else {
                char *out = k.lowered.get() + used;
                for (quint32 b = 0; b < c.size; ++b)
                    out[b] = char(lowerAscii(static_cast<unsigned char>(c.data[b])));
                k.texts[i].size = c.size;
                k.texts[i].data = out;
                used += c.size;
            }
        }
        keys.push_back(std::move(k));
    }
    std::stable_sort(m_view.begin(), m_view.end(), [&](quint32 a, quint32 b) {
        for (const Key &k : keys) {
            const Cell &ca = k.texts[a];
            const Cell &cb = k.texts[b];
            int r;
            if (ca.isNull || cb.isNull) {
                r = ca.isNull == cb.isNull ? 0 : (ca.isNull ? -1 : 1);
            } else if (k.numeric) {
                r = k.numbers[a] < k.numbers[b] ? -1 : (k.numbers[a] > k.numbers[b] ? 1 : 0);
            } else {
                const int c = std::memcmp(ca.data, cb.data, std::min(ca.size, cb.size));
                r = c != 0 ? c : (ca.size < cb.size ? -1 : (ca.size > cb.size ? 1 : 0));
            }
            if (r != 0)
                return k.descending ? r > 0 : r < 0;
        }
        return false;
    });
}

} // namespace db
