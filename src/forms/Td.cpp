/*
 * Builds a session's data module: each query is bound to the session's connection and each data
 * source to its query, then the queries get their statements and the column type table is filled.
 * The statements holding ":db" or ":stabla" need those parameters set before they are opened. The
 * static helpers split column type texts and hand out the fixed SQL texts.
 */
#include "Td.h"

#include "db/SqlNames.h"

#include <QtGlobal>

#include <initializer_list>

namespace {

// Joins the pieces with "\n", one line each; a trailing "" piece ends the text with a line break.
QString lines(std::initializer_list<const char *> texts)
{
    QStringList l;
    for (const char *t : texts)
        l << QString::fromUtf8(t);
    return l.join(QLatin1Char('\n'));
}

} // namespace

// Member initialisers run in declaration order, so sesion exists before cx takes its connection,
// and each query exists before its data source takes its address.
Td::Td()
    : cx(sesion.connection()), qdatabase(&cx), tablas(&cx), campos(&cx), trig(&cx), indices(&cx), qestruc(&cx),
      proc(&cx), func(&cx), eventos(&cx),
      dsqdatabase(&qdatabase), dstablas(&tablas), dscampos(&campos), dstrig(&trig),
      dsindices(&indices), dsqestruc(&qestruc), dsproc(&proc), dsfunc(&func),
      dseventos(&eventos), catalogo(*this)
{
    // The login supplies server, user and password; until then the connection only knows
    // the port it will use by default.
    cx.setPort(3312);

    // Each of the nine result sets filters without regard to case.
    for (db::Query *q : {&qdatabase, &tablas, &campos, &trig, &indices, &qestruc, &proc, &func,
                         &eventos})
        q->setFilterCaseInsensitive(true);

    qdatabase.setSql(QStringLiteral("show databases;"));
    // The tables text goes through txttable so the main window can extend it; tablas starts with
    // the same text.
    txttable.setText(sqlTablas());
    tablas.setSql(txttable.text());
    trig.setSql(QStringLiteral("show triggers"));
    indices.setSql(QStringLiteral("show index from :stabla"));
    qestruc.setSql(QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_KEY,"
                                  " COLUMN_DEFAULT, EXTRA\n"
                                  "FROM information_schema.COLUMNS\n"
                                  "WHERE TABLE_SCHEMA = DATABASE()"));
    proc.setSql(sqlProcedimientos());
    func.setSql(sqlFunciones());
    eventos.setSql(sqlEventos());

    DataModuleCreate();
}

Td::~Td() = default;

void Td::DataModuleCreate()
{
    // Resets the query window counter and rebuilds oLTipos from empty, so a second call leaves no
    // duplicates.
    NumeroVentanaQuery = 0;

    struct Grupo {
        const char *categoria;
        std::initializer_list<const char *> tipos;
    };
    const Grupo grupos[] = {
        {"NUMERICO", {"TINYINT", "SMALLINT", "MEDIUMINT", "INTEGER", "BIGINT", "DECIMAL",
                      "NUMERIC", "FLOAT", "DOUBLE", "REAL", "BIT", "BOOL", "BOOLEAN"}},
        {"TEXTO", {"CHAR", "VARCHAR", "BINARY", "VARBINARY", "TINYBLOB", "BLOB", "MEDIUMBLOB",
                   "LONGBLOB", "TINYTEXT", "TEXT", "MEDIUMTEXT", "LONGTEXT"}},
        {"FECHA", {"DATE", "TIME", "YEAR", "DATETIME", "TIMESTAMP"}},
        {"OTROS", {"ENUM", "SET", "JSON", "GEOMETRY", "POINT", "LINESTRING", "POLYGON",
                   "MULTIPOINT", "MULTILINESTRING", "MULTIPOLYGON", "GEOMETRYCOLLECTION"}},
    };
    // 13 + 12 + 5 + 11 = 41 entries, in group order and then type order; for example, the entry
    // "VARCHAR" has categoria "TEXTO".
    oLTipos.clear();
    for (const Grupo &g : grupos) {
        for (const char *tipo : g.tipos)
            oLTipos.push_back({QString::fromLatin1(tipo), QString::fromLatin1(g.categoria)});
    }
}

