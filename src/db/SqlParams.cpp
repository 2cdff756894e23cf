/*
 * Collects the named parameters that SqlLexer finds into distinct names and their occurrences,
 * then rebuilds the text as UTF-8 with each occurrence replaced by a literal. Call substitute with
 * the same text that parse read, because occurrences are UTF-16 positions within it.
 */
#include "SqlParams.h"

#include "SqlLexer.h"

namespace db {

// Produces ":a_b" for "a b"; an empty name gives ":_", so the colon is never left alone.
QString fMarcadorParametro(const QString &nombre)
{
    QString marcador = QStringLiteral(":");
    marcador.reserve(nombre.size() + 1);
    for (const QChar c : nombre)
        marcador += SqlLexer::isParameterChar(c) ? c : QChar(u'_');
    if (marcador.size() == 1)
        marcador += u'_';
    return marcador;
}

void SqlParams::parse(const QString &sql)
{
    m_names.clear();
    m_occurrences.clear();
    m_index.clear();
    SqlLexer lexer(sql);
    for (SqlToken t; lexer.next(t);) {
        if (t.kind != SqlTokenKind::Parameter)
            continue;
        const QString name = sql.mid(t.start + 1, t.length - 1);
        // The first spelling is kept; ":ID" after ":id" reuses index 0.
        const auto [it, added] = m_index.try_emplace(name.toCaseFolded(), int(m_names.size()));
        if (added)
            m_names.append(name);
        m_occurrences.push_back({int(t.start), int(t.length), it->second});
    }
}

int SqlParams::indexOf(const QString &name) const
{
    const auto it = m_index.find(name.toCaseFolded());
    return it == m_index.end() ? -1 : it->second;
}

QByteArray SqlParams::substitute(const QString &sql, const std::function<QByteArray(int)> &literal) const
{
    if (m_occurrences.empty())
        return sql.toUtf8();
    QByteArray out;
    out.reserve(sql.size() + 16 * int(m_occurrences.size()));
    int from = 0;
    for (const Occurrence &o : m_occurrences) {
        // Each slice is converted separately, so multi-byte characters never shift the UTF-16
        // positions used for the following slices.
        out += QStringView(sql).mid(from, o.position - from).toUtf8();
        out += literal(o.param);
        from = o.position + o.length;
    }
    out += QStringView(sql).mid(from).toUtf8();
    return out;
}

} // namespace db
