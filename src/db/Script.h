#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace db {

// A statement of a script and where it starts in the script's text.
struct StatementSpan {
    QString text;
    qsizetype offset = 0;
};

// Where a statement stands in the script's text, trimmed: start and length.
struct StatementRange {
    qsizetype offset = 0;
    qsizetype length = 0;
};

// How a text of many statements splits into the statements the server gets one by one
// (db::runSql runs them).
class Script {
public:
    // Splits the text at the delimiter; "DELIMITER x" lines change it, delimiters inside
    // quotes, backquotes and comments do not count, statements of blanks and comments are
    // skipped and a last statement without delimiter is kept. Executable comments
    // ("/*!40101 SET ... */") are statements of their own.
    static QStringList split(const QString &sql, const QString &delimiter = QStringLiteral(";"));
    // The same statements (trimmed) with where each one starts in `sql`.
    static std::vector<StatementSpan> splitWithOffsets(const QString &sql,
                                                       const QString &delimiter = QStringLiteral(";"));
    // Only where they stand: a long script is run from these, one statement copied at a
    // time, rather than held twice.
    static std::vector<StatementRange> splitRanges(const QString &sql, const QString &delimiter = QStringLiteral(";"));
};

} // namespace db
