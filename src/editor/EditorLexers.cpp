/*
 * Builds the editor's syntax highlighters on QScintilla. MySqlLexer replaces keyword sets 1, 5 and
 * 6 of the stock SQL lexer with the word lists below and sets its own colours and fonts.
 * crearResaltadores makes one object per highlighter, and pAplicarFuente later swaps the family
 * and size of every style of one lexer. funcionesSql is derived from the same function words that
 * feed set 6, so the two lists cannot disagree.
 */
#include "EditorLexers.h"

#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>

#include <QColor>
#include <QFont>

namespace editor {

namespace {

// Space-separated and lower case, the form that QsciLexer::keywords hands to Scintilla; it is
// returned as set 1.
const char *const palabrasMySql =
    "accessible add all alter analyze and as asc asensitive before begin between both by call "
    "cascade case change check collate column condition constraint continue convert create "
    "cross current_date current_time current_timestamp current_user cursor database databases "
    "declare default definer delayed delete desc describe deterministic distinct distinctrow "
    "div do drop dual each else elseif enclosed end engine escaped event exists exit explain "
    "false fetch for force foreign from fulltext function grant group handler having "
    "high_priority if ignore in index infile inner inout insert interval into is iterate join "
    "key keys kill leading leave left like limit lines load lock loop low_priority match "
    "modifies natural not null on open optimize option optionally or order out outer outfile "
    "primary procedure purge range read reads references regexp release rename repeat replace "
    "require restrict return returns revoke right rlike schema schemas select sensitive "
    "separator set show signal spatial specific sql sqlexception sqlstate sqlwarning "
    "straight_join table temporary terminated then to trailing trigger true undo union unique "
    "unlock unsigned until update usage use using values view when where while with write xor "
    "zerofill";

// Returned as set 5, the data types.
const char *const tiposMySql =
    "bigint binary bit blob bool boolean char date datetime dec decimal double enum float int "
    "integer json longblob longtext mediumblob mediumint mediumtext numeric real set smallint "
    "text time timestamp tinyblob tinyint tinytext varbinary varchar year";

// Returned as set 6 and also read by funcionesSql, so a word added here is both highlighted and
// listed.
const char *const funcionesMySql =
    "abs avg cast ceil ceiling char_length coalesce concat concat_ws count curdate curtime "
    "date_add date_format date_sub datediff day dayofweek dayname floor format from_unixtime "
    "group_concat hour ifnull instr isnull last_insert_id lcase left length locate lower lpad "
    "ltrim max md5 mid min minute mod month monthname now nullif position pow power quarter "
    "rand repeat replace reverse right round rpad rtrim second sha1 sha2 sign sqrt "
    "str_to_date substr substring substring_index sum sysdate time_format timestampdiff trim "
    "truncate ucase unix_timestamp upper uuid week weekday";

} // namespace

MySqlLexer::MySqlLexer(QObject *parent)
    : QsciLexerSQL(parent)
{
    // MySQL strings take backslash escapes, and "#" opens a line comment.
    setBackslashEscapes(true);
    setHashComments(true);
    // Backquoted names are names: a quote inside one (`o'neil`) opens no string.
    setQuotedIdentifiers(true);

    const QColor maroon(0x80, 0x00, 0x00);
    const QColor purple(0x80, 0x00, 0x80);
    const QColor navy(0x00, 0x00, 0x80);
    const QColor green(0x00, 0x80, 0x00);
    const QColor gray(0x80, 0x80, 0x80);

    // Every comment style shares one colour, including the hash comments enabled above.
    for (int style : {Comment, CommentLine, CommentDoc, CommentLineHash, CommentDocKeyword,
                      CommentDocKeywordError, PlusComment})
        setColor(green, style);
    setColor(purple, Number);
    setColor(maroon, SingleQuotedString);
    setColor(maroon, DoubleQuotedString);
    setColor(navy, Identifier);
    setColor(navy, QuotedIdentifier);
    setColor(Qt::blue, Keyword);
    setColor(Qt::blue, KeywordSet6);
    setColor(gray, KeywordSet5);
    setColor(Qt::red, Operator);

    // Types copy the bold operator font and add italic, so they are drawn bold italic.
    QFont base = QsciLexer::defaultFont();
    QFont negrita = base;
    negrita.setBold(true);
    setFont(negrita, Operator);
    QFont tipos = negrita;
    tipos.setItalic(true);
    setFont(tipos, KeywordSet5);
}

// Any set number other than 1, 5 and 6 falls back to QsciLexerSQL's own list.
const char *MySqlLexer::keywords(int set) const
{
    switch (set) {
    case 1:
        return palabrasMySql;
    case 5:
        return tiposMySql;
    case 6:
        return funcionesMySql;
    default:
        return QsciLexerSQL::keywords(set);
    }
}

const QStringList &funcionesSql()
{
    // Built once, on the first call, by a lambda that runs immediately.
    static const QStringList funciones = [] {
        // SkipEmptyParts keeps a doubled space from producing an empty entry. The case-sensitive
        // sort of all-upper words puts DATEDIFF before DATE_ADD, because "D" sorts before "_".
        QStringList l = QString::fromLatin1(funcionesMySql).toUpper().split(u' ', Qt::SkipEmptyParts);
        l.sort();
        return l;
    }();
    return funciones;
}

// Each lexer is a QObject child of parent, which deletes it. The list order is the item order of
// the choice.
QList<QsciLexer *> crearResaltadores(QObject *parent)
{
    // These are two separate HTML lexers, so fonts or colours set on the PHP item never reach the
    // HTML one.
    auto *php = new QsciLexerHTML(parent);
    auto *html = new QsciLexerHTML(parent);
    // The item "CSS" has always given the C# highlighter.
    return {new MySqlLexer(parent), new QsciLexerPascal(parent), new QsciLexerJavaScript(parent),
            php, html, new QsciLexerCSharp(parent)};
}

void pAplicarFuente(QsciLexer *lexer, const QFont &font)
{
    // Styles beyond the lexer's own keep the default; 128 covers every lexer used here.
    for (int style = 0; style < 128; ++style) {
        // An empty description marks a style number the lexer does not use; such styles are left
        // untouched.
        if (lexer->description(style).isEmpty())
            continue;
        QFont f = lexer->font(style);
        f.setFamily(font.family());
        f.setPointSize(font.pointSize());
        lexer->setFont(f, style);
    }
    // The default font is updated the same way, keeping its own weight and slant.
    QFont d = lexer->defaultFont();
    d.setFamily(font.family());
    d.setPointSize(font.pointSize());
    lexer->setDefaultFont(d);
}

} // namespace editor
