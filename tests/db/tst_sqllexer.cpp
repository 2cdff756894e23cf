/*
 * Checks db::SqlLexer, which cuts SQL text into typed tokens that cover it without gaps and tracks
 * the current delimiter as DELIMITER lines change it. The tokens test feeds each table row through
 * the static tokenize and compares the short kind tags produced by kindName.
 * delimiterCommandChangesDelimiter pulls tokens one at a time with next() and reads the delimiter
 * after each command token. findWord checks where a word is found as a whole token outside
 * strings, comments and quoted names.
 */
#include "db/SqlLexer.h"

#include <QTest>

using db::SqlLexer;
using db::SqlToken;
using db::SqlTokenKind;

class TestSqlLexer : public QObject {
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void delimiterCommandChangesDelimiter();
    void findWord_data();
    void findWord();
};

namespace {

QString kindName(SqlTokenKind kind)
{
    // Short tags keep the expected tables compact; '?' is returned only for a value outside the
    // listed kinds.
    switch (kind) {
    case SqlTokenKind::Whitespace: return QStringLiteral("ws");
    case SqlTokenKind::LineComment: return QStringLiteral("line");
    case SqlTokenKind::BlockComment: return QStringLiteral("block");
    case SqlTokenKind::ExecutableCommentOpen: return QStringLiteral("exec");
    case SqlTokenKind::ExecutableCommentClose: return QStringLiteral("endexec");
    case SqlTokenKind::Word: return QStringLiteral("w");
    case SqlTokenKind::QuotedName: return QStringLiteral("name");
    case SqlTokenKind::String: return QStringLiteral("s");
    case SqlTokenKind::Number: return QStringLiteral("n");
    case SqlTokenKind::Parameter: return QStringLiteral("p");
    case SqlTokenKind::Variable: return QStringLiteral("var");
    case SqlTokenKind::Operator: return QStringLiteral("op");
    case SqlTokenKind::Delimiter: return QStringLiteral("delim");
    case SqlTokenKind::DelimiterCommand: return QStringLiteral("cmd");
    }
    return QStringLiteral("?");
}

} // namespace

