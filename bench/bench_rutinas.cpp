// The routine list windows on a database of 200 procedures, 100 functions and 100
// triggers: the "GUARDAR TODOS EN DISCO" export of the three lists against
// `mariadb-dump --no-data --no-create-info --routines --triggers` of the same database, in
// the same run; and a DEFINER change of 300 routines, with its rate and the event loop's
// longest pause while it runs.
//
//   bench_rutinas [--repeticiones N]
#include "BenchProcess.h"
#include "BenchTable.h"
#include "EventLoopPause.h"
#include "PaintCounter.h"
#include "BenchSession.h"
#include "TestServer.h"

#include "forms/Td.h"
#include "routines/TFFTLista.h"
#include "routines/TFSTLista.h"
#include "routines/TFTGLista.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

const QString kBase = QStringLiteral("brenlo_bench_rutinas");

void pCrearObjetos(db::Connection &c)
{
    c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
    c.execute(QStringLiteral("CREATE DATABASE ") + kBase);
    c.execute(QStringLiteral("USE ") + kBase);
    for (int t = 0; t < 10; ++t)
        c.execute(QStringLiteral("CREATE TABLE t%1 (id INT PRIMARY KEY, v INT, nota VARCHAR(40))").arg(t));
    for (int i = 0; i < 200; ++i) {
        c.execute(QStringLiteral("CREATE PROCEDURE p%1(IN a INT, OUT b VARCHAR(40))\nBEGIN\n  DECLARE x INT DEFAULT 0;\n"
                                 "  SELECT COUNT(*) INTO x FROM t%2 WHERE v > a;\n  IF x > 10 THEN SET b = 'muchos';\n"
                                 "  ELSE SET b = 'pocos'; END IF;\nEND")
                      .arg(i)
                      .arg(i % 10));
    }
    for (int i = 0; i < 100; ++i) {
        c.execute(QStringLiteral("CREATE FUNCTION f%1(a INT) RETURNS INT DETERMINISTIC\nBEGIN\n  RETURN a * %1 + 1;\nEND")
                      .arg(i));
    }
    const char *momentos[] = {"BEFORE INSERT", "AFTER INSERT", "BEFORE UPDATE", "AFTER UPDATE", "BEFORE DELETE",
                              "AFTER DELETE"};
    for (int i = 0; i < 100; ++i) {
        // Several triggers of one timing and event follow one another (FOLLOWS keeps them legal).
        c.execute(QStringLiteral("CREATE TRIGGER tg%1 %2 ON t%3 FOR EACH ROW BEGIN\n  SET @ultimo = %1;\nEND")
                      .arg(i)
                      .arg(QLatin1String(momentos[i % 6]))
                      .arg(i / 10));
    }
}

// The export of one list, its window already open; the seconds it took are added to `s`.
template <class Lista>
qint64 fExportar(Td &td, QFile &archivo, double &s)
{
    QElapsedTimer t;
    t.start();
    Lista w(td);
    w.show();
    QCoreApplication::processEvents();
    const double abrir = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    w.pSeleccionarTodo();
    const double seleccion = double(t.nsecsElapsed()) / 1e6;
    qint64 bytes = 0;
    const QStringList script = w.fGenerarScript();
    if (qEnvironmentVariableIsSet("BRENLO_BENCH_DETALLE"))
        std::printf("  %s: abrir %.0f ms, seleccionar %.0f ms, script %.0f ms\n", qPrintable(w.windowTitle()), abrir,
                    seleccion, double(t.nsecsElapsed()) / 1e6 - seleccion);
    for (const QString &linea : script)
        bytes += archivo.write((linea + QStringLiteral("\r\n")).toUtf8());
    s += double(t.nsecsElapsed()) / 1e9;
    w.pMarcarComoGuardado();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeticiones = bench::intArgument(app.arguments(), "--repeticiones", 3);

    const testsupport::ServerParams p = testsupport::serverParams();
    Td td;
    db::Connection control;
    if (!bench::fAbrirSesion(td, control, kBase, pCrearObjetos))
        return 1;

    QTemporaryDir dir;
    std::vector<double> cliente, ventanas;
    qint64 bytes = 0;
    for (int vuelta = 0; vuelta < repeticiones; ++vuelta) {
        const QByteArray salida = dir.filePath(QStringLiteral("dump.sql")).toLocal8Bit();
        cliente.push_back(benchprocess::runProgram({"mariadb-dump", "--no-defaults", "-h" + p.host.toUtf8(),
                                                    "-P" + QByteArray::number(p.port), "-u" + p.user.toUtf8(),
                                                    "--no-data", "--no-create-info", "--routines", "--triggers",
                                                    kBase.toUtf8()},
                                                   nullptr, {{"MYSQL_PWD", p.password.toUtf8()}}, salida.constData())
                              .wall);
        QFile archivo(dir.filePath(QStringLiteral("rutinas.sql")));
        archivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
        double s = 0;
        bytes = fExportar<routines::TFSTLista>(td, archivo, s) + fExportar<routines::TFFTLista>(td, archivo, s)
                + fExportar<routines::TFTGLista>(td, archivo, s);
        archivo.close();
        ventanas.push_back(s);
    }
    const double c = benchprocess::median(cliente);
    const double v = benchprocess::median(ventanas);
    std::printf("exportar 200 procedimientos + 100 funciones + 100 triggers (%.0f KiB):\n", double(bytes) / 1024.0);
    std::printf("  listas (GUARDAR TODOS EN DISCO, ventanas ya abiertas): %.3f s   mariadb-dump: %.3f s   razón: %.2fx\n", v, c, v / c);

    // The DEFINER of every procedure and of the first 100 functions: 300 routines.
    bench::PausaDelBucle pausa;
    QElapsedTimer t;
    int cambiadas = 0;
    {
        routines::TFSTLista procs(td);
        procs.show();
        QCoreApplication::processEvents();
        routines::TFFTLista funcs(td);
        funcs.show();
        QCoreApplication::processEvents();
        pausa.iniciar();
        t.start();
        for (routines::TaListaRutinas *w : {static_cast<routines::TaListaRutinas *>(&procs),
                                            static_cast<routines::TaListaRutinas *>(&funcs)}) {
            w->pSeleccionarTodo();
            w->pRecorrerSeleccion([&] {
                if (w->fCambiarDefiner(QStringLiteral("root@localhost"),
                                       w->q.fieldByName(QStringLiteral("Definer")).asString(),
                                       w->q.fieldByName(QStringLiteral("Name")).asString()))
                    ++cambiadas;
            });
        }
        pausa.detener();
        procs.pMarcarComoGuardado();
        funcs.pMarcarComoGuardado();
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    std::printf("cambiar DEFINER de %d rutinas: %.2f s, %.0f rutinas/s; pausa máxima del bucle de eventos %.0f ms "
                "(%.0f ms de CPU del hilo)\n",
                cambiadas, s, cambiadas / s, pausa.pausaMaxima, pausa.ocupadoMaximo);
    control.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
    return 0;
}
