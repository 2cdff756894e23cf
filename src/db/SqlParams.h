#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <vector>

namespace db {

// The named parameters ":name" of a statement text. A colon inside quotes, backquotes or
// comments starts no parameter, and neither do "::" and ":=". Names compare without regard
// to case.
// The placeholder ":name" of a value called `nombre` that SqlParams reads back whole: each
// character a parameter's name cannot hold (a blank, "$", a quote) written as "_".
QString fMarcadorParametro(const QString &nombre);

class SqlParams {
public:
    struct Occurrence {
        int position;   // of the colon, in UTF-16 units of the text
        int length;     // colon included
        int param;      // index into names()
    };

    void parse(const QString &sql);
    const QStringList &names() const { return m_names; }   // distinct, in order of appearance
    int indexOf(const QString &name) const;                // case-insensitive, -1 when missing
    const std::vector<Occurrence> &occurrences() const { return m_occurrences; }

    // The text with every occurrence replaced by literal(param index).
    QByteArray substitute(const QString &sql, const std::function<QByteArray(int)> &literal) const;

private:
    QStringList m_names;
    std::vector<Occurrence> m_occurrences;
    std::unordered_map<QString, int> m_index;   // case-folded name -> index into m_names
};

} // namespace db
