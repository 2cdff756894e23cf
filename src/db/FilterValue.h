#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>

namespace db::filter {

// Readers of the server's text form of a cell, used by the filter per record: they never
// allocate. Each returns false when the text is not of the expected form.

// An exact decimal number as its digit runs, without leading zeros in the integer part nor
// trailing zeros in the fraction, so that numbers of any size compare exactly.
struct Decimal {
    bool negative = false;
    std::string_view integer;
    std::string_view fraction;
};

// "-12", "12.50", "+.5", "007". No exponent, no decimal comma.
bool readDecimal(std::string_view text, Decimal &out);
int compareDecimal(const Decimal &a, const Decimal &b);

// "1.5e+20", "-3", "0.25".
bool readDouble(std::string_view text, double &out);

// Dates "yyyy-mm-dd" and date-times "yyyy-mm-dd hh:mm[:ss[.ffffff]]" as one ordered key;
// a date alone is its midnight. The zero date reads as the lowest key.
bool readDateTimeKey(std::string_view text, qint64 &key);

// Times "[-]h:mm[:ss[.ffffff]]", hours beyond 24 allowed, as signed microseconds.
bool readTimeKey(std::string_view text, qint64 &key);

// A number as the user typed it: "." or "," as decimal separator with digits on either side
// (",5", "5."), an optional exponent of up to four digits past its leading zeros.
// Kept both exactly and as a double (for cells that only read as doubles).
struct DecimalLiteral {
    bool negative = false;
    std::string integer;
    std::string fraction;
    double value = 0;

    Decimal view() const { return {negative, integer, fraction}; }
};

bool readDecimalLiteral(std::string_view text, DecimalLiteral &out);

} // namespace db::filter
