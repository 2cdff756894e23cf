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
    // ASCII words are upper-cased into a buffer on the stack, read in place.
    constexpr qsizetype kBuffer = 64;
    if (word.size() <= kBuffer) {
        char16_t upper[kBuffer];
        bool ascii = true;
        for (qsizetype i = 0; i < word.size() && ascii; ++i) {
            const char16_t c = word[i].unicode();
            ascii = c < 0x80;
            upper[i] = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
        }
        if (ascii)
            return m_upper.contains(QString::fromRawData(reinterpret_cast<const QChar *>(upper), word.size()));
    }
    return m_upper.contains(word.toString().toUpper());
}

} // namespace editor
