/*
 * Table-driven tests of the editor's text tools. Each *_data slot builds rows of input and
 * expected output, and the slot of the same name fetches one row, calls one tool and compares the
 * result. The tools take and return plain strings or small value types, so no server, window or
 * event loop is needed; that is why the file ends with QTEST_APPLESS_MAIN. rewritesKeepTokens
 * checks the normalizer and the formatter together: it lexes random texts before and after each
 * rewrite with db::SqlLexer and requires the same token stream. The local helper codeTokens turns
 * a text into that comparable stream.
 */
#include "editor/CommentToggle.h"
#include "editor/EditorKeywords.h"
#include "editor/FieldList.h"
#include "editor/KeywordCase.h"
#include "editor/ObjectNames.h"
#include "editor/RoutineCall.h"
#include "editor/SqlFormatter.h"

#include "db/SqlLexer.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace editor;

// The editor's text tools: strings in, strings out.
class TestCodeText : public QObject {
    Q_OBJECT
private slots:
    void generarLlamada_data();
    void generarLlamada();
    void snakeToCamel_data();
    void snakeToCamel();
    void fieldList_data();
    void fieldList();
    void generatedLines();
    void formatear_data();
    void formatear();
    void normalizar_data();
    void normalizar();
    void typedKeyword_data();
    void typedKeyword();
    void rewritesKeepTokens_data();
    void rewritesKeepTokens();
    void objectNames_data();
    void objectNames();
    void toggledComment_data();
    void toggledComment();
    void keywordTable();
};

// Each row pairs a CREATE text with the call GenerarLlamadaSQL must write. A procedure gives "CALL
// name(...);" and a function gives "SELECT name(...) AS idem;". Each parameter becomes ":name" on
// its own line. When no complete header is found, the expected call is empty.
void TestCodeText::generarLlamada_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call");
    // The expected call uses CRLF breaks and a two-space indent, with commas between placeholders.
    // For example, p_desde and p_total give "(", ":p_desde,", ":p_total" and ");" on four lines.
    const QString ventas = "CALL sp_ventas(\r\n  :p_desde,\r\n  :p_total\r\n);";
    QTest::newRow("procedure") << "CREATE PROCEDURE sp_ventas(IN p_desde DATE, OUT p_total DECIMAL(10,2))\nBEGIN END"
                               << ventas;
    QTest::newRow("backquoted name") << "create procedure `sp_ventas` (IN p_desde DATE, OUT p_total DECIMAL(10,2))"
                                     << ventas;
    // The comma and ")" inside DECIMAL(10,2) must neither split the parameter list nor close it.
    // The DEFINER clause before FUNCTION is passed over.
    QTest::newRow("function with decimal")
        << "CREATE DEFINER=`root`@`%` FUNCTION f_total(a INT, b DECIMAL(10,2)) RETURNS INT RETURN 1"
        << "SELECT f_total(\r\n  :a,\r\n  :b\r\n) AS idem;";
    QTest::newRow("schema and no parameters") << "CREATE PROCEDURE `db`.`p`()" << "CALL db.p(\r\n);";
    // Only the first CREATE header counts. Here the function comes first, so a SELECT is expected
    // even though a procedure follows. The next row shows the reverse, and its DROP FUNCTION line
    // does not count as a header.
    QTest::newRow("function first") << "CREATE FUNCTION f(x INT) RETURNS INT RETURN x;\nCREATE PROCEDURE p(y INT) BEGIN END"
                                    << "SELECT f(\r\n  :x\r\n) AS idem;";
    QTest::newRow("procedure first") << "DROP FUNCTION IF EXISTS f;\nCREATE PROCEDURE p(INOUT y INT) BEGIN END;\nCREATE FUNCTION f(x INT)"
                                     << "CALL p(\r\n  :y\r\n);";
    // Line comments of both styles and a block comment hiding a third parameter are all skipped
    // inside the list.
    QTest::newRow("comments after parameters")
        << "CREATE PROCEDURE pc(\r\n  IN p_id INT, -- id del cliente\r\n  OUT p_nombre VARCHAR(50) # salida\r\n  /* , p_viejo INT */)"
        << "CALL pc(\r\n  :p_id,\r\n  :p_nombre\r\n);";
    // A routine name holding a blank stays quoted in the call. The placeholder for the parameter
    // turns the blank into "_".
    QTest::newRow("name with blanks") << "CREATE PROCEDURE `p con blanco`(`a b` INT)"
                                      << "CALL `p con blanco`(\r\n  :a_b\r\n);";
    // Placeholders the parameter panel reads back whole.
    QTest::newRow("parameters with a blank and a dollar")
        << "CREATE PROCEDURE p(IN `my param` INT, INOUT q$x TEXT)" << "CALL p(\r\n  :my_param,\r\n  :q_x\r\n);";
    // Placeholders that come out alike get a suffix. "a b", "a_b" and "A-B" all reduce to a_b or
    // A_B, so the second takes _2 and the third _3, and each keeps its own case.
    QTest::newRow("parameters written alike") << "CREATE PROCEDURE p(`a b` INT, a_b INT, `A-B` INT)"
                                              << "CALL p(\r\n  :a_b,\r\n  :a_b_2,\r\n  :A_B_3\r\n);";
    // The call runs in a script window, under "$$".
    QTest::newRow("name holding the delimiter") << "CREATE PROCEDURE p$$(a INT)" << "CALL `p$$`(\r\n  :a\r\n);";
    // A name ending in "$", the first character of "$$", is quoted as well, even though it does
    // not hold "$$" itself.
    QTest::newRow("names ending in the delimiter's start") << "CREATE FUNCTION s$.f$() RETURNS INT"
                                                            << "SELECT `s$`.`f$`(\r\n) AS idem;";
    // A header with no name, or with a parameter list that never closes, yields an empty call. A
    // later "(" in the text is not picked up instead.
    QTest::newRow("header left unfinished") << "CREATE PROCEDURE; select count(x)" << "";
    QTest::newRow("parameters left unfinished") << "CREATE PROCEDURE p(a INT; select (1)" << "";
    // Headers inside a block comment or a string literal are ignored. The real header comes after
    // them.
    QTest::newRow("header in a comment or string")
        << "/* CREATE PROCEDURE viejo(x INT) */ SELECT 'CREATE FUNCTION g(y INT)';\nCREATE PROCEDURE nuevo(z INT)"
        << "CALL nuevo(\r\n  :z\r\n);";
    // A ")" inside a block comment does not end the parameter list, so b is still a parameter.
    QTest::newRow("paren in a comment") << "CREATE PROCEDURE p(a INT /* ) */, b INT)"
                                        << "CALL p(\r\n  :a,\r\n  :b\r\n);";
    // "procedure_log(" has no CREATE before it, so nothing is generated.
    QTest::newRow("no create") << "SELECT * FROM procedure_log(1)" << "";
    QTest::newRow("no parenthesis") << "CREATE PROCEDURE p" << "";
    QTest::newRow("unbalanced") << "CREATE PROCEDURE p(a INT" << "";
}

