/*
 * Reads one column of information_schema.COLUMNS into a DefinicionColumna and writes it back as
 * the text of a column definition. fDeRegistro takes the row. fConDatosTabla adds what COLUMNS
 * lacks (the column's CHECK, the table collation, versioning and a binary default's hex) by
 * querying the server. fDefinicion then builds the text from fTipoSQL, fDefectoSQL and the flags
 * in EXTRA. Defaults are read in one of two forms, chosen by defectoComoExpresion.
 */
#include "DefinicionColumna.h"

#include "TiposColumna.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/SharedOperations.h"
#include "db/SqlLexer.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"
#include "forms/Td.h"

#include <QCoreApplication>
#include <QThread>

namespace schema {

namespace {

// A missing field and an SQL NULL both give an empty, null QString.
QString fCampo(const db::Query &q, const QString &nombre)
{
    const db::Field *f = q.findField(nombre);
    if (!f || f->isNull())
        return {};
    return f->asString();
}

// A literal as MariaDB writes it in COLUMN_DEFAULT ('O''Brien', 'a\\b') read back.
QString fSinComillas(const QString &literal)
{
    QString valor;
    // The first and last characters, the quotes, are skipped. Example: 'O''Brien' gives O'Brien,
    // with the doubled quote read as one, and 'a\\b' gives a\b. A backslash just before the
    // closing quote is kept as it is.
    for (qsizetype i = 1; i + 1 < literal.size(); ++i) {
        const QChar c = literal.at(i);
        if (c == QLatin1Char('\'') && literal.at(i + 1) == QLatin1Char('\'')) {
            valor += c;
            ++i;
        } else if (c == QLatin1Char('\\') && i + 2 < literal.size()) {
            const QChar e = literal.at(++i);
            // Known escapes become their control characters; any other escaped character, such as
            // a quote or a backslash, stands for itself.
            switch (e.unicode()) {
            case 'n': valor += QLatin1Char('\n'); break;
            case 'r': valor += QLatin1Char('\r'); break;
            case 't': valor += QLatin1Char('\t'); break;
            case '0': valor += QChar(0); break;
            case 'Z': valor += QChar(26); break;
            case 'b': valor += QLatin1Char('\b'); break;
            default: valor += e;
            }
        } else {
            valor += c;
        }
    }
    return valor;
}

bool fEsLiteralCitado(const QString &s)
{
    return s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''));
}

const QStringList kTiposBinarios = {QStringLiteral("binary"),   QStringLiteral("varbinary"),
                                    QStringLiteral("tinyblob"), QStringLiteral("blob"),
                                    QStringLiteral("mediumblob"), QStringLiteral("longblob")};

// A default that is a value, not an expression the server evaluates.
bool fDefectoEsLiteral(const DefinicionColumna &c)
{
    // Null means no default. In MariaDB's form only a quoted text counts as a value, so '0' does
    // but current_timestamp() and NULL do not. In MySQL's form everything counts unless EXTRA
    // marks it DEFAULT_GENERATED.
    if (c.defecto.isNull())
        return false;
    if (c.defectoComoExpresion)
        return fEsLiteralCitado(c.defecto);
    return !c.extra.contains(QLatin1String("DEFAULT_GENERATED"), Qt::CaseInsensitive);
}

struct DatosTabla {
    QString intercalacion;
    bool versionada = false;
};

DatosTabla fDatosTabla(db::Connection &conexion, const QString &tabla)
{
    const auto filas = db::fFilas(conexion,
                                  QStringLiteral("SELECT TABLE_COLLATION, TABLE_TYPE FROM information_schema.TABLES "
                                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ")
                                      + db::fLiteralCadena(tabla),
                                  {QStringLiteral("TABLE_COLLATION"), QStringLiteral("TABLE_TYPE")});
    if (filas.empty())
        return {};
    // No row gives an empty collation and a table that is not versioned. Otherwise TABLE_TYPE must
    // read exactly SYSTEM VERSIONED.
    return {filas.front().value(0), filas.front().value(1) == QLatin1String("SYSTEM VERSIONED")};
}

} // namespace

bool DefinicionColumna::fEsPeriodoSistema() const
{
    return expresionGenerada.compare(QLatin1String("ROW START"), Qt::CaseInsensitive) == 0
        || expresionGenerada.compare(QLatin1String("ROW END"), Qt::CaseInsensitive) == 0;
}

bool DefinicionColumna::fSinVersionado() const
{
    return extra.contains(QLatin1String("WITHOUT SYSTEM VERSIONING"), Qt::CaseInsensitive);
}

