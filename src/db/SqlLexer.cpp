/*
 * Scans SQL text one token at a time: next classifies the character at m_pos, asks a helper where
 * the token ends and records the token's kind and end for the following call. The state carried
 * between calls is the current delimiter (which a DELIMITER line replaces), whether an executable
 * comment is open, the previous token's kind and end, a pending qualifier dot and whether the
 * position is at a line start. Every helper stops at the delimiter, so the delimiter ends a
 * statement even inside a number, name or operator. tokenize and findWord run a fresh lexer over a
 * view that must outlive it.
 */
#include "SqlLexer.h"

namespace db {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

bool isSpace(QChar c)
{
    // Beyond ASCII, any Unicode space counts toward whitespace tokens; DELIMITER lines and "-- "
    // comments accept only the ASCII blanks.
    return isBlank(c) || (c.unicode() >= 0x80 && c.isSpace());
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Unquoted names hold letters, digits, "_", "$" and anything beyond ASCII.
bool isWordChar(QChar c)
{
    // Any non-space character beyond ASCII joins a name, whether it is a letter or not.
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || (c.unicode() >= 0x80 && !c.isSpace());
}

} // namespace

// Letters, digits and "_" only, so that ":a$$" is ":a" before "$$".
bool SqlLexer::isParameterChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool SqlToken::isCode() const
{
    switch (kind) {
    case SqlTokenKind::Whitespace:
    case SqlTokenKind::LineComment:
    case SqlTokenKind::BlockComment:
    case SqlTokenKind::Delimiter:
    case SqlTokenKind::DelimiterCommand:
        return false;
    default:
        return true;
    }
}

SqlLexer::SqlLexer(QStringView text, const QString &delimiter) : m_text(text), m_delimiter(delimiter)
{
}

bool SqlLexer::atDelimiter(qsizetype i) const
{
    // The cheap first-character test runs before the view comparison, and an empty delimiter
    // matches nowhere. Callers keep i inside the text.
    return !m_delimiter.isEmpty() && m_text[i] == m_delimiter[0]
           && m_text.mid(i, m_delimiter.size()) == m_delimiter;
}

// A line "DELIMITER x": leading blanks, the keyword, one word, nothing else. Gives the new
// delimiter and where the line ends (past its line feed).
bool SqlLexer::delimiterCommand(qsizetype lineStart, qsizetype &lineEnd, QString &word) const
{
    static const QString keyword = QStringLiteral("DELIMITER");
    const qsizetype n = m_text.size();
    qsizetype i = lineStart;
    while (i < n && (m_text[i] == u' ' || m_text[i] == u'\t'))
        ++i;
    // Example: "  delimiter $$  \n" matches without case and gives "$$" with lineEnd past the line
    // feed; "DELIMITER $$ x" fails at the x, and "DELIMITER" alone fails for lack of a blank after
    // it.
    if (m_text.mid(i, keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0)
        return false;
    i += keyword.size();
    if (i >= n || (m_text[i] != u' ' && m_text[i] != u'\t'))
        return false;
    while (i < n && (m_text[i] == u' ' || m_text[i] == u'\t'))
        ++i;
    const qsizetype wordStart = i;
    // The word ends at any blank, carriage return included, so a CRLF line still gives the bare
    // delimiter.
    while (i < n && !isBlank(m_text[i]))
        ++i;
    if (i == wordStart)
        return false;
    const qsizetype wordEnd = i;
    while (i < n && m_text[i] != u'\n') {
        if (!isBlank(m_text[i]))
            return false;
        ++i;
    }
    lineEnd = i < n ? i + 1 : n;
    word = m_text.mid(wordStart, wordEnd - wordStart).toString();
    return true;
}

// Past the quoted text that starts at `i`: doubled quotes stay inside, and a backslash
// escapes the next character in strings (not in backquoted names). Unterminated: the end.
qsizetype SqlLexer::quotedEnd(qsizetype i) const
{
    const qsizetype n = m_text.size();
    const QChar quote = m_text[i];
    ++i;
    while (i < n) {
        const QChar c = m_text[i];
        // A backslash skips the next character even when that is the quote; at the very end i may
        // pass n, which ends the loop and returns n.
        if (c == u'\\' && quote != u'`') {
            i += 2;
            continue;
        }
        if (c == quote) {
            // In 'it''s' the doubled quote stays inside, and the token ends after the final quote.
            if (i + 1 < n && m_text[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return n;
}

qsizetype SqlLexer::wordEnd(qsizetype i) const
{
    const qsizetype n = m_text.size();
    ++i;
    // Starts past the first character, which the caller has already classified; under a "$$"
    // delimiter, "end$$" still stops at "end" although "$" is a word character.
    while (i < n && isWordChar(m_text[i]) && !atDelimiter(i))
        ++i;
    return i;
}

// A number, or a name that starts with digits ("2b", "123abc", "0x1G").
qsizetype SqlLexer::numberEnd(qsizetype i, bool &isWord) const
{
    const qsizetype n = m_text.size();
    const qsizetype start = i;
    auto nameFollows = [&](qsizetype j) { return j < n && isWordChar(m_text[j]) && !atDelimiter(j); };
    isWord = false;
    // The prefix of "0x1F" and "0b101" may be the delimiter too ("0x1Fx" under "DELIMITER x"
    // is "0", the delimiter and "1F").
    if (m_text[i] == u'0' && i + 2 < n && !atDelimiter(i + 1) && !atDelimiter(i + 2)) {
        const QChar base = m_text[i + 1].toLower();
        if ((base == u'x' && isHexDigit(m_text[i + 2])) || (base == u'b' && (m_text[i + 2] == u'0' || m_text[i + 2] == u'1'))) {
            qsizetype j = i + 2;
            while (j < n && (base == u'x' ? isHexDigit(m_text[j]) : (m_text[j] == u'0' || m_text[j] == u'1'))
                   && !atDelimiter(j))
                ++j;
            // A hex or binary literal followed by a name character, as in "0x1G", is read as a
            // name from its first character instead.
            if (!nameFollows(j))
                return j;
            isWord = true;
            return wordEnd(start);
        }
    }
    // Every character of a number may also be the delimiter ("1e-3" under "DELIMITER -"),
    // and the delimiter ends the number there.
    auto digitAt = [&](qsizetype j) { return j < n && isDigit(m_text[j]) && !atDelimiter(j); };
    auto charAt = [&](qsizetype j, QChar c) { return j < n && m_text[j] == c && !atDelimiter(j); };
    while (digitAt(i))
        ++i;
    bool fraction = false;
    if (charAt(i, u'.')) {
        fraction = true;
        ++i;
        while (digitAt(i))
            ++i;
    }
    if (charAt(i, u'e') || charAt(i, u'E')) {
        qsizetype j = i + 1;
        if (charAt(j, u'+') || charAt(j, u'-'))
            ++j;
        // The exponent is taken only with digits after it: in "1e" the e stays out of the number,
        // so the whole is then read as a name.
        if (digitAt(j)) {
            i = j;
            while (digitAt(i))
                ++i;
        }
    }
    // Only numbers without a fraction turn into names: "123abc" is one name, while "1.5abc" gives
    // the number "1.5" and then the word "abc".
    if (!fraction && nameFollows(i)) {
        isWord = true;
        return wordEnd(start);
    }
    return i;
}

qsizetype SqlLexer::operatorEnd(qsizetype i) const
{
    // Longer forms come before their prefixes ("<=>" before "<=", "->>" before "->"), so the first
    // match is the longest.
    static const char *const longOperators[] = {"<=>", "->>", "<=", ">=", "<>", "!=", "||", "&&",
                                                "<<", ">>", "->", ":=", "::"};
    // The client ends a statement at the delimiter wherever it stands, also inside what
    // would otherwise be one operator ("->" under "DELIMITER >").
    for (const char *op : longOperators) {
        const QLatin1StringView view(op);
        if (m_text.mid(i, view.size()) != view)
            continue;
        qsizetype end = i + 1;
        // A match counts only when no character after its first is the delimiter; otherwise
        // shorter operators are tried, and a single character is the fallback.
        while (end < i + view.size() && !atDelimiter(end))
            ++end;
        if (end == i + view.size())
            return end;
    }
    return i + 1;
}

bool SqlLexer::next(SqlToken &token)
{
    const qsizetype n = m_text.size();
    const qsizetype start = m_pos;
    if (start >= n)
        return false;
    const QChar c = m_text[start];
    const QChar c1 = start + 1 < n ? m_text[start + 1] : QChar();
    const bool afterQualifier = m_afterQualifier;
    m_afterQualifier = false;
    // "body:BEGIN" is a label: a colon right after a name never opens a parameter.
    const bool gluedToName = m_lastEnd == start
                             && (m_lastKind == SqlTokenKind::Word || m_lastKind == SqlTokenKind::QuotedName);

    SqlTokenKind kind = SqlTokenKind::Operator;
    qsizetype end = start + 1;
    QString newDelimiter;
    // The order of the checks matters: a DELIMITER line is recognised only at a line start outside
    // executable comments, and the delimiter is tested before every other kind, so it wins over
    // whitespace, comments and quotes that begin with the same characters.
    if (m_atLineStart && !m_inExecutable && delimiterCommand(start, end, newDelimiter)) {
        kind = SqlTokenKind::DelimiterCommand;
        m_delimiter = newDelimiter;
    } else if (atDelimiter(start)) {
        kind = SqlTokenKind::Delimiter;
        end = start + m_delimiter.size();
    } else if (isSpace(c)) {
        kind = SqlTokenKind::Whitespace;
        end = start;
        // A whitespace token stops right after a line feed, so the token that follows knows it
        // starts a line.
        while (end < n && isSpace(m_text[end])) {
            if (m_text[end++] == u'\n')
                break;
        }
    } else if (c == u'#' || (c == u'-' && c1 == u'-' && (start + 2 >= n || isBlank(m_text[start + 2])))) {
        // "#" always opens a line comment, but "--" only when a blank or the end of the text
        // follows; "--x" is read as two "-" operators.
        kind = SqlTokenKind::LineComment;
        end = start;
        while (end < n && m_text[end] != u'\n')
            ++end;
    } else if (c == u'/' && c1 == u'*') {
        qsizetype i = start + 2;
        bool executable = false;
        if (i < n && m_text[i] == u'!') {
            executable = true;
            ++i;
        } else if (i + 1 < n && m_text[i] == u'M' && m_text[i + 1] == u'!') {
            executable = true;
            i += 2;
        }
        if (executable) {
            while (i < n && isDigit(m_text[i]))
                ++i;
            kind = SqlTokenKind::ExecutableCommentOpen;
            end = i;
            m_inExecutable = true;
        } else {
            kind = SqlTokenKind::BlockComment;
            const qsizetype close = m_text.indexOf(u"*/", start + 2);
            // An unclosed comment runs to the end of the text.
            end = close < 0 ? n : close + 2;
        }
    } else if (m_inExecutable && c == u'*' && c1 == u'/') {
        kind = SqlTokenKind::ExecutableCommentClose;
        end = start + 2;
        m_inExecutable = false;
    } else if (c == u'\'' || c == u'"') {
        kind = SqlTokenKind::String;
        end = quotedEnd(start);
    } else if (c == u'`') {
        kind = SqlTokenKind::QuotedName;
        end = quotedEnd(start);
    } else if (isDigit(c) || (c == u'.' && isDigit(c1) && !afterQualifier && m_lastKind != SqlTokenKind::Word
                              && m_lastKind != SqlTokenKind::QuotedName)) {
        // After "name." digits start a name ("t.1a"), as the server reads them.
        bool word = afterQualifier;
        end = word ? wordEnd(start) : numberEnd(start, word);
        kind = word ? SqlTokenKind::Word : SqlTokenKind::Number;
    } else if (isWordChar(c)) {
        kind = SqlTokenKind::Word;
        end = wordEnd(start);
    } else if (c == u':' && isParameterChar(c1) && !atDelimiter(start + 1) && !gluedToName) {
        kind = SqlTokenKind::Parameter;
        end = start + 1;
        while (end < n && isParameterChar(m_text[end]) && !atDelimiter(end))
            ++end;
    } else if (c == u'@') {
        // "@x" is read as a user variable and "@@x" as a system one, with dots allowed
        // ("@@session.x"); a lone "@" stays a one-character operator.
        qsizetype i = start + 1;
        if (i < n && m_text[i] == u'@')
            ++i;
        qsizetype j = i;
        while (j < n && (isWordChar(m_text[j]) || m_text[j] == u'.') && !atDelimiter(j))
            ++j;
        if (j > i) {
            kind = SqlTokenKind::Variable;
            end = j;
        }
    } else {
        end = operatorEnd(start);
        // The dot is remembered so that digits right after "t." are read as a name.
        if (c == u'.' && (m_lastKind == SqlTokenKind::Word || m_lastKind == SqlTokenKind::QuotedName))
            m_afterQualifier = true;
    }

    token = {kind, start, end - start};
    m_pos = end;
    m_lastKind = kind;
    m_lastEnd = end;
    // Every token is at least one character long, so end - 1 lies inside the text and the lexer
    // always advances.
    m_atLineStart = m_text[end - 1] == u'\n';
    return true;
}

bool SqlLexer::isWord(const SqlToken &token, QStringView word) const
{
    // Only Word tokens match, compared without case, so the same word inside a string, comment or
    // backquoted name never does.
    return token.kind == SqlTokenKind::Word && textOf(token).compare(word, Qt::CaseInsensitive) == 0;
}

std::vector<SqlToken> SqlLexer::tokenize(QStringView text, const QString &delimiter)
{
    std::vector<SqlToken> tokens;
    SqlLexer lexer(text, delimiter);
    // The tokens' starts and lengths refer to the given text.
    for (SqlToken t; lexer.next(t);)
        tokens.push_back(t);
    return tokens;
}

std::vector<qsizetype> SqlLexer::findWord(QStringView text, QStringView word)
{
    std::vector<qsizetype> starts;
    // Runs under the default delimiter, which a DELIMITER line in the text still changes as
    // scanning goes on.
    SqlLexer lexer(text);
    for (SqlToken t; lexer.next(t);) {
        if (lexer.isWord(t, word))
            starts.push_back(t.start);
    }
    return starts;
}

} // namespace db