void TestCodeText::generarLlamada()
{
    QFETCH(QString, text);
    QFETCH(QString, call);
    QCOMPARE(GenerarLlamadaSQL(text), call);
}

// SnakeToCamel splits at "_" and drops empty pieces. Each piece is then written with its first
// letter in upper case and the rest in lower case; for example, "ID_CIUDAD" gives "Id" and
// "Ciudad".
void TestCodeText::snakeToCamel_data()
{
    QTest::addColumn<QString>("snake");
    QTest::addColumn<QString>("camel");
    QTest::newRow("lower") << "nombre_cliente" << "NombreCliente";
    QTest::newRow("upper") << "ID_CIUDAD" << "IdCiudad";
    // A digit stays inside its piece, so "a1_b" gives "A1" followed by "B".
    QTest::newRow("digit") << "a1_b" << "A1B";
    QTest::newRow("leading and doubled") << "_fecha__alta" << "FechaAlta";
    QTest::newRow("non ascii untouched") << "año_ÑU" << "AñoÑu";
    QTest::newRow("empty") << "" << "";
}

void TestCodeText::snakeToCamel()
{
    QFETCH(QString, snake);
    QFETCH(QString, camel);
    QCOMPARE(SnakeToCamel(snake), camel);
}

// FieldList splits a column list into items and drops empty ones. It strips an "alias." prefix
// from each item and reports the alias it found; an item without a dot gives no alias.
void TestCodeText::fieldList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("alias");
    QTest::newRow("aliased") << "c.id_cliente, c.nombre" << QStringList{"id_cliente", "nombre"} << "c";
    // Blanks separate items as commas do, so "a.x AS y" yields three columns, one of them "AS".
    QTest::newRow("blank separated") << "a.x AS y" << QStringList{"x", "AS", "y"} << "a";
    QTest::newRow("line breaks") << "c.a,\r\n\tc.b" << QStringList{"a", "b"} << "c";
    QTest::newRow("no alias") << "id_cliente" << QStringList{"id_cliente"} << "";
    // The double quotes around an item are removed before its prefix is split off, so the blank in
    // "a b" survives and the alias is t.
    QTest::newRow("quoted item") << "\"t.a b\",c" << QStringList{"a b", "c"} << "t";
    QTest::newRow("empty items") << "a,,b," << QStringList{"a", "b"} << "";
}

