#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db::filter {

// Text matching for the filter. Texts are UTF-8; without regard to case, code points are
// compared case-folded. Plain ASCII goes through a lookup table; only texts with other
// bytes are decoded code point by code point. Nothing here allocates per call.

// The text with every code point case-folded (for literals, once per compile).
std::string foldCase(std::string_view text);

// Orders two texts by code point; `literal` must already be folded when caseInsensitive.
int compareText(std::string_view text, std::string_view literal, bool caseInsensitive);

// A LIKE pattern: "%" and "*" match any run of characters, "_" exactly one.
class FilterPattern {
public:
    FilterPattern(std::string_view pattern, bool caseInsensitive);

    bool matches(std::string_view text) const;

private:
    // A run of the pattern between two "any run" wildcards: its bytes (folded), and
    // whether each byte is a "_".
    struct Segment {
        std::string bytes;
        std::string anyOne;
        bool hasAnyOne = false;
        // The first and last bytes that are not "_", looked for first when searching;
        // with 0x20 in `fold` when a letter may come in either case.
        size_t first = std::string::npos;
        size_t last = 0;
        unsigned char foldFirst = 0;
        unsigned char foldLast = 0;

        size_t size() const { return bytes.size(); }
    };

    bool matchesBytes(std::string_view text) const;
    bool matchesCodePoints(std::string_view text) const;
    bool segmentAt(const char *text, const Segment &segment) const;
    size_t findSegment(std::string_view text, size_t from, size_t to,
                       const Segment &segment) const;

    bool m_caseInsensitive;
    bool m_hasAnyOne = false;
    bool m_hasAnyRun = false;
    // The pattern for decoded matching: code points with the two wildcards below.
    std::vector<char32_t> m_items;
    // The pattern as prefix, middle segments and suffix around the "any run" wildcards
    // (all in m_segments when there is none).
    std::vector<Segment> m_segments;
};

} // namespace db::filter
