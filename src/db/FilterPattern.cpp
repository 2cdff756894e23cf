/*
 * Matches filter text against LIKE patterns and orders texts, working on UTF-8 bytes where that
 * gives the same answer and on decoded code points otherwise. The constructor builds two forms of
 * a pattern: code points with two wildcard markers for the decoding matcher, and fixed-length byte
 * segments split at each "any run" for the byte matcher. matches picks one form per call from the
 * text's bytes. Invalid UTF-8 bytes pass through decoding, folding and re-encoding unchanged, so
 * both forms treat them alike.
 */
#include "FilterPattern.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace db::filter {

namespace {

// Bytes that are not valid UTF-8 decode one by one to values past the last code point, so
// they still compare (as themselves) and are never case-folded.
constexpr char32_t InvalidByte = 0x110000;
// Markers in m_items for "_" and for "%" or "*"; both lie above InvalidByte + 255, so no decoded
// value can equal them.
constexpr char32_t AnyOne = 0xFFFFFFFE;
constexpr char32_t AnyRun = 0xFFFFFFFF;

// Maps 'A'..'Z' to 'a'..'z' (0x41 to 0x61) and every other byte, including those from 0x80 up, to
// itself.
constexpr std::array<unsigned char, 256> makeLowerTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = (i >= 'A' && i <= 'Z') ? (unsigned char)(i + 32) : (unsigned char)i;
    return table;
}
constexpr std::array<unsigned char, 256> Lower = makeLowerTable();

// Decodes one code point and advances p past it. A byte that starts no sequence, a sequence cut
// short by end, a bad continuation byte, an overlong form (below `smallest`), a value past
// 0x10FFFF or a surrogate yields InvalidByte plus the lead byte and advances one byte only, so the
// following bytes are read again on their own.
inline char32_t decodeUtf8(const char *&p, const char *end)
{
    const auto b0 = static_cast<unsigned char>(*p);
    if (b0 < 0x80) {
        ++p;
        return b0;
    }
    int length;
    char32_t cp;
    char32_t smallest;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        smallest = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        smallest = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        smallest = 0x10000;
    } else {
        ++p;
        return InvalidByte + b0;
    }
    if (end - p < length) {
        ++p;
        return InvalidByte + b0;
    }
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if ((b & 0xC0) != 0x80) {
            ++p;
            return InvalidByte + b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++p;
        return InvalidByte + b0;
    }
    p += length;
    return cp;
}

// ASCII goes through the table, other code points through Qt's case folding, and the InvalidByte
// range stays as it is so a raw byte keeps its identity.
inline char32_t fold(char32_t c)
{
    if (c < 0x80)
        return Lower[c];
    return c < InvalidByte ? QChar::toCaseFolded(c) : c;
}

// The inverse of decodeUtf8: a value in the InvalidByte range goes out as its single raw byte,
// others as 1 to 4 UTF-8 bytes by range.
void appendUtf8(std::string &out, char32_t c)
{
    if (c >= InvalidByte) {
        out += char(c - InvalidByte);
    } else if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// ORs all bytes together, eight at a time through a memcpy into a 64-bit word and the rest one by
// one; the text is ASCII when no high bit is set. An empty text counts as ASCII.
inline bool isAscii(std::string_view text)
{
    const char *p = text.data();
    const size_t n = text.size();
    quint64 bits = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        bits |= word;
    }
    for (; i < n; ++i)
        bits |= static_cast<unsigned char>(p[i]);
    return !(bits & 0x8080808080808080ULL);
}

} // namespace

// The output can differ in length from the input, since a folded code point may need a different
// number of UTF-8 bytes.
std::string foldCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end)
        appendUtf8(out, fold(decodeUtf8(p, end)));
    return out;
}