void TestCodeText::fieldList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, columns);
    QFETCH(QString, alias);
    const FieldList fields(text);
    QCOMPARE(fields.columns(), columns);
    QCOMPARE(fields.hasAlias(), !alias.isEmpty());
    QCOMPARE(fields.alias(), alias);
}

// declareLines pads each name to the longest one so the types line up. "id_cliente" has ten
// characters, so "nombre" gets four blanks of padding plus the separating one. updateLines writes
// one "column = prefix + CamelName" per column, with a comma on all but the last, and ends with a
// bare WHERE line.
void TestCodeText::generatedLines()
{
    QCOMPARE(declareLines({"id_cliente", "nombre"}, "", "VARCHAR(255)"),
             QStringList({"  DECLARE id_cliente VARCHAR(255);", "  DECLARE nombre     VARCHAR(255);"}));
    QCOMPARE(updateLines("c", {"nombre_cliente", "id_ciudad"}, "lv"),
             QStringList({"UPDATE c", "SET", "  nombre_cliente = lvNombreCliente,",
                          "  id_ciudad = lvIdCiudad", "WHERE"}));
}

// fFormatearStringSql upper-cases clause words (SELECT, FROM, WHERE, JOIN, ON, GROUP BY, HAVING,
// ORDER BY) and starts them on new CRLF lines. It breaks after commas and puts a function's "(" on
// an indented line. Words such as inner or left stay as typed, and strings, comments and quoted
// names are copied unchanged.
void TestCodeText::formatear_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("formatted");
    // The break after "a," splits the select list. FROM and WHERE each start a line. f's "(" moves
    // to a two-space indented line, and so does the argument after its comma.
    QTest::newRow("seven lines") << "select a,b from t where f(x,y)=1"
                                 << "SELECT a,\r\nb \r\nFROM t \r\nWHERE f\r\n  (x,\r\n  y)=1";
    QTest::newRow("join on") << "select * from a inner join b on a.id=b.id"
                             << "SELECT * \r\nFROM a \r\ninner JOIN b\r\n ON a.id=b.id";
    QTest::newRow("group and order by") << "select a from t group by a having a>1 order by a"
                                        << "SELECT a \r\nFROM t \r\nGROUP BY a \r\nHAVING a>1 \r\nORDER BY a";
    QTest::newRow("string kept") << "select 'a,b (from) where' from t"
                                 << "SELECT 'a,b (from) where' \r\nFROM t";
    // A line comment keeps its own "\n", and the break before FROM is added after it, so the
    // comment cannot swallow FROM.
    QTest::newRow("comments kept") << "select /* a,(b) */ x -- from, y\nfrom t"
                                   << "SELECT /* a,(b) */ x -- from, y\n\r\nFROM t";
    QTest::newRow("quoted name kept") << "select `from (x)` from t" << "SELECT `from (x)` \r\nFROM t";
    // Only whole words count: "fromage" and "selection" contain keyword letters but start no
    // clause. The input's blank after the comma is kept after the added break.
    QTest::newRow("whole words only") << "select fromage, selection from t"
                                      << "SELECT fromage,\r\n selection \r\nFROM t";
    QTest::newRow("aggregate glued") << "select count(*) from t" << "SELECT count(*) \r\nFROM t";
    // A break right after "--" would turn it into a comment start. So "1--(2)" is left whole, with
    // no break at its "(".
    QTest::newRow("no comment made") << "select 1--(2)" << "SELECT 1--(2)";
    // After "x." the words from and select are column names: they are neither upper-cased nor
    // broken onto a new line.
    QTest::newRow("qualified keywords are names")
        << "SELECT x.from, x.select FROM h JOIN h AS x ON x.id=h.id"
        << "SELECT x.from,\r\n x.select \r\nFROM h \r\nJOIN h AS x\r\n ON x.id=h.id";
    QTest::newRow("join words stay together")
        << "select * from a left outer join b on a.i=b.i cross join c natural join d"
        << "SELECT * \r\nFROM a \r\nleft outer JOIN b\r\n ON a.i=b.i \r\ncross JOIN c \r\nnatural JOIN d";
    // LEFT followed by "(" is a function call and is laid out like f(x,y), not as a join word.
    QTest::newRow("left as a function") << "select left(a,1) from t"
                                        << "SELECT left\r\n  (a,\r\n  1) \r\nFROM t";
    // A line starting with "delimiter" changes the delimiter in force. These rows check that the
    // breaks the formatter adds neither make such a line nor cut one short. A real DELIMITER line
    // stays on a line of its own, and the statement after it is formatted under "$$".
    QTest::newRow("delimiter line after a comma")
        << "select 1,\nDELIMITER $$\nselect 2$$" << "SELECT 1,\r\n\nDELIMITER $$\n\r\nSELECT 2$$";
    QTest::newRow("no delimiter line made") << "select a, delimiter d\nfrom t"
                                            << "SELECT a, delimiter d\n\r\nFROM t";
    QTest::newRow("no delimiter line left behind") << "select a\ndelimiter d from t"
                                                   << "SELECT a\ndelimiter d FROM t";
    QTest::newRow("no delimiter line before a parenthesis") << "select 1,\ndelimiter d (x)"
                                                            << "SELECT 1,\ndelimiter d (x)";
}

