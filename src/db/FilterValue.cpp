/*
 * Parses the literal forms a filter compares against: decimals kept as digit strings so that they
 * compare exactly at any length, doubles, and date-times and times packed into 64-bit keys that
 * order like their values. Each reader returns false unless the whole text fits its form.
 * readDecimalLiteral also accepts a comma as the point and an exponent, and fills in a double as
 * well.
 */
#include "FilterValue.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace db::filter {

namespace {

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline int sign(qint64 v)
{
    return (v > 0) - (v < 0);
}

inline int compareBytes(std::string_view a, std::string_view b, size_t n)
{
    return n ? std::memcmp(a.data(), b.data(), n) : 0;
}

// Between minDigits and maxDigits decimal digits.
bool readNumber(const char *&p, const char *end, int minDigits, int maxDigits, int &value)
{
    const char *start = p;
    int v = 0;
    // A digit right after maxDigits fails the read, so with maxDigits 2 "123" is rejected instead
    // of being read as 12.
    while (p < end && isDigit(*p) && p - start < maxDigits)
        v = v * 10 + (*p++ - '0');
    if (p - start < minDigits || (p < end && isDigit(*p)))
        return false;
    value = v;
    return true;
}

// "h:mm[:ss[.ffffff]]"; digits of the fraction past the sixth are ignored.
bool readClock(const char *&p, const char *end, int maxHourDigits, int &hours, int &minutes,
               int &seconds, int &micros)
{
    // Seconds and the fraction are optional, so they default to zero.
    seconds = 0;
    micros = 0;
    if (!readNumber(p, end, 1, maxHourDigits, hours))
        return false;
    if (p == end || *p != ':')
        return false;
    ++p;
    if (!readNumber(p, end, 1, 2, minutes) || minutes > 59)
        return false;
    if (p < end && *p == ':') {
        ++p;
        if (!readNumber(p, end, 1, 2, seconds) || seconds > 59)
            return false;
        if (p < end && *p == '.') {
            ++p;
            int digits = 0;
            while (p < end && isDigit(*p)) {
                if (digits < 6) {
                    micros = micros * 10 + (*p - '0');
                    ++digits;
                }
                ++p;
            }
            if (digits == 0)
                return false;
            // Scales the fraction to microseconds: ".5" gives 500000 and ".25" gives 250000.
            for (; digits < 6; ++digits)
                micros *= 10;
        }
    }
    return true;
}

} // namespace

// Needs at least one digit on either side of the point, so "." fails. Leading zeros of the integer
// part and trailing zeros of the fraction are stripped so equal numbers give equal parts:
// "-007.50" gives integer "7", fraction "5", negative.
bool readDecimal(std::string_view text, Decimal &out)
{
    const char *p = text.data();
    const char *end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    const char *intBegin = p;
    while (p < end && isDigit(*p))
        ++p;
    const char *intEnd = p;
    const char *fracBegin = p;
    const char *fracEnd = p;
    if (p < end && *p == '.') {
        fracBegin = ++p;
        while (p < end && isDigit(*p))
            ++p;
        fracEnd = p;
    }
    if (p != end || (intBegin == intEnd && fracBegin == fracEnd))
        return false;
    while (intBegin < intEnd && *intBegin == '0')
        ++intBegin;
    while (fracEnd > fracBegin && fracEnd[-1] == '0')
        --fracEnd;
    out.integer = std::string_view(intBegin, size_t(intEnd - intBegin));
    out.fraction = std::string_view(fracBegin, size_t(fracEnd - fracBegin));
    // -0 and 0 are the same number.
    out.negative = negative && !(out.integer.empty() && out.fraction.empty());
    return true;
}

int compareDecimal(const Decimal &a, const Decimal &b)
{
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    int magnitude;
    if (a.integer.size() != b.integer.size()) {
        magnitude = a.integer.size() < b.integer.size() ? -1 : 1;
    } else if (int c = compareBytes(a.integer, b.integer, a.integer.size())) {
        magnitude = c;
    } else {
        size_t common = std::min(a.fraction.size(), b.fraction.size());
        int f = compareBytes(a.fraction, b.fraction, common);
        // Trailing zeros are gone, so the longer fraction is the larger one.
        magnitude = f ? f : sign(qint64(a.fraction.size()) - qint64(b.fraction.size()));
    }
    // Reduces memcmp's result to -1, 0 or 1 before negatives flip it, since for them the larger
    // magnitude is the smaller number.
    magnitude = sign(magnitude);
    return a.negative ? -magnitude : magnitude;
}

