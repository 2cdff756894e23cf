#pragma once

#include "Field.h"
#include "RowStore.h"

#include <QString>

#include <memory>
#include <vector>

namespace db {

// A client-side filter, compiled once per change and evaluated per record.
//
// The language: comparisons "(f = v)", "<", ">", "<=", ">=", "<>", "(NOT f op v)",
// "(f BETWEEN a AND b)", "(f LIKE 'p')", "(f NOT LIKE 'p')", joined by AND / OR with
// parentheses. Field names stand bare or between backquotes (or brackets), a doubled
// backquote standing for one. Literals are numbers (a "." or "," decimal separator, digits
// on either side of it, an optional exponent), or texts between single quotes with inner
// quotes doubled. In LIKE patterns "%" and "*" match any run of
// characters and "_" one character. Numbers, dates ('yyyy-mm-dd'), times and date-times
// compare by the field's type; text compares as text.
//
// As in SQL, a NULL cell (or one that does not read as its field's type) matches no
// comparison, negated or not. A pattern that holds a "*" ignores one final "%", the one the
// grid appends: "libro*%" finds what begins with libro, "*cion%" what ends with cion,
// "*pez*%" what contains pez.
class FilterExpression {
public:
    struct Column {
        QString name;
        int index;
        DataType type;
    };

    virtual ~FilterExpression() = default;

    // Raises a DbError with a clear Spanish message when the text is malformed or names
    // an unknown field.
    static std::unique_ptr<FilterExpression> compile(const QString &text,
                                                     const std::vector<Column> &columns,
                                                     bool caseInsensitive);

    // Keeps no state between calls, so several threads may test records at once.
    virtual bool matches(const RowStore &store, RowStore::Record record) const = 0;

    // A field name as the language writes it: bare when it reads as one name, otherwise
    // between backquotes with inner backquotes doubled ("`nombre completo`", "`AND`").
    static QString quotedName(const QString &name);
    // True when the text is one number literal the language reads ("12", "-0,5", ",5",
    // "5.", "+.5", "1e0001").
    static bool isNumberLiteral(const QString &text);
};

} // namespace db
