#include "SqlParams.h"

namespace db {

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

void SqlParams::parse(const QString &sql)
{
    m_names.clear();
    m_occurrences.clear();
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // Quoted text or name: doubled quotes stay inside, a backslash escapes in strings.
            ++i;
            while (i < n) {
                if (c != u'`' && sql[i] == u'\\') {
                    i += 2;
                    continue;
                }
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'#' || (c == u'-' && i + 1 < n && sql[i + 1] == u'-'
                                 && (i + 2 >= n || sql[i + 2].isSpace()))) {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == u':') {
            if (i + 1 < n && (sql[i + 1] == u':' || sql[i + 1] == u'=')) {
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1);
                int index = indexOf(name);
                if (index < 0) {
                    index = int(m_names.size());
                    m_names.append(name);
                }
                m_occurrences.push_back({i, j - i, index});
            }
            i = j;
        } else {
            ++i;
        }
    }
}

int SqlParams::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArray SqlParams::substitute(const QString &sql, const std::function<QByteArray(int)> &literal) const
{
    if (m_occurrences.empty())
        return sql.toUtf8();
    QByteArray out;
    out.reserve(sql.size() + 16 * int(m_occurrences.size()));
    int from = 0;
    for (const Occurrence &o : m_occurrences) {
        out += QStringView(sql).mid(from, o.position - from).toUtf8();
        out += literal(o.param);
        from = o.position + o.length;
    }
    out += QStringView(sql).mid(from).toUtf8();
    return out;
}

} // namespace db
