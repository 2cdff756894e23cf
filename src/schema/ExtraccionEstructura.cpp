#include "ExtraccionEstructura.h"

#include "db/Connection.h"
#include "db/SharedOperations.h"
#include "db/SqlLexer.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"

#include "db/DbError.h"

#include <functional>
#include <optional>
#include <map>
#include <set>
#include <utility>

namespace schema {

namespace {

// What an object was created under, as its SHOW CREATE gives it.
struct Ajustes {
    bool conModo = true;     // a view keeps no SQL mode: the script's applies
    QString modo;            // sql_mode
    QString juegoCliente;    // character_set_client
    QString intercalacion;   // collation_connection
    QString zonaHoraria;     // time_zone, events only
};

// The lines that put the session under `a` for one object's CREATE, then `texto` and the
// lines that put the script's settings back, as mariadb-dump writes them. The script is
// UTF-8: a text that holds characters beyond ASCII keeps it when the object's client
// character set would read those bytes as other characters.
QStringList fBajoAjustes(const Ajustes &a, const QStringList &texto)
{
    const bool juego = !a.juegoCliente.isEmpty() && (db::fEsJuegoUtf8(a.juegoCliente) || db::fSoloAscii(texto.join(u'\n')));
    const bool zona = !a.zonaHoraria.isEmpty();
    QStringList l;
    l << QStringLiteral("SET @saved_cs_client = @@character_set_client;//")
      << QStringLiteral("SET @saved_col_connection = @@collation_connection;//");
    if (a.conModo)
        l << QStringLiteral("SET @saved_sql_mode = @@sql_mode;//");
    if (zona)
        l << QStringLiteral("SET @saved_time_zone = @@time_zone;//");
    if (juego)
        l << QStringLiteral("SET character_set_client = ") + a.juegoCliente + QStringLiteral(";//");
    if (!a.intercalacion.isEmpty())
        l << QStringLiteral("SET collation_connection = ") + a.intercalacion + QStringLiteral(";//");
    if (a.conModo)
        l << QStringLiteral("SET sql_mode = ") + db::fLiteralCadena(a.modo) + QStringLiteral(";//");
    if (zona)
        l << QStringLiteral("SET time_zone = ") + db::fLiteralCadena(a.zonaHoraria) + QStringLiteral(";//");
    l << texto;
    if (a.conModo)
        l << QStringLiteral("SET sql_mode = @saved_sql_mode;//");
    if (zona)
        l << QStringLiteral("SET time_zone = @saved_time_zone;//");
    l << QStringLiteral("SET character_set_client = @saved_cs_client;//")
      << QStringLiteral("SET collation_connection = @saved_col_connection;//");
    return l;
}

// SHOW CREATE's text and settings: `columnaTexto` is the column of the CREATE text.
struct Creacion {
    QString texto;
    Ajustes ajustes;
};
std::optional<Creacion> fCreacion(db::Connection &c, const QString &sql, const QString &columnaTexto,
                                  bool conZona = false)
{
    const auto filas = db::fFilas(c, sql,
                                  {columnaTexto, QStringLiteral("sql_mode"), QStringLiteral("character_set_client"),
                                   QStringLiteral("collation_connection"), QStringLiteral("time_zone")});
    if (filas.empty())
        return std::nullopt;
    const QStringList &f = filas.front();
    Creacion r{f.at(0), {true, f.at(1), f.at(2), f.at(3), conZona ? f.at(4) : QString()}};
    return r;
}

// The views in an order where each comes after the views it reads: the names at the
// places of its text where a table goes, in this database.
QStringList fOrdenVistas(const std::map<QString, QString> &vistas, const QString &base)
{
    std::map<QString, std::set<QString>> dependencias;
    for (const auto &[nombre, texto] : vistas) {
        for (const db::TablaLeida &t : db::fTablasLeidas(texto)) {
            if ((t.esquema.isEmpty() || t.esquema == base) && t.nombre != nombre && vistas.count(t.nombre))
                dependencias[nombre].insert(t.nombre);
        }
    }
    QStringList orden;
    std::set<QString> puestas;
    // Depth first; a cycle (impossible on a server) would only stop the recursion.
    std::set<QString> enCamino;
    std::function<void(const QString &)> poner = [&](const QString &v) {
        if (puestas.count(v) || enCamino.count(v))
            return;
        enCamino.insert(v);
        for (const QString &d : dependencias[v])
            poner(d);
        enCamino.erase(v);
        puestas.insert(v);
        orden << v;
    };
    for (const auto &[nombre, texto] : vistas)
        poner(nombre);
    return orden;
}

// `texto` without the qualifier `base`. of the names in its code: the server writes the
// sequence of a table's default as `base`.`sec`, which would tie the rebuilt table to the
// database the script came from.
QString fSinEsquema(const QString &texto, const QString &base)
{
    QString r;
    qsizetype hecho = 0;
    db::SqlLexer lexer(texto, QString());
    db::SqlToken previo;
    bool hayPrevio = false;
    for (db::SqlToken t; lexer.next(t);) {
        if (hayPrevio && t.kind == db::SqlTokenKind::Operator && lexer.textOf(t) == u"."
            && previo.kind == db::SqlTokenKind::QuotedName && previo.end() == t.start
            && db::fNombreDeToken(lexer.textOf(previo), previo.kind) == base) {
            r += QStringView(texto).mid(hecho, previo.start - hecho);
            hecho = t.end();
        }
        previo = t;
        hayPrevio = true;
    }
    r += QStringView(texto).mid(hecho);
    return r;
}

// `texto` with its leading "CREATE <que> " written "CREATE <que> IF NOT EXISTS ".
QString fSiNoExiste(QString texto, const QString &que)
{
    const QString inicio = QStringLiteral("CREATE ") + que + QLatin1Char(' ');
    if (texto.startsWith(inicio))
        texto.replace(0, inicio.size() - 1, inicio + QStringLiteral("IF NOT EXISTS"));
    return texto;
}

} // namespace

QStringList fCabeceraExtraccion()
{
    return {QStringLiteral("SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT;//"),
            QStringLiteral("SET @OLD_CHARACTER_SET_RESULTS=@@CHARACTER_SET_RESULTS;//"),
            QStringLiteral("SET @OLD_COLLATION_CONNECTION=@@COLLATION_CONNECTION;//"),
            // utf8mb4: a four-byte character of a body or a default would not survive utf8.
            QStringLiteral("SET NAMES utf8mb4;//"),
            QString(),
            QStringLiteral("SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0;//"),
            QStringLiteral("SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0;//"),
            QStringLiteral("SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO';//"),
            QString(),
            QString(),
            QString(),
            QString()};
}

QString fSepararBegin(const QString &texto)
{
    QString r;
    r.reserve(texto.size() + 16);
    qsizetype hecho = 0;
    db::SqlLexer lexer(texto, QString());
    for (db::SqlToken t; lexer.next(t);) {
        if (t.kind == db::SqlTokenKind::Word && lexer.textOf(t) == u"begin") {
            r += QStringView(texto).mid(hecho, t.start - hecho);
            r += QStringLiteral(" begin ");
            hecho = t.end();
        }
    }
    r += QStringView(texto).mid(hecho);
    return r;
}

QStringList fExtraerEstructura(db::Connection &c, const QString &base, const OpcionesExtraccion &o)
{
    const QString enBase = db::fLiteralCadena(base);
    QStringList l{QStringLiteral("DELIMITER //"), QString()};
    l << fCabeceraExtraccion();
    l << QString();

    if (o.funciones) {
        l << QStringLiteral("/*--       FUNCTIONS     */");
        const auto filas = db::fFilas(c, QStringLiteral("show function  status where db =") + enBase, {QStringLiteral("Name")});
        for (const QStringList &f : filas) {
            const QString nombre = db::fNombreSQL(f.at(0));
            const auto crear = fCreacion(c, QStringLiteral("show create function  ") + nombre, QStringLiteral("Create Function"));
            l << QStringLiteral("DROP FUNCTION IF EXISTS ") + nombre + QStringLiteral(";//");
            if (crear)
                l << fBajoAjustes(crear->ajustes, {fSepararBegin(crear->texto) + QStringLiteral(";//")});
        }
    }

    if (o.tablas) {
        l << QString() << QStringLiteral("/*--       TABLAS    */ ") << QString();
        // Sequences first (a table's default may take its next value), then the tables,
        // then the views.
        QStringList secuencias;
        QStringList tablas;
        std::map<QString, Creacion> vistas;
        const auto lista = db::fFilas(c, QStringLiteral("show full tables"), {QString(), QStringLiteral("Table_type")});
        for (const QStringList &t : lista) {
            const bool secuencia = t.at(1) == QLatin1String("SEQUENCE");
            try {
                if (secuencia) {
                    const auto crear = db::fFilas(c, QStringLiteral("show create sequence ") + db::fNombreSQL(t.at(0)),
                                                  {QStringLiteral("Create Table")});
                    if (!crear.empty())
                        secuencias << fSiNoExiste(crear.front().at(0), QStringLiteral("SEQUENCE")) + QLatin1Char(';');
                    continue;
                }
                const auto crear = db::fFilas(c, QStringLiteral("Show create table ") + db::fNombreSQL(t.at(0)),
                                              {QStringLiteral("Create Table"), QStringLiteral("Create View"),
                                               QStringLiteral("character_set_client"),
                                               QStringLiteral("collation_connection")});
                if (crear.empty())
                    continue;
                const QStringList &f = crear.front();
                if (!f.at(1).isEmpty())
                    vistas[t.at(0)] = Creacion{f.at(1), {false, QString(), f.at(2), f.at(3), QString()}};
                else
                    tablas << fSiNoExiste(fSinEsquema(f.at(0), base), QStringLiteral("TABLE")) + QLatin1Char(';');
            } catch (const db::DbError &) {
                // A table the server cannot show is left out; the rest still rebuild.
                if (!c.isConnected())
                    throw;
            }
        }
        for (const QString &texto : std::as_const(secuencias) + tablas)
            l << texto << QStringLiteral("//") << QString();
        // Views after every table, each after the views it reads, each under the character
        // set it was made with.
        std::map<QString, QString> textos;
        for (const auto &[nombre, v] : vistas)
            textos[nombre] = v.texto;
        for (const QString &nombre : fOrdenVistas(textos, base)) {
            const Creacion &v = vistas[nombre];
            l << fBajoAjustes(v.ajustes, {v.texto + QLatin1Char(';'), QStringLiteral("//")}) << QString();
        }
    }

    if (o.procedimientos) {
        l << QStringLiteral("/*--       STORE PROCEDURES     */");
        l << QStringLiteral("SET @TEMP_SQL_MODE=@@SQL_MODE, SQL_MODE=\"STRICT_TRANS_TABLES,NO_AUTO_CREATE_USER,"
                            "NO_ENGINE_SUBSTITUTION\";//");
        const auto filas = db::fFilas(c, QStringLiteral("show procedure status where db =") + enBase, {QStringLiteral("Name")});
        for (const QStringList &f : filas) {
            const QString nombre = db::fNombreSQL(f.at(0));
            const auto crear = fCreacion(c, QStringLiteral("show create procedure ") + nombre, QStringLiteral("Create Procedure"));
            l << QStringLiteral("DROP PROCEDURE IF EXISTS ") + nombre + QStringLiteral(";//");
            if (crear)
                l << fBajoAjustes(crear->ajustes, {crear->texto, QStringLiteral("//")});
            else
                l << QStringLiteral("//");
            l << QString();
        }
        // The database's events rebuild with it.
        const auto eventos = db::fFilas(c, QStringLiteral("show events from ") + db::fNombreSQL(base),
                                        {QStringLiteral("Name")});
        if (!eventos.empty())
            l << QStringLiteral("/*--       EVENTS     */");
        for (const QStringList &e : eventos) {
            const QString nombre = db::fNombreSQL(e.at(0));
            const auto crear = fCreacion(c, QStringLiteral("show create event ") + nombre, QStringLiteral("Create Event"), true);
            l << QStringLiteral("DROP EVENT IF EXISTS ") + nombre + QStringLiteral(";//");
            if (crear)
                l << fBajoAjustes(crear->ajustes, {crear->texto, QStringLiteral("//")});
            else
                l << QStringLiteral("//");
            l << QString();
        }
    }

    if (o.triggers) {
        l << QStringLiteral("/*--       TRIGGERS     */");
        // The server lists a table's triggers in the order they fire, and keeps no FOLLOWS or
        // PRECEDES in their text: made again in this order, each fires in its place again.
        const auto filas = db::fFilas(c, QStringLiteral("show triggers from  ") + db::fNombreSQL(base),
                                      {QStringLiteral("Trigger")});
        for (const QStringList &f : filas) {
            // The trigger as it was created, its definer and body byte for byte.
            const QString nombre = db::fNombreSQL(f.at(0));
            const auto crear = fCreacion(c, QStringLiteral("show create trigger ") + nombre,
                                         QStringLiteral("SQL Original Statement"));
            if (!crear)
                continue;
            l << QStringLiteral("DROP TRIGGER IF EXISTS ") + nombre + QStringLiteral(";//") << QStringLiteral(" ");
            l << fBajoAjustes(crear->ajustes, {crear->texto + QLatin1Char(';'), QStringLiteral(" "), QStringLiteral("//")});
        }
    }

    l << QString() << QStringLiteral("SET SQL_MODE=@OLD_SQL_MODE;//")
      << QStringLiteral("SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS;//")
      << QStringLiteral("SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS;//")
      << QStringLiteral("SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT;//")
      << QStringLiteral("SET CHARACTER_SET_RESULTS=@OLD_CHARACTER_SET_RESULTS;//")
      << QStringLiteral("SET COLLATION_CONNECTION=@OLD_COLLATION_CONNECTION;//") << QStringLiteral("DELIMITER ;");
    return l;
}

} // namespace schema