bool DefinicionColumna::fEsBinaria() const
{
    // Both must hold: a column with a character set is never binary.
    return juegoCaracteres.isEmpty() && kTiposBinarios.contains(fPartesTipo(tipo).base, Qt::CaseInsensitive);
}

QString DefinicionColumna::fTipoSQL() const
{
    QString s;
    db::SqlLexer lexer(tipo, QString());
    for (db::SqlToken t; lexer.next(t);) {
        if (t.kind == db::SqlTokenKind::ExecutableCommentOpen || t.kind == db::SqlTokenKind::ExecutableCommentClose)
            continue;
        if (t.kind == db::SqlTokenKind::Whitespace) {
            // Each run of whitespace becomes one space, and none is written at the start;
            // trimmed() removes one left at the end.
            if (!s.isEmpty() && !s.endsWith(QLatin1Char(' ')))
                s += QLatin1Char(' ');
            continue;
        }
        s += lexer.textOf(t);
    }
    return s.trimmed();
}

QString fMotivoSinCambio(const DefinicionColumna &columna)
{
    if (!columna.fEsPeriodoSistema())
        return {};
    const bool inicio = columna.expresionGenerada.compare(QLatin1String("ROW START"), Qt::CaseInsensitive) == 0;
    return QStringLiteral("La columna \"%1\" marca %2 de cada versión de las filas (%3): el servidor no permite "
                          "moverla ni cambiarla.")
        .arg(columna.nombre, inicio ? QStringLiteral("el inicio") : QStringLiteral("el fin"),
             inicio ? QStringLiteral("ROW START") : QStringLiteral("ROW END"));
}

QString fAlterarTabla(const DefinicionColumna &columna, const QString &alter)
{
    // A table without history gets the statement unchanged. On a versioned one, "ALTER TABLE t
    // MODIFY c INT" becomes "SET STATEMENT system_versioning_alter_history = KEEP FOR ALTER TABLE
    // t MODIFY c INT", with the setting holding for that one statement.
    if (!columna.tablaVersionada)
        return alter;
    return QStringLiteral("SET STATEMENT system_versioning_alter_history = KEEP FOR ") + alter;
}

DefinicionColumna DefinicionColumna::fDeRegistro(const db::Query &columnas)
{
    DefinicionColumna c;
    c.nombre = fCampo(columnas, QStringLiteral("COLUMN_NAME"));
    c.tipo = fCampo(columnas, QStringLiteral("COLUMN_TYPE"));
    // COLUMN_DEFAULT is read by hand, not through fCampo, because fCampo would turn both an empty
    // default and SQL NULL into the same null QString.
    const db::Field *defecto = columnas.findField(QStringLiteral("COLUMN_DEFAULT"));
    if (defecto && !defecto->isNull()) {
        c.defecto = defecto->asString();
        if (c.defecto.isNull())
            c.defecto = QStringLiteral("");   // an empty default is not "no default"
    }
    // Any value other than NO, including a missing field, leaves the column nullable.
    c.admiteNulo = fCampo(columnas, QStringLiteral("IS_NULLABLE")).compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    c.extra = fCampo(columnas, QStringLiteral("EXTRA"));
    c.comentario = fCampo(columnas, QStringLiteral("COLUMN_COMMENT"));
    c.juegoCaracteres = fCampo(columnas, QStringLiteral("CHARACTER_SET_NAME"));
    c.intercalacion = fCampo(columnas, QStringLiteral("COLLATION_NAME"));
    c.expresionGenerada = fCampo(columnas, QStringLiteral("GENERATION_EXPRESSION"));
    // IS_GENERATED came with MariaDB's expression defaults; MySQL's COLUMNS has no such field.
    c.defectoComoExpresion = columnas.findField(QStringLiteral("IS_GENERATED")) != nullptr;
    return c;
}

bool DefinicionColumna::fEsAutoIncremento() const
{
    return extra.contains(QLatin1String("auto_increment"), Qt::CaseInsensitive);
}

bool DefinicionColumna::fEsInvisible() const
{
    return extra.contains(QLatin1String("INVISIBLE"), Qt::CaseInsensitive);
}

QString DefinicionColumna::fAlActualizar() const
{
    const qsizetype i = extra.indexOf(QLatin1String("on update "), 0, Qt::CaseInsensitive);
    if (i < 0)
        return {};
    // "on update " is ten characters long, and the value is the first word after them. Example:
    // "on update current_timestamp()" gives current_timestamp().
    const QString resto = extra.mid(i + 10).trimmed();
    return resto.section(QLatin1Char(' '), 0, 0);
}