void TestCodeText::formatear()
{
    QFETCH(QString, sql);
    QFETCH(QString, formatted);
    QCOMPARE(fFormatearStringSql(sql), formatted);
}

// fNormalizarTexto upper-cases words from the keyword set only where they act as keywords, under
// the delimiter given. It leaves literals, comments, quoted names, qualified names and parameters
// as written.
void TestCodeText::normalizar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("keywords") << "select a from t where b = 1 order by a" << ";"
                              << "SELECT a FROM t WHERE b = 1 ORDER BY a";
    QTest::newRow("string literals") << "insert into t values ('select from', \"end\")" << ";"
                                     << "INSERT INTO t VALUES ('select from', \"end\")";
    QTest::newRow("comments") << "# select\nselect 1 -- from where\n/* order by */from t" << ";"
                              << "# select\nSELECT 1 -- from where\n/* order by */FROM t";
    QTest::newRow("quoted names") << "select `order` from `select`" << ";" << "SELECT `order` FROM `select`";
    QTest::newRow("names with keyword letters") << "select * from Order2 join order_x" << ";"
                                                << "SELECT * FROM Order2 JOIN order_x";
    // A word just after or just before a "." is part of a qualified name, so "year" and "table"
    // keep their case.
    QTest::newRow("qualified names") << "select t.year from shop.table t" << ";"
                                     << "SELECT t.year FROM shop.table t";
    // NEW and OLD are not reserved: before a "." they may just as well be tables.
    QTest::newRow("trigger rows") << "set new.total = old.total" << ";" << "SET new.total = old.total";
    // Keywords used as table names after FROM, JOIN and ON, or as a select item, stay in lower
    // case. The next row shows the same words followed by "(" being upper-cased as function calls,
    // with or without a blank before the "(".
    QTest::newRow("tables named after keywords")
        << "select year.id, day from year join day on day.id = year.id" << ";"
        << "SELECT year.id, day FROM year JOIN day ON day.id = year.id";
    QTest::newRow("functions of the same names")
        << "select year(d), count(*), day (d) from t where month(d) = 1" << ";"
        << "SELECT YEAR(d), COUNT(*), DAY (d) FROM t WHERE MONTH(d) = 1";
    // Names after INTO, UPDATE and TABLE, in column lists, as SET targets and as column
    // definitions all stay names.
    QTest::newRow("names after name words")
        << "insert into year (year, day) values (1, 2); update day set year = 1; create table month(day int)"
        << ";" << "INSERT INTO year (year, day) VALUES (1, 2); UPDATE day SET year = 1; CREATE TABLE month(day int)";
    // An alias after AS, and parameter names in a routine header after IN or alone, are names as
    // well.
    QTest::newRow("alias and parameters")
        << "select 1 as year; create procedure p(in day int, year int) begin end" << ";"
        << "SELECT 1 AS year; CREATE PROCEDURE p(IN day int, year int) BEGIN END";
    // A label before ":", or after LEAVE or END LOOP, stays as written; here "leave" itself is
    // also left alone.
    QTest::newRow("labels")
        << "body:begin lbl: loop leave lbl; end loop lbl; end body" << ";"
        << "body:BEGIN lbl: LOOP leave lbl; END LOOP lbl; END body";
    // BEGIN, END, OPEN, CLOSE, WHILE and DO are keywords where they start or close a statement. In
    // the next row, where they stand as select items or in a WHERE, they are column names.
    QTest::newRow("statement words stay keywords")
        << "create temporary table t (a int) engine=memory; open c; close c; while 1 do end while" << ";"
        << "CREATE TEMPORARY TABLE t (a int) ENGINE=memory; OPEN c; CLOSE c; WHILE 1 DO END WHILE";
    QTest::newRow("statement words as columns")
        << "select begin, end from t where open = 1" << ";" << "SELECT begin, end FROM t WHERE open = 1";
    // Unicode's case mapping would turn these names into keywords.
    QTest::newRow("no unicode case mapping") << QString::fromUtf8("select ſelect, ıf from t") << ";"
                                             << QString::fromUtf8("SELECT ſelect, ıf FROM t");
    // ":order" is a parameter placeholder, not the keyword ORDER.
    QTest::newRow("parameters") << "where a = :order" << ";" << "WHERE a = :order";
    QTest::newRow("executable comment") << "/*!50001 create view v as select 1 */" << ";"
                                        << "/*!50001 CREATE view v AS SELECT 1 */";
    // Under "$$", the ";" inside the body does not end the statement, and END just before "$$" is
    // still upper-cased.
    QTest::newRow("routine delimiter") << "begin select 1; end$$" << "$$" << "BEGIN SELECT 1; END$$";
    // Upper-casing never makes or unmakes the delimiter in force.
    QTest::newRow("letter delimiter") << "call p()C" << "C" << "call p()C";
    // Upper-casing "select" would give "SELECT", which holds the delimiter "C", so it stays as
    // written. "FROM" holds no C and is upper-cased.
    QTest::newRow("letter delimiter, other keywords") << "select a from tC" << "C" << "select a FROM tC";
    // The DELIMITER lines switch the delimiter to C and back to ";". So only the last call,
    // written under ";", becomes CALL.
    QTest::newRow("letter delimiter set by a line") << "DELIMITER C\ncall p()C\nDELIMITER ;\ncall p();"
                                                    << ";" << "DELIMITER C\ncall p()C\nDELIMITER ;\nCALL p();";
    // Upper-casing "by" would give "BY(1)", whose "Y(" is the delimiter, so "by" stays. ORDER
    // makes no delimiter and is upper-cased.
    QTest::newRow("delimiter across the word's end") << "select 1 order by(1)" << "Y("
                                                     << "SELECT 1 ORDER by(1)";
    // "(SELECT" would hold the delimiter "(S", so the inner select keeps its case while the first
    // one changes.
    QTest::newRow("delimiter across the word's start") << "select (select 1)" << "(S"
                                                       << "SELECT (select 1)";
    QTest::newRow("non ascii around") << "select 'ñ' as año from t" << ";" << "SELECT 'ñ' AS año FROM t";
}

