/*
 * Splits a script into statements by running SqlLexer over it and cutting at each delimiter and
 * each DELIMITER line; splitRanges does the work, and the other two copy the text out of its
 * ranges.
 */
#include "Script.h"

#include "SqlLexer.h"

namespace db {

std::vector<StatementRange> Script::splitRanges(const QString &sql, const QString &delimiter)
{
    std::vector<StatementRange> statements;
    qsizetype start = 0;    // of the statement being read
    bool hasCode = false;   // it holds more than blanks and comments
    // Example: in "SELECT 1;  \n SELECT 2" the second piece starts at 9, but its trimmed range is
    // {13, 8}. hasCode resets at every cut, so ";;" or a run of comments yields no statement.
    auto finish = [&](qsizetype end) {
        if (hasCode) {
            const QStringView piece = QStringView(sql).mid(start, end - start);
            const QStringView trimmed = piece.trimmed();
            if (!trimmed.isEmpty())
                statements.push_back({start + (trimmed.data() - piece.data()), trimmed.size()});
        }
        hasCode = false;
    };

    SqlLexer lexer(sql, delimiter);
    for (SqlToken t; lexer.next(t);) {
        if (t.kind == SqlTokenKind::Delimiter || t.kind == SqlTokenKind::DelimiterCommand) {
            finish(t.start);
            start = t.end();
        } else if (t.isCode()) {
            hasCode = true;
        }
    }
    finish(sql.size());
    return statements;
}

std::vector<StatementSpan> Script::splitWithOffsets(const QString &sql, const QString &delimiter)
{
    std::vector<StatementSpan> statements;
    for (const StatementRange &r : splitRanges(sql, delimiter))
        statements.push_back({sql.mid(r.offset, r.length), r.offset});
    return statements;
}

QStringList Script::split(const QString &sql, const QString &delimiter)
{
    QStringList statements;
    for (StatementSpan &s : splitWithOffsets(sql, delimiter))
        statements.append(std::move(s.text));
    return statements;
}

} // namespace db