QString DefinicionColumna::fDefectoSQL() const
{
    // No clause is written when there is no default, nor for generated, ROW START or ROW END
    // columns.
    if (defecto.isNull() || fEsGenerada() || fEsPeriodoSistema())
        return {};
    // A binary literal default goes as its bytes, read by fConDatosTabla. Example: hex 00FF
    // becomes x'00ff'. Without defectoHex the value falls through to the forms below.
    if (!defectoHex.isNull() && fEsBinaria() && fDefectoEsLiteral(*this))
        return QStringLiteral("x'") + defectoHex.toLower() + QLatin1Char('\'');
    if (defectoComoExpresion)
        return defecto;
    // MySQL's bare value.
    const QString arriba = defecto.trimmed().toUpper();
    const bool marcaHora = arriba.startsWith(QLatin1String("CURRENT_TIMESTAMP")) || arriba.startsWith(QLatin1String("NOW("))
                        || arriba.startsWith(QLatin1String("LOCALTIMESTAMP"));
    // In MySQL's form the timestamp functions go bare, and any other expression is wrapped: uuid()
    // is written (uuid()).
    if (extra.contains(QLatin1String("DEFAULT_GENERATED"), Qt::CaseInsensitive))
        return marcaHora ? defecto : QLatin1Char('(') + defecto + QLatin1Char(')');
    if (marcaHora)
        return defecto;
    const QString tipoLista = fTipoEnLista(tipo).nombreTipo;
    if (tipoLista == QLatin1String("BIT") && defecto.startsWith(QLatin1String("b'")))
        return defecto;
    // A numeric value stays unquoted only when fDefectoEscrito leaves its text unchanged;
    // everything else is quoted through fLiteralCadena.
    if (fCategoriaNumerica(tipoLista) && fDefectoEscrito(defecto, true) == defecto)
        return defecto;
    return db::fLiteralCadena(defecto);
}