void TestCodeText::normalizar()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(QString, normalized);
    QCOMPARE(fNormalizarTexto(text, KeywordSet(palabrasClave()), delimiter), normalized);
}

// typedKeywordStart receives a text and the position of the character just typed. It returns where
// the keyword ended by that character starts, or -1 when the word there is not acting as a
// keyword.
void TestCodeText::typedKeyword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    // The last character of each text is the one just typed.
    QTest::newRow("keyword") << "select " << 0;
    // Positions count across lines: "select 1\n" is nine characters, so "from" starts at 9.
    QTest::newRow("second line") << "select 1\nfrom " << 9;
    // "x = 1 " is six characters, and "AnD" matches regardless of case.
    QTest::newRow("mixed case") << "x = 1 AnD " << 6;
    QTest::newRow("in string") << "select 'a from " << -1;
    QTest::newRow("in line comment") << "select 1 -- from " << -1;
    QTest::newRow("in block comment") << "/* select\nfrom " << -1;
    QTest::newRow("in quoted name") << "select `from " << -1;
    QTest::newRow("after a dot") << "select t.year " << -1;
    QTest::newRow("before a dot") << "select year." << -1;
    QTest::newRow("table name") << "select * from year " << -1;
    // A "(" typed after year makes it a function call, so it counts. The same word as a table
    // name, or a column before ",", does not.
    QTest::newRow("function") << "select year(" << 7;
    QTest::newRow("unreserved column") << "select day," << -1;
    QTest::newRow("unicode name") << QString::fromUtf8("select ſelect ") << -1;
    QTest::newRow("name with digits") << "select order2 " << -1;
    QTest::newRow("no keyword") << "select fromage " << -1;
}

