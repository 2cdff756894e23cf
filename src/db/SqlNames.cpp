/*
 * Decides how a name is written into a statement: bare when it has the shape of a plain identifier
 * and is neither a reserved word nor a character-set introducer, and between backquotes otherwise.
 * The delimiter-aware variant also quotes names that could form the client's statement delimiter.
 * Both word tables become lower-cased sets on first use, and each lookup lowers its input, so case
 * never matters. Quoting helpers for names and accounts, and two character checks for character
 * sets and ASCII text, sit alongside.
 */
#include "SqlNames.h"

#include <QSet>

namespace db {

namespace {

// MariaDB's reserved words, with those reserved only in Oracle mode, and the keywords that
// break some statement the program builds when they stand bare (SQL_CACHE as the first
// column of a SELECT, VALUE as the table of an INSERT). Quoting a word the server would
// have taken bare does no harm; leaving one bare breaks the statement.
const char *const PalabrasReservadas[] = {
    "ACCESSIBLE", "ADD", "ALL", "ALTER", "ANALYZE", "AND", "AS", "ASC", "ASENSITIVE",
    "BEFORE", "BETWEEN", "BIGINT", "BINARY", "BLOB", "BODY", "BOTH", "BY",
    "CALL", "CASCADE", "CASE", "CHANGE", "CHAR", "CHARACTER", "CHECK", "COLLATE", "COLUMN",
    "CONDITION", "CONSTRAINT", "CONTINUE", "CONVERT", "CREATE", "CROSS", "CURRENT_DATE",
    "CURRENT_ROLE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR",
    "DATABASE", "DATABASES", "DAY_HOUR", "DAY_MICROSECOND", "DAY_MINUTE", "DAY_SECOND", "DEC",
    "DECIMAL", "DECLARE", "DEFAULT", "DELAYED", "DELETE", "DELETE_DOMAIN_ID", "DESC",
    "DESCRIBE", "DETERMINISTIC", "DISTINCT", "DISTINCTROW", "DIV", "DO_DOMAIN_IDS", "DOUBLE",
    "DROP", "DUAL",
    "EACH", "ELSE", "ELSEIF", "ELSIF", "ENCLOSED", "ESCAPED", "EXCEPT", "EXISTS", "EXIT",
    "EXPLAIN",
    "FALSE", "FETCH", "FLOAT", "FLOAT4", "FLOAT8", "FOR", "FORCE", "FOREIGN", "FROM",
    "FULLTEXT",
    "GENERAL", "GOTO", "GRANT", "GROUP",
    "HAVING", "HIGH_PRIORITY", "HOUR_MICROSECOND", "HOUR_MINUTE", "HOUR_SECOND",
    "IF", "IGNORE", "IGNORE_DOMAIN_IDS", "IGNORE_SERVER_IDS", "IN", "INDEX", "INFILE", "INNER",
    "INOUT", "INSENSITIVE", "INSERT", "INT", "INT1", "INT2", "INT3", "INT4", "INT8", "INTEGER",
    "INTERSECT", "INTERVAL", "INTO", "IS", "ITERATE",
    "JOIN",
    "KEY", "KEYS", "KILL",
    "LEADING", "LEAVE", "LEFT", "LIKE", "LIMIT", "LINEAR", "LINES", "LOAD", "LOCALTIME",
    "LOCALTIMESTAMP", "LOCK", "LONG", "LONGBLOB", "LONGTEXT", "LOOP", "LOW_PRIORITY",
    "MASTER_DEMOTE_TO_REPLICA", "MASTER_DEMOTE_TO_SLAVE", "MASTER_HEARTBEAT_PERIOD",
    "MASTER_SSL_VERIFY_SERVER_CERT", "MATCH", "MAXVALUE",
    "MEDIUMBLOB", "MEDIUMINT", "MEDIUMTEXT", "MIDDLEINT", "MINUS", "MINUTE_MICROSECOND",
    "MINUTE_SECOND", "MOD", "MODIFIES",
    "NATURAL", "NOT", "NO_WRITE_TO_BINLOG", "NULL", "NUMERIC",
    "OFFSET", "ON", "OPTIMIZE", "OPTION", "OPTIONALLY", "OR", "ORDER", "OTHERS", "OUT",
    "OUTER", "OUTFILE", "OVER",
    "PACKAGE", "PAGE_CHECKSUM", "PARSE_VCOL_EXPR", "PARTITION", "PORTION", "POSITION", "PRECISION",
    "PRIMARY", "PROCEDURE", "PURGE",
    "RAISE", "RANGE", "READ", "READS", "READ_WRITE", "REAL", "RECURSIVE", "REFERENCES",
    "REF_SYSTEM_ID", "REGEXP", "RELEASE", "RENAME", "REPEAT", "REPLACE", "REQUIRE",
    "RESIGNAL", "RESTRICT", "RETURN", "RETURNING", "REVOKE", "RIGHT", "RLIKE", "ROWNUM",
    "ROWS", "ROWTYPE", "ROW_NUMBER",
    "SCHEMA", "SCHEMAS", "SECOND_MICROSECOND", "SELECT", "SENSITIVE", "SEPARATOR", "SET",
    "SHOW", "SIGNAL", "SLOW", "SMALLINT", "SPATIAL", "SPECIFIC", "SQL", "SQLEXCEPTION",
    "SQLSTATE", "SQLWARNING", "SQL_BIG_RESULT", "SQL_BUFFER_RESULT", "SQL_CACHE",
    "SQL_CALC_FOUND_ROWS",
    "SQL_NO_CACHE", "SQL_SMALL_RESULT",
    "SSL", "STARTING", "STATS_AUTO_RECALC", "STATS_PERSISTENT", "STATS_SAMPLE_PAGES",
    "STRAIGHT_JOIN", "SYSDATE",
    "TABLE", "TERMINATED", "THEN", "TINYBLOB", "TINYINT", "TINYTEXT", "TO", "TRAILING",
    "TRIGGER", "TRUE",
    "UNDO", "UNION", "UNIQUE", "UNLOCK", "UNSIGNED", "UPDATE", "USAGE", "USE", "USING",
    "UTC_DATE", "UTC_TIME", "UTC_TIMESTAMP",
    "VALUE", "VALUES", "VARBINARY", "VARCHAR", "VARCHARACTER", "VARYING",
    "WHEN", "WHERE", "WHILE", "WINDOW", "WITH", "WRITE",
    "XOR",
    "YEAR_MONTH",
    "ZEROFILL",
};

// "_" + a character set's name introduces a text literal ("_utf8mb4'x'"), so such a name
// cannot stand bare either.
const char *const JuegosDeCaracteres[] = {
    "armscii8", "ascii", "big5", "binary", "cp1250", "cp1251", "cp1256", "cp1257", "cp850",
    "cp852", "cp866", "cp932", "dec8", "eucjpms", "euckr", "gb2312", "gbk", "geostd8",
    "greek", "hebrew", "hp8", "keybcs2", "koi8r", "koi8u", "latin1", "latin2", "latin5",
    "latin7", "macce", "macroman", "sjis", "swe7", "tis620", "ucs2", "ujis", "utf16",
    "utf16le", "utf32", "utf8", "utf8mb3", "utf8mb4",
};

// Lower-cases every entry so that callers can match by lowering their own word; the tables hold
// only ASCII, so reading them as Latin-1 keeps them intact.
QSet<QString> fConjunto(const char *const *palabras, size_t n)
{
    QSet<QString> conjunto;
    for (size_t i = 0; i < n; ++i)
        conjunto.insert(QString::fromLatin1(palabras[i]).toLower());
    return conjunto;
}

// Matches an underscore followed by a known character set in any case: "_UTF8mb4" is an
// introducer, while "_" alone leaves an empty rest that is in no set.
bool fEsIntroductor(const QString &nombre)
{
    // Built once on the first call; a function-local static is initialized only once even when
    // several threads call at the same time.
    static const QSet<QString> juegos = fConjunto(JuegosDeCaracteres, std::size(JuegosDeCaracteres));
    return nombre.startsWith(u'_') && juegos.contains(nombre.mid(1).toLower());
}

} // namespace

bool fEsPalabraReservada(const QString &palabra)
{
    static const QSet<QString> reservadas = fConjunto(PalabrasReservadas, std::size(PalabrasReservadas));
    return reservadas.contains(palabra.toLower());
}

bool fEsIdentificadorSimple(const QString &nombre)
{
    if (nombre.isEmpty())
        return false;
    // Letters beyond ASCII are fine unquoted; other symbols, blanks, combining marks and
    // the halves of characters outside the basic plane are not.
    const QChar primero = nombre.front();
    // A leading digit fails here, so names such as "1e5" or "0x1F" are quoted rather than read as
    // numbers.
    if (primero != u'_' && primero != u'$' && !primero.isLetter())
        return false;
    for (const QChar c : nombre) {
        // Only ASCII digits pass; digits from other scripts must still pass isLetter, which they
        // do not, so they force quoting.
        const bool digito = c >= u'0' && c <= u'9';
        if (!digito && c != u'_' && c != u'$' && !c.isLetter())
            return false;
    }
    // Checked last because the shape test is cheaper; "order" passes the shape test but is
    // reserved, so it is quoted.
    return !fEsPalabraReservada(nombre) && !fEsIntroductor(nombre);
}

namespace {

// A name touches the delimiter when it holds it whole, or when its end plus the delimiter's
// remaining characters, or the delimiter's first characters plus its start, could spell it. Under
// "$$", both "a$" and "$b" are quoted, while "ab" is not.
bool fTocaDelimitador(const QString &nombre, const QString &delimitador)
{
    // An empty delimiter produces no delimiter tokens, so there is nothing to collide with.
    if (delimitador.isEmpty())
        return false;
    if (nombre.contains(delimitador))
        return true;
    // Only partial overlaps, 1 to size-1 characters; a one-character delimiter skips the loop and
    // relies on contains alone.
    for (qsizetype n = 1; n < delimitador.size(); ++n) {
        if (nombre.endsWith(QStringView(delimitador).left(n)) || nombre.startsWith(QStringView(delimitador).right(n)))
            return true;
    }
    return false;
}

} // namespace

QString fNombreCitado(const QString &nombre)
{
    QString escrito = nombre;
    // Doubling keeps the name one quoted token: a`b becomes `a``b`.
    escrito.replace(u'`', QStringLiteral("``"));
    return u'`' + escrito + u'`';
}

QString fCuentaCitada(const QString &cuenta)
{
    // The last "@" splits the account: "a@b@host" gives `a@b`@`host`.
    const qsizetype arroba = cuenta.lastIndexOf(u'@');
    if (arroba < 0)
        return {};
    return fNombreCitado(cuenta.left(arroba)) + u'@' + fNombreCitado(cuenta.mid(arroba + 1));
}

QString fNombreSQL(const QString &nombre, const QString &delimitador)
{
    if (fEsIdentificadorSimple(nombre) && !fTocaDelimitador(nombre, delimitador))
        return nombre;
    return fNombreCitado(nombre);
}

QString fNombreSQL(const QString &nombre)
{
    if (fEsIdentificadorSimple(nombre))
        return nombre;
    return fNombreCitado(nombre);
}

bool fEsJuegoUtf8(const QString &juego)
{
    // Case-insensitive prefix test: "UTF8MB4" passes, while "utf16" and "utf32" do not.
    return juego.startsWith(QLatin1String("utf8"), Qt::CaseInsensitive);
}

bool fSoloAscii(const QString &texto)
{
    for (const QChar c : texto) {
        // Anything above 0x7F fails, including each half of a surrogate pair.
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

} // namespace db