// Each expected token is "kind text"; blanks between tokens are left out of the table
// unless they hold a line feed.
void TestSqlLexer::tokens_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QStringList>("expected");

    const QString semi = QStringLiteral(";");
    // '2b', '1a' and '0x1G' are words because letters follow digits that make no valid number,
    // while '1.5e3', '.5', '0x1F' and '0b101' are numbers and '<=>' is one operator.
    QTest::newRow("words, numbers, operators")
        << "select a1,2b, 1.5e3 <=> .5, 0x1F, 0b101, 0x1G, t.1a, $x from `x``y`;" << semi
        << QStringList{"w select", "w a1", "op ,", "w 2b", "op ,", "n 1.5e3", "op <=>", "n .5", "op ,",
                       "n 0x1F", "op ,", "n 0b101", "op ,", "w 0x1G", "op ,", "w t", "op .", "w 1a",
                       "op ,", "w $x", "w from", "name `x``y`", "delim ;"};
    QTest::newRow("unicode words")
        << QString::fromUtf8("select ñandú,名前 from Ärger") << semi
        << QStringList{"w select", QString::fromUtf8("w ñandú"), "op ,", QString::fromUtf8("w 名前"), "w from",
                       QString::fromUtf8("w Ärger")};
    // x'1F' lexes as the word x followed by a string; doubled quotes and backslash escapes stay
    // inside their string.
    QTest::newRow("strings")
        << "'it''s' \"a\\\"b\" 'c\\\\' x'1F' \"q\"\"q\"" << semi
        << QStringList{"s 'it''s'", "s \"a\\\"b\"", "s 'c\\\\'", "w x", "s '1F'", "s \"q\"\"q\""};
    QTest::newRow("backslash does not escape in backquotes")
        << "`a\\` 'b'" << semi << QStringList{"name `a\\`", "s 'b'"};
    QTest::newRow("unterminated string") << "select 'a;b" << semi << QStringList{"w select", "s 'a;b"};
    // '--' starts a line comment only when a blank or the end of text follows, otherwise it is two
    // minus operators; the line feed is not part of the comment.
    QTest::newRow("dash comments")
        << "a -- c;\nb --c\n1--1 --" << semi
        << QStringList{"w a", "line -- c;", "ws \n", "w b", "op -", "op -", "w c", "ws \n", "n 1", "op -",
                       "op -", "n 1", "line --"};
    // An unclosed block comment runs to the end of the text.
    QTest::newRow("hash and block comments")
        << "a #c;\n/* x; \n*/b/**/c /* open" << semi
        << QStringList{"w a", "line #c;", "ws \n", "block /* x; \n*/", "w b", "block /**/", "w c",
                       "block /* open"};
    QTest::newRow("executable comments")
        << "/*!40101 SET x=1 */;/*! a*/ /*M! b */ /*M!100101 c*/ /*!50001 d /* e */ f*/*/" << semi
        << QStringList{"exec /*!40101", "w SET", "w x", "op =", "n 1", "endexec */", "delim ;", "exec /*!", "w a",
                       "endexec */", "exec /*M!", "w b", "endexec */", "exec /*M!100101", "w c", "endexec */",
                       "exec /*!50001", "w d", "block /* e */", "w f", "endexec */", "op *", "op /"};
    // A colon before a name is a parameter, non-ASCII names included, while '::', ':=' and a lone
    // ':' are operators.
    QTest::newRow("parameters")
        << "where a = :a and b::int and @x := :B_2 and c = :ñ and :" << semi
        << QStringList{"w where", "w a", "op =", "p :a", "w and", "w b", "op ::", "w int", "w and", "var @x",
                       "op :=", "p :B_2", "w and", "w c", "op =", QString::fromUtf8("p :ñ"), "w and", "op :"};
    // '@@' with a dotted name is one variable token; an '@' before a quoted name is an operator
    // followed by that name.
    QTest::newRow("variables")
        << "@a, @@session.sql_mode, @`q`, `u`@`h`" << semi
        << QStringList{"var @a", "op ,", "var @@session.sql_mode", "op ,", "op @", "name `q`", "op ,", "name `u`",
                       "op @", "name `h`"};
    // A command token spans its whole line, leading blanks and line end included; while the
    // delimiter is $$, a ';' is only an operator.
    QTest::newRow("delimiter lines")
        << "DELIMITER $$\nselect 1;end$$\n  delimiter ;\r\nx;" << semi
        << QStringList{"cmd DELIMITER $$\n", "w select", "n 1", "op ;", "w end", "delim $$", "ws \n",
                       "cmd   delimiter ;\r\n", "w x", "delim ;"};
    QTest::newRow("delimiter word that is no command")
        << "select 1,\ndelimiter from t" << semi
        << QStringList{"w select", "n 1", "op ,", "ws \n", "w delimiter", "w from", "w t"};
    // The delimiter is recognised inside an executable comment too, so ';;' there is a delim
    // token.
    QTest::newRow("delimiter inside an executable comment counts")
        << "/*!50003 a ;; b */;;" << QStringLiteral(";;")
        << QStringList{"exec /*!50003", "w a", "delim ;;", "w b", "endexec */", "delim ;;"};
    // A null delimiter makes ';' a plain operator.
    QTest::newRow("no delimiter") << "a;b" << QString() << QStringList{"w a", "op ;", "w b"};
    // A colon glued to the name before it is a label's, not a parameter.
    QTest::newRow("labels") << "body:BEGIN `l`:LOOP w : WHILE a.b:c x= :p" << semi
        << QStringList{"w body", "op :", "w BEGIN", "name `l`", "op :", "w LOOP", "w w", "op :", "w WHILE",
                       "w a", "op .", "w b", "op :", "w c", "w x", "op =", "p :p"};
    // The delimiter ends the statement inside what would otherwise be one operator or
    // number, as it does for the mariadb client.
    QTest::newRow("delimiter inside an arrow")
        << "a->'$.x'>" << QStringLiteral(">") << QStringList{"w a", "op -", "delim >", "s '$.x'", "delim >"};
    QTest::newRow("delimiter inside an assignment")
        << "@a:=1=b<=2" << QStringLiteral("=")
        << QStringList{"var @a", "op :", "delim =", "n 1", "delim =", "w b", "op <", "delim =", "n 2"};
    QTest::newRow("delimiter inside a number")
        << "1e-3-2.5" << QStringLiteral("-") << QStringList{"w 1e", "delim -", "n 3", "delim -", "n 2.5"};
    QTest::newRow("delimiter inside a hexadecimal prefix")
        << "select 0x1Fx" << QStringLiteral("x") << QStringList{"w select", "n 0", "delim x", "w 1F", "delim x"};
    QTest::newRow("delimiter inside a binary prefix")
        << "0b1;0b" << QStringLiteral("b") << QStringList{"n 0", "delim b", "n 1", "op ;", "n 0", "delim b"};
    QTest::newRow("delimiter after a lone colon")
        << "select :GO" << QStringLiteral("GO") << QStringList{"w select", "op :", "delim GO"};
    // Each line feed is a whitespace token of its own.
    QTest::newRow("lines start tokens")
        << "a\n\n b" << semi << QStringList{"w a", "ws \n", "ws \n", "w b"};
}