void TestCodeText::typedKeyword()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    // The last index is passed because each row's last character is the one typed. The expected
    // int is cast to qsizetype so QCOMPARE sees matching types.
    QCOMPARE(typedKeywordStart(text, text.size() - 1, KeywordSet(palabrasClave())), qsizetype(start));
}

namespace {

// What the server reads of a text: its code tokens and statement ends, words without
// regard to case, blanks and comments left out; a "." notes whether it is glued to what
// stands around it, since "x.from" names a column and "x. from" is an error.
QStringList codeTokens(const QString &text)
{
    QStringList out;
    db::SqlLexer lexer(text);
    // Only a Word or QuotedName moves nameEnd. -1 means no name yet, so a leading "." is never
    // counted as glued before.
    qsizetype nameEnd = -1;   // where the last name ended
    // These are characters that can begin a name right after a dot; the backquote covers quoted
    // names.
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'`'; };
    for (db::SqlToken t; lexer.next(t);) {
        const QString piece = text.mid(t.start, t.length);
        // A dot is recorded as ". " plus "<" when it touches the name before and ">" when a name
        // character follows. For example, "x.from" gives ". <>" and "x. from" gives ". < ", so a
        // rewrite that adds or removes a blank around a dot changes the stream.
        if (piece == u"." && t.kind == db::SqlTokenKind::Operator) {
            const bool before = nameEnd == t.start;
            const bool after = t.end() < text.size() && isNameChar(text.at(t.end()));
            out << QStringLiteral(". %1%2").arg(before ? "<" : " ", after ? ">" : " ");
            continue;
        }
        // This runs after the dot check, and the dot's continue skips it, so nameEnd still points
        // at the word before the dot.
        if (t.kind == db::SqlTokenKind::Word || t.kind == db::SqlTokenKind::QuotedName)
            nameEnd = t.end();
        switch (t.kind) {
        // Blanks and comments never reach the output, so the rewrites may reshape them freely.
        case db::SqlTokenKind::Whitespace:
        case db::SqlTokenKind::LineComment:
        case db::SqlTokenKind::BlockComment:
            break;
        case db::SqlTokenKind::Word:
            // Words are compared upper-cased, so the normalizer's case changes are not
            // differences.
            out << QStringLiteral("w ") + piece.toUpper();
            break;
        case db::SqlTokenKind::DelimiterCommand:
            // A DELIMITER command records the delimiter the lexer now holds rather than the
            // command's text. Both rewrites must therefore leave the same delimiter in force.
            out << QStringLiteral("cmd ") + lexer.delimiter();
            break;
        default:
            // Any other token keeps its kind number and exact text, so strings, quoted names,
            // numbers, operators and statement ends must come through unchanged.
            out << QString::number(int(t.kind)) + u' ' + piece;
        }
    }
    return out;
}

} // namespace

// Random texts of keywords, names named after keywords, qualifiers, labels, strings,
// comments, parameters and DELIMITER lines: both rewrites keep every token and statement.
void TestCodeText::rewritesKeepTokens_data()
{
    QTest::addColumn<QString>("text");
    // Blank entries appear several times so blanks are drawn more often. Pieces are joined with no
    // separator, so neighbours can fuse into new tokens such as "--" after "-" or a word glued to
    // "$$".
    static const QStringList pieces{
        "select", "from", "year", "day", "Year", "count", "(", ")", ",", ".", ":", ";", " ", " ",
        " ", "\n", "\r\n", "x", "t", "join", "left", "inner", "on", "order", "by", "group",
        "where", "begin", "end", "body", "'a, from'", "\"(\"", "`select`", "-- c, (\n",
        "/* ) */", "/*!50001 ", " */", ":p", "delimiter", "\nDELIMITER $$\n", "\nDELIMITER ;\n",
        "$$", "--", "1e-3", "->", "||", "@v", "ſelect", "having", "as", "d"};
    // A fixed seed gives the same 400 rows on every run, so a failing row can be found again by
    // its number.
    QRandomGenerator random(20261213);
    for (int i = 0; i < 400; ++i) {
        QString text;
        // bounded(30) returns 0 to 29, so each text has 3 to 32 pieces.
        const int n = 3 + int(random.bounded(30));
        for (int j = 0; j < n; ++j)
            text += pieces.at(int(random.bounded(pieces.size())));
        QTest::newRow(qPrintable(QString::number(i))) << text;
    }
}

