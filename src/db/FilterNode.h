#pragma once

#include "FilterExpression.h"

#include <memory>
#include <string>
#include <vector>

namespace db::filter {

// SQL's three truth values: a comparison with NULL (or with a value that does not read as
// the field's type) is unknown, and NOT of unknown stays unknown, so it never matches.
enum class Truth : quint8 { False, True, Unknown };

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Between };

// One node of a compiled filter.
class FilterNode : public FilterExpression {
public:
    virtual Truth evaluate(const RowStore &store, RowStore::Record record) const = 0;

    bool matches(const RowStore &store, RowStore::Record record) const final
    {
        return evaluate(store, record) == Truth::True;
    }
};

using NodePtr = std::unique_ptr<FilterNode>;

// A literal of the expression: its UTF-8 text as written (without quotes), or NULL.
struct Literal {
    std::string text;
    bool isNull = false;
};

NodePtr makeConstant(Truth value);
NodePtr makeAnd(std::vector<NodePtr> operands);
NodePtr makeOr(std::vector<NodePtr> operands);
NodePtr makeNot(NodePtr operand);
NodePtr makeIsNull(int column);
NodePtr makeLike(int column, const Literal &pattern, bool caseInsensitive);
// `high` is used by Between only. The literals are read in the field's type once, here;
// one that does not read gives a comparison that never matches.
NodePtr makeComparison(int column, DataType type, CompareOp op, const Literal &low,
                       const Literal &high, bool caseInsensitive);

} // namespace db::filter
