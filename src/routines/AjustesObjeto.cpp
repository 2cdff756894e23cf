#include "AjustesObjeto.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SharedOperations.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

#include "TextoDdl.h"

namespace routines {

namespace {

// The settings SET puts on a session, read back the same way.
struct AjustesSesion {
    QString sqlMode;
    QString characterSetClient;
    QString collationConnection;
    QString timeZone;   // empty: left as it is
};

void pPoner(db::Connection &c, const AjustesSesion &a)
{
    // As the dump tools write their lines: the client character set first, then the
    // connection collation (which sets the connection character set with it).
    c.execute(QStringLiteral("SET SESSION sql_mode = ") + db::fLiteralCadena(a.sqlMode));
    c.execute(QStringLiteral("SET SESSION character_set_client = ") + db::fLiteralCadena(a.characterSetClient));
    c.execute(QStringLiteral("SET SESSION collation_connection = ") + db::fLiteralCadena(a.collationConnection));
    if (!a.timeZone.isEmpty())
        c.execute(QStringLiteral("SET SESSION time_zone = ") + db::fLiteralCadena(a.timeZone));
}

AjustesSesion fAjustesDeSesion(db::Connection &c)
{
    const std::vector<QStringList> filas = db::fFilas(
        c,
        QStringLiteral("SELECT @@SESSION.sql_mode AS m, @@SESSION.character_set_client AS cs, "
                       "@@SESSION.collation_connection AS co, @@SESSION.time_zone AS tz"),
        {QStringLiteral("m"), QStringLiteral("cs"), QStringLiteral("co"), QStringLiteral("tz")});
    if (filas.empty())
        throw db::DbError(QStringLiteral("El servidor no informó los ajustes de la sesión"));
    const QStringList &f = filas.front();
    return {f.value(0), f.value(1), f.value(2), f.value(3)};
}

bool esNoExiste(unsigned numero)
{
    return numero == 1305 /* ER_SP_DOES_NOT_EXIST */ || numero == 1360 /* ER_TRG_DOES_NOT_EXIST */
           || numero == 1539 /* ER_EVENT_DOES_NOT_EXIST */;
}

} // namespace

QString fColumnaCreate(const QString &tipo)
{
    if (tipo == QLatin1String("PROCEDURE"))
        return QStringLiteral("Create Procedure");
    if (tipo == QLatin1String("FUNCTION"))
        return QStringLiteral("Create Function");
    if (tipo == QLatin1String("TRIGGER"))
        return QStringLiteral("SQL Original Statement");
    return QStringLiteral("Create Event");
}

bool AjustesObjeto::esObjeto(const QString &otroTipo, const QString &otroNombre) const
{
    if (otroTipo != tipo)
        return false;
    // Trigger names follow the file system's case; routine and event names never do.
    return tipo == QLatin1String("TRIGGER") ? otroNombre == nombre
                                             : otroNombre.compare(nombre, Qt::CaseInsensitive) == 0;
}

std::optional<AjustesObjeto> fLeerAjustes(db::Connection &c, const QString &tipo, const QString &nombre)
{
    const QString columnaCreate = fColumnaCreate(tipo);
    std::vector<QStringList> filas;
    try {
        filas = db::fFilas(c, QStringLiteral("SHOW CREATE ") + tipo + QLatin1Char(' ') + db::fNombreSQL(nombre),
                           {QStringLiteral("sql_mode"), QStringLiteral("character_set_client"),
                            QStringLiteral("collation_connection"), QStringLiteral("time_zone"), columnaCreate});
    } catch (const db::DbError &e) {
        // An object that is not there has nothing to keep; any other failure is the caller's.
        if (esNoExiste(e.errorNumber()))
            return std::nullopt;
        throw;
    }
    if (filas.empty() || filas.front().value(4).isEmpty())
        return std::nullopt;
    const QStringList &f = filas.front();
    AjustesObjeto a;
    a.tipo = tipo;
    a.nombre = nombre;
    a.sqlMode = f.value(0);
    a.characterSetClient = f.value(1);
    a.collationConnection = f.value(2);
    if (tipo == QLatin1String("EVENT"))
        a.timeZone = f.value(3);
    a.create = f.value(4);
    a.definer = fDefinerDe(a.create);
    return a;
}

void pBajoAjustes(db::Connection &cx, const std::optional<AjustesObjeto> &ajustes, const QString &texto,
                  const std::function<void()> &trabajo)
{
    if (!ajustes) {
        trabajo();
        return;
    }
    AjustesSesion propios;
    AjustesSesion objeto{ajustes->sqlMode, ajustes->characterSetClient, ajustes->collationConnection,
                         ajustes->timeZone};
    dialogs::pEjecutarConEspera(cx, dialogs::fTextoEspera(), [&](db::Connection &c) {
        propios = fAjustesDeSesion(c);
        // The text goes out as UTF-8: another client character set would read its non-ASCII
        // characters as other ones.
        if (!db::fEsJuegoUtf8(objeto.characterSetClient) && !db::fSoloAscii(texto))
            objeto.characterSetClient = propios.characterSetClient;
        if (objeto.timeZone.isEmpty())
            propios.timeZone.clear();
        pPoner(c, objeto);
    });
    const auto devolver = [&cx, &propios] {
        dialogs::pEjecutarConEspera(cx, dialogs::fTextoEspera(), [&propios](db::Connection &c) { pPoner(c, propios); });
    };
    try {
        trabajo();
    } catch (db::DbError &e) {
        try {
            devolver();
        } catch (const db::DbError &e2) {
            // The first failure is the one that counts; the second is told after it.
            e.addNote(QStringLiteral("No se pudieron devolver los ajustes de la sesión: ") + e2.message());
        }
        throw;
    }
    devolver();
}

QStringList fPermisos(db::Connection &c, const QString &tipo, const QString &nombre)
{
    if (tipo != QLatin1String("PROCEDURE") && tipo != QLatin1String("FUNCTION"))
        return {};
    std::vector<QStringList> filas;
    try {
        filas = db::fFilas(c,
                           QStringLiteral("SELECT User, Host, Proc_priv FROM mysql.procs_priv WHERE Db = DATABASE() "
                                          "AND Routine_name = ")
                               + db::fLiteralCadena(nombre) + QStringLiteral(" AND Routine_type = ")
                               + db::fLiteralCadena(tipo),
                           {QStringLiteral("User"), QStringLiteral("Host"), QStringLiteral("Proc_priv")});
    } catch (const db::DbError &e) {
        // An account that may not read the grant tables could not give them again either:
        // the save goes on without them.
        if (e.errorNumber() == 1142 /* ER_TABLEACCESS_DENIED_ERROR */ || e.errorNumber() == 1044)
            return {};
        throw;
    }
    QStringList permisos;
    for (const QStringList &f : filas) {
        QStringList privilegios = f.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const bool conGrant = privilegios.removeAll(QStringLiteral("Grant")) > 0;
        if (privilegios.isEmpty() && !conGrant)
            continue;
        if (privilegios.isEmpty())
            privilegios << QStringLiteral("USAGE");
        // A role has no host.
        const QString cuenta = f.value(1).isEmpty()
                                   ? db::fNombreCitado(f.value(0))
                                   : db::fNombreCitado(f.value(0)) + QLatin1Char('@') + db::fNombreCitado(f.value(1));
        permisos << QStringLiteral("GRANT ") + privilegios.join(QStringLiteral(", ")).toUpper() + QStringLiteral(" ON ")
                        + tipo + QLatin1Char(' ') + db::fNombreCitado(nombre) + QStringLiteral(" TO ") + cuenta
                        + (conGrant ? QStringLiteral(" WITH GRANT OPTION") : QString());
    }
    return permisos;
}

QString fClausulaOrden(db::Connection &c, const QString &trigger, const QString &tabla, const QString &momento,
                       const QString &evento)
{
    const std::vector<QStringList> filas = db::fFilas(
        c,
        QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                       "EVENT_OBJECT_TABLE = ")
            + db::fLiteralCadena(tabla) + QStringLiteral(" AND ACTION_TIMING = ") + db::fLiteralCadena(momento)
            + QStringLiteral(" AND EVENT_MANIPULATION = ") + db::fLiteralCadena(evento)
            + QStringLiteral(" ORDER BY ACTION_ORDER"),
        {QString()});
    qsizetype donde = -1;
    for (size_t i = 0; i < filas.size(); ++i) {
        if (filas[i].value(0) == trigger)
            donde = qsizetype(i);
    }
    if (donde < 0)
        return {};
    // A plain name stays unquoted: under ORACLE the server keeps one blank more of a text
    // whose clause names a quoted trigger, and the stored statement would change.
    if (donde > 0)
        return QStringLiteral("FOLLOWS ") + db::fNombreSQL(filas[size_t(donde - 1)].value(0));
    if (filas.size() > 1)
        return QStringLiteral("PRECEDES ") + db::fNombreSQL(filas[1].value(0));
    return {};
}

bool fAdmiteOrReplace(db::Connection &c)
{
    return db::fPrimerValor(c, QStringLiteral("SELECT VERSION() AS v"), QStringLiteral("v"))
        .contains(QLatin1String("MariaDB"), Qt::CaseInsensitive);
}

} // namespace routines