// Returns -1, 0 or 1. Case-insensitive, only the text side is folded. Pairs of ASCII bytes go
// through the table; once either byte is not ASCII, one code point is decoded from each side, so
// text "É" folds to "é" and then equals a literal "é".
int compareText(std::string_view text, std::string_view literal, bool caseInsensitive)
{
    if (!caseInsensitive) {
        const size_t common = std::min(text.size(), literal.size());
        if (int c = common ? std::memcmp(text.data(), literal.data(), common) : 0)
            return c < 0 ? -1 : 1;
        return (text.size() > literal.size()) - (text.size() < literal.size());
    }
    const char *a = text.data();
    const char *aEnd = a + text.size();
    const char *b = literal.data();
    const char *bEnd = b + literal.size();
    while (a < aEnd && b < bEnd) {
        const auto x = static_cast<unsigned char>(*a);
        const auto y = static_cast<unsigned char>(*b);
        if (x < 0x80 && y < 0x80) {
            if (Lower[x] != y)
                return Lower[x] < y ? -1 : 1;
            ++a;
            ++b;
            continue;
        }
        const char32_t cx = fold(decodeUtf8(a, aEnd));
        const char32_t cy = decodeUtf8(b, bEnd);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    // The side that still has characters left is the longer one and sorts after: 1 - 0 = 1.
    return (a < aEnd) - (b < bEnd);
}

FilterPattern::FilterPattern(std::string_view pattern, bool caseInsensitive)
    : m_caseInsensitive(caseInsensitive)
{
    // The grid writes what the user typed followed by "%". A user who writes "*" chooses
    // the anchoring: "libro*" begins with, "*cion" ends with, "*pez*" contains; so the
    // appended "%" gives way when the pattern holds a "*".
    if (pattern.size() > 1 && pattern.back() == '%' && pattern.find('*') != pattern.npos)
        pattern.remove_suffix(1);

    // A run such as "%*%" collapses to one AnyRun, and other code points are folded when
    // case-insensitive so that they compare with folded text.
    const char *p = pattern.data();
    const char *end = p + pattern.size();
    while (p < end) {
        char32_t c = decodeUtf8(p, end);
        if (c == '%' || c == '*') {
            m_hasAnyRun = true;
            if (!m_items.empty() && m_items.back() == AnyRun)
                continue;
            c = AnyRun;
        } else if (c == '_') {
            m_hasAnyOne = true;
            c = AnyOne;
        } else if (caseInsensitive) {
            c = fold(c);
        }
        m_items.push_back(c);
    }

    // n AnyRun markers give n + 1 segments: prefix, middles and suffix, any of which may be empty.
    // A "_" takes one placeholder byte flagged in anyOne, which stands for one text byte; so
    // "ab%c_d" gives "ab" and "c", placeholder, "d" with flags 0, 1, 0.
    m_segments.emplace_back();
    for (char32_t c : m_items) {
        Segment &segment = m_segments.back();
        if (c == AnyRun) {
            m_segments.emplace_back();
        } else if (c == AnyOne) {
            segment.bytes += '\0';
            segment.anyOne += '\1';
            segment.hasAnyOne = true;
        } else {
            const size_t before = segment.bytes.size();
            appendUtf8(segment.bytes, c);
            segment.anyOne.append(segment.bytes.size() - before, '\0');
        }
    }
    // Records the first and last fixed bytes for findSegment; a segment of only "_" keeps first at
    // npos. foldOf sets 0x20 for a lower-case letter when case-insensitive, because the text byte
    // may come in either case.
    for (Segment &segment : m_segments) {
        for (size_t i = 0; i < segment.size(); ++i) {
            if (segment.anyOne[i])
                continue;
            if (segment.first == std::string::npos)
                segment.first = i;
            segment.last = i;
        }
        auto foldOf = [&](size_t i) -> unsigned char {
            const char c = segment.bytes[i];
            return caseInsensitive && c >= 'a' && c <= 'z' ? 0x20 : 0;
        };
        if (segment.first != std::string::npos) {
            segment.foldFirst = foldOf(segment.first);
            segment.foldLast = foldOf(segment.last);
        }
    }
}

bool FilterPattern::matches(std::string_view text) const
{
    // Byte matching is exact for UTF-8 except that a "_" stands for a whole character and
    // case folding works on characters: those need plain ASCII text.
    const bool bytesWill = (!m_caseInsensitive && !m_hasAnyOne) || isAscii(text);
    return bytesWill ? matchesBytes(text) : matchesCodePoints(text);
}

// `text` must hold at least segment.size() bytes. Case-insensitive, each text byte is lowered
// through the table before it is compared with the already folded pattern byte.
bool FilterPattern::segmentAt(const char *text, const Segment &segment) const
{
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    const auto *b = reinterpret_cast<const unsigned char *>(segment.bytes.data());
    const size_t n = segment.size();
    if (!segment.hasAnyOne) {
        if (!m_caseInsensitive)
            return n == 0 || std::memcmp(t, b, n) == 0;
        for (size_t i = 0; i < n; ++i) {
            if (Lower[t[i]] != b[i])
                return false;
        }
        return true;
    }
    for (size_t i = 0; i < n; ++i) {
        if (segment.anyOne[i])
            continue;
        if ((m_caseInsensitive ? Lower[t[i]] : t[i]) != b[i])
            return false;
    }
    return true;
}

// Returns the leftmost start in [from, to - n] where the segment matches, or npos. With SSE2, from
// 0, to 40 and n 5 give lastStart 35: the vector loop tests starts 0-15 and 16-31, and the scalar
// loop tests 32-35.
size_t FilterPattern::findSegment(std::string_view text, size_t from, size_t to,
                                  const Segment &segment) const
{
    const size_t n = segment.size();
    if (n > to - from)
        return std::string_view::npos;
    if (segment.first == std::string::npos)
        return from; // only "_": any place will do
    // Candidates are the places where the segment's first and last fixed bytes both fit
    // (in either case for a letter: ORing 0x20 maps exactly the two cases of a letter onto
    // its lower case), tried 16 at a time where the processor allows.
    const char *s = text.data();
    const size_t lastStart = to - n;
    const size_t a = segment.first;
    const size_t b = segment.last;
    const auto firstByte = static_cast<unsigned char>(segment.bytes[a]);
    const auto lastByte = static_cast<unsigned char>(segment.bytes[b]);
    size_t at = from;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i wantFirst = _mm_set1_epi8(char(firstByte));
    const __m128i wantLast = _mm_set1_epi8(char(lastByte));
    const __m128i foldFirst = _mm_set1_epi8(char(segment.foldFirst));
    const __m128i foldLast = _mm_set1_epi8(char(segment.foldLast));
    // at + 15 <= lastStart keeps all 16 starts valid, so neither load reads a byte at or past
    // `to`.
    for (; at + 15 <= lastStart; at += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at + a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at + b));
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(x, foldFirst), wantFirst),
                          _mm_cmpeq_epi8(_mm_or_si128(y, foldLast), wantLast))));
        // Lowest bit first keeps the result leftmost; mask &= mask - 1 clears the bit just tried.
        while (mask) {
            const size_t candidate = at + size_t(std::countr_zero(mask));
            if (segmentAt(s + candidate, segment))
                return candidate;
            mask &= mask - 1;
        }
    }