QString Td::fnTipo_Columna(const QString &s)
{
    // Cuts at the first "(": "enum('a','b')" gives "enum".
    const qsizetype p = s.indexOf(QLatin1Char('('));
    return p < 0 ? s : s.left(p);
}

QString Td::fnSize_Columna(const QString &s)
{
    const qsizetype p = s.indexOf(QLatin1Char('('));
    if (p < 0)
        return {};
    // Everything after the first "(" with every parenthesis removed, so "enum('a','b')" gives
    // "'a','b'".
    QString size = s.mid(p + 1);
    size.remove(QLatin1Char(')'));
    size.remove(QLatin1Char('('));
    return size;
}

const QStringList &Td::camposTablas()
{
    static const QStringList campos = {
        QStringLiteral("TABLE_CATALOG"),   QStringLiteral("TABLE_SCHEMA"),
        QStringLiteral("TABLE_NAME"),      QStringLiteral("TABLE_TYPE"),
        QStringLiteral("ENGINE"),          QStringLiteral("VERSION"),
        QStringLiteral("ROW_FORMAT"),      QStringLiteral("TABLE_ROWS"),
        QStringLiteral("AVG_ROW_LENGTH"),  QStringLiteral("DATA_LENGTH"),
        QStringLiteral("MAX_DATA_LENGTH"), QStringLiteral("INDEX_LENGTH"),
        QStringLiteral("DATA_FREE"),       QStringLiteral("AUTO_INCREMENT"),
        QStringLiteral("CREATE_TIME"),     QStringLiteral("UPDATE_TIME"),
        QStringLiteral("CHECK_TIME"),      QStringLiteral("TABLE_COLLATION"),
        QStringLiteral("CHECKSUM"),        QStringLiteral("CREATE_OPTIONS"),
        QStringLiteral("TABLE_COMMENT"),
    };
    return campos;
}

QString Td::sqlTablas()
{
    // ":db" limits the list to one schema; the final empty piece ends the text with a line break,
    // so an appended ORDER BY starts on its own line.
    return lines({"SELECT *", "FROM information_schema.tables", "WHERE table_schema = :db ", ""});
}

QString Td::sqlProcedimientos()
{
    // Sorted by name; the functions list below sorts by last change instead, newest first.
    return lines({"SELECT ROUTINE_NAME, ROUTINE_TYPE, CREATED, LAST_ALTERED",
                  "FROM information_schema.ROUTINES", "WHERE ROUTINE_SCHEMA = :db",
                  "  AND ROUTINE_TYPE = 'PROCEDURE'", "  ORDER BY ROUTINE_NAME;", "  "});
}

QString Td::sqlFunciones()
{
    return lines({"SELECT ROUTINE_NAME, CREATED, LAST_ALTERED", "FROM information_schema.ROUTINES",
                  "WHERE ROUTINE_SCHEMA = :db  ", "  AND ROUTINE_TYPE = 'FUNCTION'",
                  "ORDER BY LAST_ALTERED DESC;"});
}

QString Td::sqlEventos()
{
    return lines({"SELECT ", "  EVENT_NAME,", "  DEFINER,", "  EVENT_DEFINITION,", "  EVENT_TYPE,",
                  "  EXECUTE_AT,", "  INTERVAL_VALUE,", "  INTERVAL_FIELD,", "  STATUS,",
                  "  LAST_ALTERED,", "  CREATED", "FROM ", "  information_schema.EVENTS", "WHERE ",
                  "  EVENT_SCHEMA = :db "});
}

void Td::pAbrirIndices(const QString &tabla)
{
    // The query is closed before its text changes and then reopened on the new text; the ":stabla"
    // text set at creation is not used again.
    indices.close();
    indices.setSql(QStringLiteral("show index from ") + db::fNombreSQL(tabla));
    indices.open();
}
