/*
 * Builds and evaluates the node tree of a compiled filter with SQL three-valued logic. Each leaf
 * reads one cell from the RowStore and returns True, False or Unknown, and And, Or and Not combine
 * those results. The factory functions read the literals in the field's type once, at build time,
 * and choose the comparison class by DataType. A literal that is NULL or unreadable becomes a
 * constant Unknown. The comparison leaves share decide and order, which turn a three-way ordering
 * into the truth of the operator.
 */
#include "FilterNode.h"

#include "FilterPattern.h"
#include "FilterValue.h"

namespace db::filter {

namespace {

inline Truth truth(bool value)
{
    return value ? Truth::True : Truth::False;
}

// `compare(high)` orders the cell's value against the low (or the high) literal.
template<typename Compare>
inline Truth decide(CompareOp op, Compare compare)
{
    const int c = compare(false);
    switch (op) {
    case CompareOp::Equal:
        return truth(c == 0);
    case CompareOp::NotEqual:
        return truth(c != 0);
    case CompareOp::Less:
        return truth(c < 0);
    case CompareOp::LessEqual:
        return truth(c <= 0);
    case CompareOp::Greater:
        return truth(c > 0);
    case CompareOp::GreaterEqual:
        return truth(c >= 0);
    case CompareOp::Between:
        return truth(c >= 0 && compare(true) <= 0);
    }
    // Only reached for a value outside the CompareOp enumerators.
    return Truth::Unknown;
}

template<typename T>
inline int order(T a, T b)
{
    // Gives -1, 0 or 1 from two comparisons, with no subtraction that could overflow.
    return (a > b) - (a < b);
}

// Strips spaces and tabs only, at both ends. It is applied to date and time literals before they
// are read.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

class Constant final : public FilterNode {
public:
    explicit Constant(Truth value) : m_value(value) {}
    Truth evaluate(const RowStore &, RowStore::Record) const override { return m_value; }

private:
    Truth m_value;
};

class And final : public FilterNode {
public:
    explicit And(std::vector<NodePtr> operands) : m_operands(std::move(operands)) {}
    Truth evaluate(const RowStore &store, RowStore::Record record) const override
    {
        // Any False operand decides the result at once and skips the rest. Otherwise any Unknown
        // wins over True, so True AND Unknown gives Unknown and Unknown AND False gives False.
        Truth result = Truth::True;
        for (const NodePtr &operand : m_operands) {
            const Truth t = operand->evaluate(store, record);
            if (t == Truth::False)
                return Truth::False;
            if (t == Truth::Unknown)
                result = Truth::Unknown;
        }
        return result;
    }

private:
    std::vector<NodePtr> m_operands;
};

class Or final : public FilterNode {
public:
    explicit Or(std::vector<NodePtr> operands) : m_operands(std::move(operands)) {}
    Truth evaluate(const RowStore &store, RowStore::Record record) const override
    {
        // Mirrors And: any True decides at once, and otherwise any Unknown wins over False.
        Truth result = Truth::False;
        for (const NodePtr &operand : m_operands) {
            const Truth t = operand->evaluate(store, record);
            if (t == Truth::True)
                return Truth::True;
            if (t == Truth::Unknown)
                result = Truth::Unknown;
        }
        return result;
    }

private:
    std::vector<NodePtr> m_operands;
};

class Not final : public FilterNode {
public:
    explicit Not(NodePtr operand) : m_operand(std::move(operand)) {}
    Truth evaluate(const RowStore &store, RowStore::Record record) const override
    {
        // Unknown stays Unknown, so NOT never turns a NULL comparison into a match.
        switch (m_operand->evaluate(store, record)) {
        case Truth::True:
            return Truth::False;
        case Truth::False:
            return Truth::True;
        case Truth::Unknown:
            break;
        }
        return Truth::Unknown;
    }

private:
    NodePtr m_operand;
};

class IsNull final : public FilterNode {
public:
    explicit IsNull(int column) : m_column(column) {}
    Truth evaluate(const RowStore &store, RowStore::Record record) const override
    {
        // Never gives Unknown, so IS NOT NULL, built as Not over this node, yields a plain True or
        // False.
        return truth(store.cell(record, m_column).isNull);
    }

private:
    int m_column;
};

class Like final : public FilterNode {
public:
    Like(int column, std::string_view pattern, bool caseInsensitive)
        : m_column(column), m_pattern(pattern, caseInsensitive)
    {}
    Truth evaluate(const RowStore &store, RowStore::Record record) const override
    {
        const Cell cell = store.cell(record, m_column);
        // A NULL cell gives Unknown, so neither LIKE nor NOT LIKE matches it.
        if (cell.isNull)
            return Truth::Unknown;
        return truth(m_pattern.matches(cell.view()));
    }

private:
    int m_column;
    FilterPattern m_pattern;
};

// Integers and DECIMAL compare exactly, digit by digit, whatever their size.
class DecimalComparison final : public FilterNode {
public:
    DecimalComparison(int column, CompareOp op, DecimalLiteral low, DecimalLiteral high)
        : m_column(column), m_op(op), m_low(std::move(low)), m_high(std::move(high))
    {}
    DecimalComparison(const DecimalComparison &) = delete;
    DecimalComparison &operator=(const DecimalComparison &) = delete;

