// "Extraer Estructura SQL" on a database of 500 tables, 300 routines, 100 triggers and 20
// views, against `mariadb-dump --no-data --routines --triggers --events` of the same database
// in the same run.
//
//   bench_extraccion [--repeticiones N]
#include "BenchHarness.h"
#include "BenchProcess.h"
#include "PaintCounter.h"
#include "TestServer.h"

#include "db/Connection.h"
#include "schema/ExtraccionEstructura.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// The benchmark database is dropped and rebuilt on each run, and dropped again at the end.
const QString kBase = QStringLiteral("brenlo_bench_extraccion");

void pCrear(db::Connection &c)
{
    c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
    c.execute(QStringLiteral("CREATE DATABASE ") + kBase);
    // Later statements name objects without a schema, so they all land in this database.
    c.execute(QStringLiteral("USE ") + kBase);
    for (int i = 0; i < 500; ++i) {
        // Table 0 gets an empty `%2`, so 499 foreign keys chain each table to the one before it.
        c.execute(QStringLiteral("CREATE TABLE t%1 (id INT PRIMARY KEY AUTO_INCREMENT, nombre VARCHAR(40) NOT NULL, "
                                 "importe DECIMAL(12,2) DEFAULT 0, creado DATETIME DEFAULT CURRENT_TIMESTAMP, padre INT%2, "
                                 "KEY (nombre))")
                      .arg(i)
                      .arg(i > 0 ? QStringLiteral(", FOREIGN KEY (padre) REFERENCES t%1(id)").arg(i - 1) : QString()));
    }
    // 200 procedures plus the 100 functions below make the 300 routines; procedure i reads table
    // i.
    for (int i = 0; i < 200; ++i)
        c.execute(QStringLiteral("CREATE PROCEDURE p%1(IN a INT)\nBEGIN\n  SELECT COUNT(*) FROM t%1 WHERE id > a;\nEND").arg(i));
    for (int i = 0; i < 100; ++i)
        c.execute(QStringLiteral("CREATE FUNCTION f%1(a INT) RETURNS INT DETERMINISTIC RETURN a + %1").arg(i));
    // One trigger on each of t0 to t99.
    for (int i = 0; i < 100; ++i)
        c.execute(QStringLiteral("CREATE TRIGGER tg%1 BEFORE INSERT ON t%1 FOR EACH ROW SET NEW.importe = 0").arg(i));
    c.execute(QStringLiteral("CREATE VIEW v0 AS SELECT id FROM t0"));
    // Each view reads the one before it, so v19 reaches t0 through 19 other views.
    for (int i = 1; i < 20; ++i)
        c.execute(QStringLiteral("CREATE VIEW v%1 AS SELECT id FROM v%2").arg(i).arg(i - 1));
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QCoreApplication app(argc, argv);
    bench::pImprimirCarga("al empezar");
    const int repeticiones = bench::fRepeticiones(app.arguments());
    const testsupport::ServerParams p = testsupport::serverParams();
    db::Connection c;
    // Connecting or any failed statement while building throws DbError, and the run stops with
    // exit code 1.
    try {
        testsupport::connectTo(c);
        pCrear(c);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    // The dump file lives in a temporary folder that is removed when `dir` goes out of scope.
    QTemporaryDir dir;
    const QByteArray salida = dir.filePath(QStringLiteral("dump.sql")).toLocal8Bit();
    bench::Serie cliente, programa;
    qsizetype lineas = 0;
    for (int i = 0; i < repeticiones; ++i) {
        // The password reaches mariadb-dump through MYSQL_PWD rather than the command line, and
        // `--no-defaults` keeps option files out of the run. `.wall` is in seconds, the same unit
        // as the program's time below.
        cliente.add(benchprocess::runProgram({"mariadb-dump", "--no-defaults", "-h" + p.host.toUtf8(),
                                                    "-P" + QByteArray::number(p.port), "-u" + p.user.toUtf8(),
                                                    "--no-data", "--routines", "--triggers", "--events",
                                                    kBase.toUtf8()},
                                                   nullptr, {{"MYSQL_PWD", p.password.toUtf8()}}, salida.constData())
                              .wall);
        QElapsedTimer t;
        t.start();
        // Only the line count of the last repetition is kept for the report.
        lineas = schema::fExtraerEstructura(c, kBase, schema::OpcionesExtraccion{}).size();
        programa.add(double(t.nsecsElapsed()) / 1e9);
    }
    // The ratio divides the program's time by mariadb-dump's, so a value below 1 means the program
    // was faster.
    std::printf("extraer 500 tablas, 300 rutinas, 100 triggers, 20 vistas (%lld líneas), mediana (rango) de %d, en "
                "turno:\n  programa %s s   mariadb-dump %s s   razón %s\n",
                static_cast<long long>(lineas), repeticiones, programa.texto().constData(), cliente.texto().constData(),
                bench::fRazon(programa, cliente).texto(2).constData());
    // Reached only when every step succeeded; the error path returns without dropping the
    // database.
    c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
    bench::pImprimirCarga("al terminar");
    return 0;
}