#endif
    for (; at <= lastStart; ++at) {
        if ((static_cast<unsigned char>(s[at + a]) | segment.foldFirst) == firstByte
            && (static_cast<unsigned char>(s[at + b]) | segment.foldLast) == lastByte
            && segmentAt(s + at, segment)) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Example: "ab%c%d" against "abxcyd": "ab" and "d" are checked at the two ends, then "c" is looked
// for in "xcy" and found at 3.
bool FilterPattern::matchesBytes(std::string_view text) const
{
    const char *s = text.data();
    const size_t n = text.size();
    if (!m_hasAnyRun) {
        const Segment &whole = m_segments.front();
        return n == whole.size() && segmentAt(s, whole);
    }
    // Fixed-length segments between wildcards: the prefix and suffix are anchored, and
    // finding each middle segment at its leftmost place leaves the most room for the rest.
    const Segment &prefix = m_segments.front();
    const Segment &suffix = m_segments.back();
    // Prefix and suffix may not overlap, or one text byte would serve both.
    if (prefix.size() + suffix.size() > n)
        return false;
    if (!segmentAt(s, prefix) || !segmentAt(s + n - suffix.size(), suffix))
        return false;
    size_t from = prefix.size();
    const size_t to = n - suffix.size();
    for (size_t i = 1; i + 1 < m_segments.size(); ++i) {
        const size_t at = findSegment(text, from, to, m_segments[i]);
        if (at == std::string_view::npos)
            return false;
        from = at + m_segments[i].size();
    }
    return true;
}

// On a mismatch the text goes back to where the latest AnyRun began swallowing, one code point
// further on, and the pattern goes back to the item after that AnyRun. Example: "a%b" against
// "axb": "a" matches, AnyRun sets the resume point at "x", "x" fails against "b", the resume point
// moves past "x", and "b" matches.
bool FilterPattern::matchesCodePoints(std::string_view text) const
{
    const char *s = text.data();
    const char *end = s + text.size();
    const size_t count = m_items.size();
    size_t p = 0;
    // Where to resume after the last "any run": the pattern item after it, and the text
    // position it has swallowed up to.
    size_t resumeItem = size_t(-1);
    const char *resumeText = nullptr;
    while (s < end) {
        if (p < count && m_items[p] == AnyRun) {
            resumeItem = ++p;
            resumeText = s;
            continue;
        }
        if (p < count) {
            const char *next = s;
            char32_t c = decodeUtf8(next, end);
            if (m_caseInsensitive)
                c = fold(c);
            if (m_items[p] == AnyOne || m_items[p] == c) {
                ++p;
                s = next;
                continue;
            }
        }
        // No AnyRun has been seen, so the mismatch cannot be absorbed.
        if (resumeItem == size_t(-1))
            return false;
        p = resumeItem;
        decodeUtf8(resumeText, end);
        s = resumeText;
    }
    // Trailing AnyRun items match the empty rest; any other item still left means the text ran out
    // first.
    while (p < count && m_items[p] == AnyRun)
        ++p;
    return p == count;
}

} // namespace db::filter