QString DefinicionColumna::fTextoDefecto() const
{
    if (defecto.isNull())
        return {};
    // A binary literal default shows as the same x'..' text the statement gets.
    if (!defectoHex.isNull() && fEsBinaria() && fDefectoEsLiteral(*this))
        return fDefectoSQL();
    if (!defectoComoExpresion)
        return defecto;
    if (defecto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    // A quoted MariaDB literal loses its quotes and escapes, so '5' shows 5; an expression such as
    // current_timestamp() shows as written.
    if (fEsLiteralCitado(defecto))
        return fSinComillas(defecto);
    return defecto;
}

QString DefinicionColumna::fDefinicion() const
{
    QString s = fTipoSQL();
    if (fEsPeriodoSistema()) {
        // Nothing but the type, the mark and what a column shows of itself: the server
        // refuses NULL, DEFAULT and the rest on these.
        s += QStringLiteral(" GENERATED ALWAYS AS ") + expresionGenerada.toUpper();
        if (fEsInvisible())
            s += QStringLiteral(" INVISIBLE");
        if (!comentario.isEmpty())
            s += QStringLiteral(" COMMENT ") + db::fLiteralCadena(comentario);
        return s;
    }
    // Character set and collation are left out only when the column's collation is known and
    // equals the table's. Example: with a table and a column both on utf8mb4_general_ci, neither
    // is written; with an empty table collation, both are.
    if (intercalacion.isEmpty() || intercalacion != intercalacionTabla) {
        if (!juegoCaracteres.isEmpty())
            s += QStringLiteral(" CHARACTER SET ") + juegoCaracteres;
        if (!intercalacion.isEmpty())
            s += QStringLiteral(" COLLATE ") + intercalacion;
    }
    if (fEsGenerada()) {
        // STORED or PERSISTENT in EXTRA makes the column stored; anything else is written VIRTUAL.
        const bool almacenada = extra.contains(QLatin1String("STORED"), Qt::CaseInsensitive)
                             || extra.contains(QLatin1String("PERSISTENT"), Qt::CaseInsensitive);
        s += QStringLiteral(" AS (") + expresionGenerada + (almacenada ? QStringLiteral(") STORED") : QStringLiteral(") VIRTUAL"));
    }
    if (!admiteNulo)
        s += QStringLiteral(" NOT NULL");
    else if (!fEsGenerada() && fTipoEnLista(tipo).nombreTipo == QLatin1String("TIMESTAMP"))
        // Without explicit_defaults_for_timestamp a TIMESTAMP not said NULL becomes NOT NULL.
        s += QStringLiteral(" NULL");
    // It is the null check, not the empty check, that decides whether DEFAULT is written.
    const QString d = fDefectoSQL();
    if (!d.isNull())
        s += QStringLiteral(" DEFAULT ") + d;
    const QString alActualizar = fAlActualizar();
    if (!alActualizar.isEmpty())
        s += QStringLiteral(" ON UPDATE ") + alActualizar;
    if (fEsAutoIncremento())
        s += QStringLiteral(" AUTO_INCREMENT");
    if (fEsInvisible())
        s += QStringLiteral(" INVISIBLE");
    if (!comentario.isEmpty())
        s += QStringLiteral(" COMMENT ") + db::fLiteralCadena(comentario);
    // restriccion is filled only by fConDatosTabla; without that step no CHECK is written.
    if (!restriccion.isEmpty())
        s += QStringLiteral(" CHECK (") + restriccion + QLatin1Char(')');
    if (fSinVersionado())
        s += QStringLiteral(" WITHOUT SYSTEM VERSIONING");
    return s;
}

QString fRestriccionColumna(db::Connection &conexion, const QString &tabla, const QString &columna)
{
    try {
        // The check is looked up under the column's own name as the constraint name, at column
        // level in this table; no row gives an empty text.
        const auto filas = db::fFilas(
            conexion,
            QStringLiteral("SELECT CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = "
                           "DATABASE() AND TABLE_NAME = ")
                + db::fLiteralCadena(tabla) + QStringLiteral(" AND CONSTRAINT_NAME = ") + db::fLiteralCadena(columna)
                + QStringLiteral(" AND LEVEL = 'Column'"),
            {QStringLiteral("CHECK_CLAUSE")});
        return filas.empty() ? QString() : filas.front().value(0);
    } catch (const db::DbError &e) {
        // MySQL's CHECK_CONSTRAINTS has no TABLE_NAME or LEVEL (error 1054): its checks
        // are the table's. Anything else is a real failure.
        if (e.errorNumber() == 1054)
            return {};
        throw;
    }
}

QString fIntercalacionTabla(db::Connection &conexion, const QString &tabla)
{
    return fDatosTabla(conexion, tabla).intercalacion;
}

QString fDefectoHex(db::Connection &conexion, const QString &tabla, const QString &columna)
{
    // DEFAULT() of a row that is not there: the default's own bytes, with no row read.
    const auto filas = db::fFilas(conexion,
                                  QStringLiteral("SELECT HEX(DEFAULT(") + db::fNombreSQL(columna)
                                      + QStringLiteral(")) FROM (SELECT 1) AS uno LEFT JOIN ") + db::fNombreSQL(tabla)
                                      + QStringLiteral(" ON FALSE"),
                                  {QString()});
    return filas.empty() ? QString() : filas.front().value(0);
}

DefinicionColumna fConDatosTabla(const QString &tabla, const DefinicionColumna &columna)
{
    // A column already filled in is returned as it is.
    if (columna.datosTablaLeidos)
        return columna;
    const QCoreApplication *app = QCoreApplication::instance();
    // The server is read only on the application's main thread with a connection open; otherwise
    // the column comes back unchanged and unmarked, so a later call can still read it.
    if (!app || QThread::currentThread() != app->thread() || !d().cx.isConnected())
        return columna;
    DefinicionColumna leida = columna;
    // The job fills leida by reference, while the tests read columna, which stays untouched.
    dialogs::pEjecutarConEspera(d().cx, dialogs::fTextoEspera(), [&](db::Connection &c) {
        // MySQL keeps every check with the table, where a MODIFY leaves it.
        if (columna.defectoComoExpresion)
            leida.restriccion = fRestriccionColumna(c, tabla, columna.nombre);
        const DatosTabla datos = fDatosTabla(c, tabla);
        leida.intercalacionTabla = datos.intercalacion;
        leida.tablaVersionada = datos.versionada;
        // The hex is fetched only for a binary column whose default is a value, the one case
        // fDefectoSQL writes in hex.
        if (columna.fEsBinaria() && fDefectoEsLiteral(columna))
            leida.defectoHex = fDefectoHex(c, tabla, columna.nombre);
    });
    // The flag is set even when a query found nothing, so an empty result is not read again.
    leida.datosTablaLeidos = true;
    return leida;
}

} // namespace schema