void TestSqlLexer::tokens()
{
    QFETCH(QString, sql);
    QFETCH(QString, delimiter);
    QFETCH(QStringList, expected);

    // tokenize returns every token at once, with the given delimiter in force from the start.
    const std::vector<SqlToken> tokens = SqlLexer::tokenize(sql, delimiter);
    QStringList got;
    qsizetype at = 0;
    for (const SqlToken &t : tokens) {
        QCOMPARE(t.start, at);   // the tokens cover the text, in order, without gaps
        QVERIFY(t.length > 0);
        at = t.end();
        const QString text = sql.mid(t.start, t.length);
        // Blank runs without a line feed are skipped, matching the expected tables.
        if (t.kind != SqlTokenKind::Whitespace || text.contains(u'\n'))
            got << kindName(t.kind) + u' ' + text;
    }
    // The last token must end exactly at the end of the text.
    QCOMPARE(at, sql.size());
    QCOMPARE(got, expected);
}

void TestSqlLexer::delimiterCommandChangesDelimiter()
{
    const QString sql = QStringLiteral("DELIMITER //\nx//\nDELIMITER ;\ny;");
    // Built from the text alone; the delimiter in force before the first command is not checked
    // here.
    SqlLexer lexer(sql);
    QStringList delimiters;
    for (SqlToken t; lexer.next(t);) {
        if (t.kind == SqlTokenKind::DelimiterCommand)
            delimiters << lexer.delimiter();
    }
    QCOMPARE(delimiters, (QStringList{"//", ";"}));
}

void TestSqlLexer::findWord_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QList<qsizetype>>("starts");

    // Matches ignore case and need whole words: 'begins', 'begin_x' and 'xbegin' are skipped, as
    // are copies in strings, quoted names and comments, leaving 'BEGIN' at 0 and 'Begin' at 65.
    QTest::newRow("outside strings, comments and names")
        << "BEGIN 'begin' `begin` -- begin\n/* begin */ begins begin_x xbegin Begin"
        << QList<qsizetype>{0, 65};
    // Code inside an executable comment is searched, so the word at index 9 counts.
    QTest::newRow("inside an executable comment") << "/*!50003 begin */" << QList<qsizetype>{9};
    // A dot before the word or a delimiter after it does not join the word to its neighbour.
    QTest::newRow("before a delimiter and after a dot") << "t.begin;begin" << QList<qsizetype>{2, 8};
}

void TestSqlLexer::findWord()
{
    QFETCH(QString, sql);
    QFETCH(QList<qsizetype>, starts);
    // findWord returns start offsets in text order, converted to a list to compare.
    const std::vector<qsizetype> found = SqlLexer::findWord(sql, u"begin");
    QCOMPARE(QList<qsizetype>(found.begin(), found.end()), starts);
}

QTEST_GUILESS_MAIN(TestSqlLexer)
#include "tst_sqllexer.moc"
