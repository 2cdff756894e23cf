/*
 * Forwards compiling, field-name quoting and number checks to filter::FilterParser, so callers of
 * FilterExpression never see the parser.
 */
#include "FilterExpression.h"

#include "FilterParser.h"

namespace db {

std::unique_ptr<FilterExpression> FilterExpression::compile(const QString &text,
                                                            const std::vector<Column> &columns,
                                                            bool caseInsensitive)
{
    // A fresh parser is built for each call, so no state carries over from one compilation to the
    // next.
    return filter::FilterParser(text, columns, caseInsensitive).parse();
}

QString FilterExpression::quotedName(const QString &name)
{
    return filter::FilterParser::quotedName(name);
}

bool FilterExpression::isNumberLiteral(const QString &text)
{
    return filter::FilterParser::isNumberLiteral(text);
}

} // namespace db