    // Compares exactly when readDecimal accepts the cell text. When it does not, the cell is read
    // as a double and compared with each literal's value field. A cell that reads neither way is
    // Unknown.
    Truth evaluate(const RowStore &store, RowStore::Record record) const override
    {
        const Cell cell = store.cell(record, m_column);
        if (cell.isNull)
            return Truth::Unknown;
        Decimal value;
        if (readDecimal(cell.view(), value)) {
            return decide(m_op, [&](bool high) {
                return compareDecimal(value, high ? m_high.view() : m_low.view());
            });
        }
        double number;
        if (!readDouble(cell.view(), number))
            return Truth::Unknown;
        return decide(m_op, [&](bool high) {
            return order(number, high ? m_high.value : m_low.value);
        });
    }

private:
    int m_column;
    CompareOp m_op;
    DecimalLiteral m_low;
    DecimalLiteral m_high;
};

class DoubleComparison final : public FilterNode {
public:
    DoubleComparison(int column, CompareOp op, double low, double high)
        : m_column(column), m_op(op), m_low(low), m_high(high)
    {}
    Truth evaluate(const RowStore &store, RowStore::Record record) const override
    {
        const Cell cell = store.cell(record, m_column);
        double value;
        if (cell.isNull || !readDouble(cell.view(), value))
            return Truth::Unknown;
        // A NULL cell, or text that readDouble rejects, gives Unknown before any ordering takes
        // place.
        return decide(m_op, [&](bool high) { return order(value, high ? m_high : m_low); });
    }

private:
    int m_column;
    CompareOp m_op;
    double m_low;
    double m_high;
};

// Dates, date-times and times, read into ordered integer keys.
class KeyComparison final : public FilterNode {
public:
    using Reader = bool (*)(std::string_view, qint64 &);

