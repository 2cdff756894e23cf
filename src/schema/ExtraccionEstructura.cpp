#include "ExtraccionEstructura.h"

#include "db/Connection.h"
#include "db/SharedOperations.h"
#include "db/SqlLexer.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"

#include "db/DbError.h"

#include <functional>
#include <map>
#include <set>

namespace schema {

namespace {

QString fModo(const QString &modo)
{
    return QStringLiteral("SET SQL_MODE=") + db::fLiteralCadena(modo) + QStringLiteral(";//");
}

// The views in an order where each comes after the views it reads: a view reads another
// when its text names it as a quoted name.
QStringList fOrdenVistas(const std::map<QString, QString> &vistas)
{
    std::map<QString, std::set<QString>> dependencias;
    for (const auto &[nombre, texto] : vistas) {
        db::SqlLexer lexer(texto);
        for (db::SqlToken t; lexer.next(t);) {
            if (t.kind != db::SqlTokenKind::QuotedName && t.kind != db::SqlTokenKind::Word)
                continue;
            const QString otro = db::fNombreDeToken(lexer.textOf(t), t.kind);
            if (otro != nombre && vistas.count(otro))
                dependencias[nombre].insert(otro);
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
            const auto crear = db::fFilas(c, QStringLiteral("show create function  ") + nombre,
                                          {QStringLiteral("Create Function"), QStringLiteral("sql_mode")});
            l << QStringLiteral("DROP FUNCTION IF EXISTS ") + nombre + QStringLiteral(";//");
            if (!crear.empty()) {
                l << fModo(crear.front().at(1));
                l << fSepararBegin(crear.front().at(0)) + QStringLiteral(";//");
            }
        }
    }

    if (o.tablas) {
        l << QString() << QStringLiteral("/*--       TABLAS    */ ") << QString();
        std::map<QString, QString> vistas;
        const auto tablas = db::fFilas(c, QStringLiteral("show tables"), {QString()});
        for (const QStringList &t : tablas) {
            std::vector<QStringList> crear;
            try {
                crear = db::fFilas(c, QStringLiteral("Show create table ") + db::fNombreSQL(t.at(0)),
                                   {QStringLiteral("Create Table"), QStringLiteral("Create View")});
            } catch (const db::DbError &) {
                // A table the server cannot show is left out; the rest still rebuild.
                if (!c.isConnected())
                    throw;
                continue;
            }
            if (crear.empty())
                continue;
            if (!crear.front().at(1).isEmpty()) {
                vistas[t.at(0)] = crear.front().at(1);
                continue;
            }
            QString texto = crear.front().at(0);
            if (texto.startsWith(QLatin1String("CREATE TABLE ")))
                texto.replace(0, 12, QStringLiteral("CREATE TABLE IF NOT EXISTS"));
            l << texto + QLatin1Char(';') << QStringLiteral("//") << QString();
        }
        // Views after every table, each after the views it reads.
        const QStringList orden = fOrdenVistas(vistas);
        for (const QString &v : orden)
            l << vistas[v] + QLatin1Char(';') << QStringLiteral("//") << QString();
    }

    if (o.procedimientos) {
        l << QStringLiteral("/*--       STORE PROCEDURES     */");
        l << QStringLiteral("SET @TEMP_SQL_MODE=@@SQL_MODE, SQL_MODE=\"STRICT_TRANS_TABLES,NO_AUTO_CREATE_USER,"
                            "NO_ENGINE_SUBSTITUTION\";//");
        const auto filas = db::fFilas(c, QStringLiteral("show procedure status where db =") + enBase, {QStringLiteral("Name")});
        for (const QStringList &f : filas) {
            const QString nombre = db::fNombreSQL(f.at(0));
            const auto crear = db::fFilas(c, QStringLiteral("show create procedure ") + nombre,
                                          {QStringLiteral("Create Procedure"), QStringLiteral("sql_mode")});
            l << QStringLiteral("DROP PROCEDURE IF EXISTS ") + nombre + QStringLiteral(";//");
            if (!crear.empty())
                l << fModo(crear.front().at(1)) << crear.front().at(0);
            l << QStringLiteral("//") << QString();
        }
        // The database's events rebuild with it.
        const auto eventos = db::fFilas(c, QStringLiteral("show events from ") + db::fNombreSQL(base),
                                        {QStringLiteral("Name")});
        if (!eventos.empty())
            l << QStringLiteral("/*--       EVENTS     */");
        for (const QStringList &e : eventos) {
            const QString nombre = db::fNombreSQL(e.at(0));
            const auto crear = db::fFilas(c, QStringLiteral("show create event ") + nombre,
                                          {QStringLiteral("Create Event"), QStringLiteral("sql_mode")});
            l << QStringLiteral("DROP EVENT IF EXISTS ") + nombre + QStringLiteral(";//");
            if (!crear.empty())
                l << fModo(crear.front().at(1)) << crear.front().at(0);
            l << QStringLiteral("//") << QString();
        }
    }

    if (o.triggers) {
        l << QStringLiteral("/*--       TRIGGERS     */");
        const auto filas = db::fFilas(c, QStringLiteral("show triggers from  ") + db::fNombreSQL(base),
                                      {QStringLiteral("Trigger")});
        for (const QStringList &f : filas) {
            // The trigger as it was created, its definer and body byte for byte.
            const QString nombre = db::fNombreSQL(f.at(0));
            const auto crear = db::fFilas(c, QStringLiteral("show create trigger ") + nombre,
                                          {QStringLiteral("SQL Original Statement"), QStringLiteral("sql_mode")});
            if (crear.empty())
                continue;
            l << fModo(crear.front().at(1));
            l << QStringLiteral("DROP TRIGGER IF EXISTS ") + nombre + QLatin1Char(';') << QStringLiteral(" ");
            l << crear.front().at(0) + QLatin1Char(';') << QStringLiteral(" ") << QStringLiteral("//");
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
