#include "FilterExpression.h"

#include "FilterParser.h"

namespace db {

std::unique_ptr<FilterExpression> FilterExpression::compile(const QString &text,
                                                            const std::vector<Column> &columns,
                                                            bool caseInsensitive)
{
    return filter::FilterParser(text, columns, caseInsensitive).parse();
}

} // namespace db