    // The same reader turns both the literals, in makeComparison, and each cell into keys, so both
    // sides use one scale.
    KeyComparison(int column, CompareOp op, Reader reader, qint64 low, qint64 high)
        : m_column(column), m_op(op), m_reader(reader), m_low(low), m_high(high)
    {}
    Truth evaluate(const RowStore &store, RowStore::Record record) const override
    {
        const Cell cell = store.cell(record, m_column);
        qint64 value;
        if (cell.isNull || !m_reader(cell.view(), value))
            return Truth::Unknown;
        return decide(m_op, [&](bool high) { return order(value, high ? m_high : m_low); });
    }

private:
    int m_column;
    CompareOp m_op;
    Reader m_reader;
    qint64 m_low;
    qint64 m_high;
};

class TextComparison final : public FilterNode {
public:
    TextComparison(int column, CompareOp op, std::string low, std::string high,
                   bool caseInsensitive)
        : m_column(column),
          m_op(op),
          m_low(std::move(low)),
          m_high(std::move(high)),
          m_caseInsensitive(caseInsensitive)
    {}
    Truth evaluate(const RowStore &store, RowStore::Record record) const override
    {
        const Cell cell = store.cell(record, m_column);
        if (cell.isNull)
            return Truth::Unknown;
        const std::string_view value = cell.view();
        return decide(m_op, [&](bool high) {
            // Only the literals were folded, in makeComparison. compareText receives the case flag
            // and handles the cell side itself.
            return compareText(value, high ? m_high : m_low, m_caseInsensitive);
        });
    }

private:
    int m_column;
    CompareOp m_op;
    std::string m_low;
    std::string m_high;
    bool m_caseInsensitive;
};

} // namespace

NodePtr makeConstant(Truth value)
{
    return std::make_unique<Constant>(value);
}

// A single operand is returned unwrapped, which saves one level of evaluation. An empty list would
// build an And that evaluates to True.
NodePtr makeAnd(std::vector<NodePtr> operands)
{
    if (operands.size() == 1)
        return std::move(operands.front());
    return std::make_unique<And>(std::move(operands));
}

// A single operand is returned unwrapped. An empty list would build an Or that evaluates to False.
NodePtr makeOr(std::vector<NodePtr> operands)
{
    if (operands.size() == 1)
        return std::move(operands.front());
    return std::make_unique<Or>(std::move(operands));
}

NodePtr makeNot(NodePtr operand)
{
    return std::make_unique<Not>(std::move(operand));
}

NodePtr makeIsNull(int column)
{
    return std::make_unique<IsNull>(column);
}

NodePtr makeLike(int column, const Literal &pattern, bool caseInsensitive)
{
    // A NULL pattern makes the node a constant Unknown, so neither LIKE NULL nor its negation
    // matches any record.
    if (pattern.isNull)
        return makeConstant(Truth::Unknown);
    return std::make_unique<Like>(column, pattern.text, caseInsensitive);
}

NodePtr makeComparison(int column, DataType type, CompareOp op, const Literal &low,
                       const Literal &high, bool caseInsensitive)
{
    const bool between = op == CompareOp::Between;
    // Comparing with NULL is always Unknown. The high literal only matters for Between, where it
    // is otherwise left empty.
    if (low.isNull || (between && high.isNull))
        return makeConstant(Truth::Unknown);

    switch (type) {
    case DataType::Boolean:
    case DataType::Integer:
    case DataType::Largeint:
    case DataType::BCD:
    case DataType::Float: {
        DecimalLiteral a;
        DecimalLiteral b;
        // All numeric types read the literal as a DecimalLiteral. Outside Between, b keeps its
        // default and is never consulted.
        if (!readDecimalLiteral(low.text, a) || (between && !readDecimalLiteral(high.text, b)))
            return makeConstant(Truth::Unknown);
        // Float columns compare as doubles against the literal's value. The other numeric types
        // keep the full literal for the exact digit comparison.
        if (type == DataType::Float)
            return std::make_unique<DoubleComparison>(column, op, a.value, b.value);
        return std::make_unique<DecimalComparison>(column, op, std::move(a), std::move(b));
    }
    case DataType::Date:
    case DataType::DateTime:
    case DataType::Time: {
        // Time uses its own reader, while Date and DateTime share readDateTimeKey.
        const KeyComparison::Reader reader = type == DataType::Time ? readTimeKey
                                                                    : readDateTimeKey;
        qint64 a = 0;
        qint64 b = 0;
        if (!reader(trimmed(low.text), a) || (between && !reader(trimmed(high.text), b)))
            return makeConstant(Truth::Unknown);
        return std::make_unique<KeyComparison>(column, op, reader, a, b);
    }
    case DataType::WideString:
    case DataType::Memo:
    case DataType::Blob:
    case DataType::VarBytes:
        break;
    }
    // Text, memo and both binary types compare as text. With case folding on, both literals are
    // folded once here instead of on every record.
    if (caseInsensitive)
        return std::make_unique<TextComparison>(column, op, foldCase(low.text),
                                                foldCase(high.text), true);
    return std::make_unique<TextComparison>(column, op, low.text, high.text, false);
}

} // namespace db::filter
