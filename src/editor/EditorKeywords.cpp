/*
 * Holds two fixed word tables as function-local statics. Each is built once, on the first call,
 * and returned by reference, so every caller shares one list for as long as the program runs.
 */
#include "EditorKeywords.h"

namespace editor {

const QStringList &palabrasClave()
{
    // The words are lower case and keep the order written here, so a caller walking the list sees
    // the same sequence on every run.
    static const QStringList words{
        "declare", "begin", "end", "insert", "into", "order", "where", "default", "count",
        "open", "select", "from", "update", "inner", "join", "sum", "close", "cursor", "and",
        "by", "group", "as", "ignore", "between", "in", "left", "right", "values", "set",
        "year", "month", "day", "cast", "concat", "do", "limit", "desc", "asc", "ifnull",
        "if", "then", "else", "new", "old", "delete", "while", "fetch", "continue", "iterate",
        "loop", "drop", "table", "exists", "create", "temporary", "for", "call",
        "str_to_date", "on", "function", "procedure", "interval", "show", "case", "when",
        "round", "coalesce", "engine", "with", "alter"};
    return words;
}

const QStringList &palabrasReservadasCampo()
{
    // Unlike the list above, these words are upper case, so a caller comparing against them must
    // match case or fold it first.
    static const QStringList words{"DROP",    "FROM",   "INTO",  "BEGIN", "DECLARE",
                                   "SELECT", "UPDATE", "WHERE", "GROUP"};
    return words;
}

} // namespace editor