bool readDouble(std::string_view text, double &out)
{
    const char *p = text.data();
    const char *end = p + text.size();
    // std::from_chars takes no leading "+".
    if (p < end && *p == '+')
        ++p;
    if (p == end)
        return false;
    auto [ptr, ec] = std::from_chars(p, end, out, std::chars_format::general);
    return ec == std::errc() && ptr == end;
}

// The key packs the fields in mixed radix: month in 4 bits, day and hour in 5, minute and second
// in 6, microseconds in 20 (999999 < 2^20). So keys order like the moments they stand for.
bool readDateTimeKey(std::string_view text, qint64 &key)
{
    const char *p = text.data();
    const char *end = p + text.size();
    int year, month, day;
    if (!readNumber(p, end, 1, 4, year) || p == end || *p++ != '-')
        return false;
    if (!readNumber(p, end, 1, 2, month) || p == end || *p++ != '-')
        return false;
    if (!readNumber(p, end, 1, 2, day) || month > 12 || day > 31)
        return false;
    int hours = 0, minutes = 0, seconds = 0, micros = 0;
    if (p < end) {
        if (*p != ' ' && *p != 'T')
            return false;
        ++p;
        if (!readClock(p, end, 2, hours, minutes, seconds, micros) || hours > 23)
            return false;
    }
    if (p != end)
        return false;
    qint64 k = year;
    k = k * 16 + month;
    k = k * 32 + day;
    k = k * 32 + hours;
    k = k * 64 + minutes;
    k = k * 64 + seconds;
    key = (k << 20) + micros;
    return true;
}

bool readTimeKey(std::string_view text, qint64 &key)
{
    const char *p = text.data();
    const char *end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    int hours, minutes, seconds, micros;
    if (!readClock(p, end, 9, hours, minutes, seconds, micros) || p != end)
        return false;
    // Example: "-1:30" gives (3600 + 1800) * 1000000 = 5400000000, negated. Hours may have up to 9
    // digits, hence the 64-bit product.
    qint64 k = (qint64(hours) * 3600 + minutes * 60 + seconds) * 1000000 + micros;
    key = negative ? -k : k;
    return true;
}

// Collects all mantissa digits and counts those before the point in `point`, which the exponent
// then shifts.
bool readDecimalLiteral(std::string_view text, DecimalLiteral &out)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);

    const char *p = text.data();
    const char *end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    std::string digits;
    qint64 point = 0;
    while (p < end && isDigit(*p))
        digits += *p++;
    point = qint64(digits.size());
    if (p < end && (*p == '.' || *p == ',')) {
        ++p;
        while (p < end && isDigit(*p))
            digits += *p++;
    }
    if (digits.empty())
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '-' || *p == '+'))
            negativeExponent = *p++ == '-';
        // Leading zeros are any number ("1e0001"); past four digits the value is beyond
        // any column's range.
        const char *exponentBegin = p;
        while (p < end && *p == '0')
            ++p;
        int exponent = 0;
        if (p < end && isDigit(*p)) {
            if (!readNumber(p, end, 1, 4, exponent))
                return false;
        } else if (p == exponentBegin) {
            return false;
        }
        point += negativeExponent ? -exponent : exponent;
    }
    if (p != end)
        return false;

    // Place the decimal point, then trim as readDecimal does.
    std::string integer;
    std::string fraction;
    // Examples: "1.25e1" has digits "125" and point 2, giving "12" and "5"; "5e-3" has point -2,
    // giving fraction "005"; "12e2" has point 4, giving integer "1200".
    if (point <= 0) {
        fraction = std::string(size_t(-point), '0') + digits;
    } else if (point >= qint64(digits.size())) {
        integer = digits + std::string(size_t(point - qint64(digits.size())), '0');
    } else {
        integer = digits.substr(0, size_t(point));
        fraction = digits.substr(size_t(point));
    }
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    fraction.erase(fraction.find_last_not_of('0') + 1);

    out.negative = negative && !(integer.empty() && fraction.empty());
    out.integer = std::move(integer);
    out.fraction = std::move(fraction);

    // The double is read from the trimmed text with the comma turned into a point, sign included.
    std::string plain(text);
    std::replace(plain.begin(), plain.end(), ',', '.');
    if (!readDouble(plain, out.value)) {
        // Out of a double's range: below 1 it underflowed, above it overflowed.
        double magnitude = point <= 0 ? 0.0 : std::numeric_limits<double>::infinity();
        out.value = negative ? -magnitude : magnitude;
    }
    return true;
}

} // namespace db::filter
