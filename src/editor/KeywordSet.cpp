#include "KeywordSet.h"

namespace editor {

KeywordSet::KeywordSet(const QStringList &words)
{
    for (const QString &word : words) {
        if (word.isEmpty())
            continue;
        m_upper.insert(word.toUpper());
        m_minLength = m_minLength == 0 ? word.size() : qMin(m_minLength, word.size());
        m_maxLength = qMax(m_maxLength, word.size());
    }
}

bool KeywordSet::contains(QStringView word) const
{
    // Most words of a text are names longer or shorter than any keyword: no copy for them.
    if (word.size() < m_minLength || word.size() > m_maxLength)
        return false;
    // Keywords are ASCII, and only ASCII letters change case here: Unicode's mapping would
    // make names keywords ("ſelect" and "ıf" upper-case to SELECT and IF). The word is
    // upper-cased into a buffer on the stack, read in place.
    constexpr qsizetype kBuffer = 64;
    if (word.size() > kBuffer)
        return false;
    char16_t upper[kBuffer];
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c >= 0x80)
            return false;
        upper[i] = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    }
    return m_upper.contains(QString::fromRawData(reinterpret_cast<const QChar *>(upper), word.size()));
}

} // namespace editor