void TestCodeText::rewritesKeepTokens()
{
    QFETCH(QString, text);
    const QStringList before = codeTokens(text);
    // Both rewrites are checked against tokens of the original text, not against each other. The
    // formatter therefore gets the unnormalized text.
    QCOMPARE(codeTokens(fNormalizarTexto(text, KeywordSet(palabrasClave()))), before);
    QCOMPARE(codeTokens(fFormatearStringSql(text)), before);
}

// ObtenerNombreObjetoSQL_Regex returns the first part of the name after the CREATE kind word,
// without quotes: the schema when the name is qualified. createdRoutineName returns only a
// procedure's or function's own name. The rows expect it to be empty for triggers, double-quoted
// names and texts with no header.
void TestCodeText::objectNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("routineName");
    // The DROP line before the header does not count; both names come from the CREATE line.
    QTest::newRow("drop line first") << "DROP PROCEDURE IF EXISTS `sp_x`;\r\n \r\nCREATE DEFINER=`root`@`%` PROCEDURE `sp_x`()"
                                     << "sp_x" << "sp_x";
    QTest::newRow("schema qualified") << "CREATE FUNCTION `db`.`f`() RETURNS INT" << "db" << "f";
    QTest::newRow("schema qualified, bare") << "CREATE PROCEDURE shop.p(IN a INT)" << "shop" << "p";
    QTest::newRow("header left unfinished") << "CREATE PROCEDURE; select count(x)" << "" << "";
    QTest::newRow("double quotes") << "create function \"f1\"()" << "f1" << "";
    QTest::newRow("trigger") << "CREATE TRIGGER trg_a BEFORE INSERT ON t" << "trg_a" << "";
    // A kind word inside a comment is skipped, and the backquoted trigger name keeps its blank.
    QTest::newRow("kind word in a comment") << "-- PROCEDURE viejo\nCREATE TRIGGER `t g` BEFORE INSERT ON t"
                                            << "t g" << "";
    QTest::newRow("create procedure in a string") << "SELECT 'CREATE PROCEDURE x()'" << "" << "";
    QTest::newRow("none") << "SELECT 1" << "" << "";
}

void TestCodeText::objectNames()
{
    QFETCH(QString, text);
    QFETCH(QString, objectName);
    QFETCH(QString, routineName);
    QCOMPARE(ObtenerNombreObjetoSQL_Regex(text), objectName);
    QCOMPARE(createdRoutineName(text), routineName);
}

void TestCodeText::toggledComment_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("toggled");
    QTest::newRow("wrap") << "abc" << "/* abc */";
    QTest::newRow("unwrap") << "/* abc */" << " abc ";
    QTest::newRow("blanks outside stay") << "  /*x*/\n" << "  x\n";
    QTest::newRow("empty comment") << "/**/" << "";
    QTest::newRow("too short to be one") << "/*/" << "/* /*/ */";
}

void TestCodeText::toggledComment()
{
    QFETCH(QString, selected);
    QFETCH(QString, toggled);
    QCOMPARE(editor::toggledComment(selected), toggled);
}

// These checks pin the size and both ends of the keyword tables, so any edit to those lists shows
// up here.
void TestCodeText::keywordTable()
{
    QCOMPARE(palabrasClave().size(), 70);
    QCOMPARE(palabrasClave().first(), QStringLiteral("declare"));
    QCOMPARE(palabrasClave().last(), QStringLiteral("alter"));
    QCOMPARE(palabrasReservadasCampo().size(), 9);
}

QTEST_APPLESS_MAIN(TestCodeText)
#include "tst_codetext.moc"
