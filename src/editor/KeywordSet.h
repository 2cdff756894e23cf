#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace editor {

// A word list looked up without regard to case in constant time, so that rewriting a large
// text stays linear whatever the size of the list.
class KeywordSet {
public:
    explicit KeywordSet(const QStringList &words);

    bool contains(QStringView word) const;

private:
    QSet<QString> m_upper;
    qsizetype m_minLength = 0;
    qsizetype m_maxLength = 0;
};

} // namespace editor
