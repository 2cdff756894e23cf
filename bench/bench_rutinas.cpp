// The routine list windows on a database of 200 procedures, 100 functions and 100
// triggers: the export of the three lists as the user waits for it (each window opened until
// its list has painted, "SELECCIONAR TODO", "GUARDAR TODOS EN DISCO") against
// `mariadb-dump --no-data --no-create-info --routines --triggers` of the same database, in
// the same run; and a DEFINER change of 300 routines, with its rate and the event loop's
// longest pause while it runs.
//
//   bench_rutinas [--repeticiones N] [--solo-exportar]
//
// BRENLO_BENCH_DETALLE=1 prints each list's phases (open, select, script, write).
#include "BenchHarness.h"
#include "BenchProcess.h"
#include "BenchTable.h"
#include "EventLoopPause.h"
#include "Hijos.h"
#include "PaintCounter.h"
#include "BenchSession.h"
#include "TestServer.h"

#include "forms/Td.h"
#include "grid/tDBGrid7.h"
#include "routines/TFFTLista.h"
#include "routines/TFSTLista.h"
#include "routines/TFTGLista.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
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

// The phases of one list's export, in ms, for a closer look (BRENLO_BENCH_DETALLE).
struct Fases {
    bench::Serie crear, leer, abrir, seleccionar, script, escribir;
};

// The export of one list as the user waits for it: from opening the window until its list
// has painted with its rows, then "SELECCIONAR TODO" and "GUARDAR TODOS EN DISCO" until the
// file is written; the seconds it took are added to `s`.
template <class Lista>
qint64 fExportar(Td &td, QFile &archivo, double &s, Fases &fases)
{
    QElapsedTimer t;
    t.start();
    Lista w(td);
    fases.crear.add(bench::ms(t));
    bool pintada = false;
    bench::TrasPintar tras;
    tras.cuenta = [&w] { return w.q.isActive() && w.q.recordCount() > 0; };
    tras.despues = [&pintada] { pintada = true; };
    hijo<grid::tDBGrid7>(w, "g1")->viewport()->installEventFilter(&tras);
    w.resize(1000, 700);
    w.show();
    fases.leer.add(bench::ms(t));
    if (!bench::fEsperar([&pintada] { return pintada; }))
        std::fprintf(stderr, "aviso: la lista %s no se pintó\n", qPrintable(w.windowTitle()));
    double antes = bench::ms(t);
    fases.abrir.add(antes);
    w.pSeleccionarTodo();
    fases.seleccionar.add(bench::ms(t) - antes);
    antes = bench::ms(t);
    const QStringList script = w.fGenerarScript();
    fases.script.add(bench::ms(t) - antes);
    antes = bench::ms(t);
    qint64 bytes = 0;
    for (const QString &linea : script)
        bytes += archivo.write((linea + QStringLiteral("\r\n")).toUtf8());
    archivo.flush();
    fases.escribir.add(bench::ms(t) - antes);
    s += double(t.nsecsElapsed()) / 1e9;
    w.pMarcarComoGuardado();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    const int repeticiones = bench::fRepeticiones(app.arguments());

    const testsupport::ServerParams p = testsupport::serverParams();
    Td td;
    db::Connection control;
    if (!bench::fAbrirSesion(td, control, kBase, pCrearObjetos))
        return 1;

    QTemporaryDir dir;
    bench::pImprimirCarga("antes de medir");
    bench::Serie cliente, ventanas;
    Fases fases[3];
    qint64 bytes = 0;
    for (int vuelta = 0; vuelta < repeticiones; ++vuelta) {
        const QByteArray salida = dir.filePath(QStringLiteral("dump.sql")).toLocal8Bit();
        cliente.add(benchprocess::runProgram({"mariadb-dump", "--no-defaults", "-h" + p.host.toUtf8(),
                                              "-P" + QByteArray::number(p.port), "-u" + p.user.toUtf8(),
                                              "--no-data", "--no-create-info", "--routines", "--triggers",
                                              kBase.toUtf8()},
                                             nullptr, {{"MYSQL_PWD", p.password.toUtf8()}}, salida.constData())
                        .wall);
        QFile archivo(dir.filePath(QStringLiteral("rutinas.sql")));
        archivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
        double s = 0;
        bytes = fExportar<routines::TFSTLista>(td, archivo, s, fases[0]) + fExportar<routines::TFFTLista>(td, archivo, s, fases[1])
                + fExportar<routines::TFTGLista>(td, archivo, s, fases[2]);
        archivo.close();
        ventanas.add(s);
    }
    bench::pImprimirCarga("después de medir");
    std::printf("exportar 200 procedimientos + 100 funciones + 100 triggers (%.0f KiB), mediana (rango) de %d:\n",
                double(bytes) / 1024.0, repeticiones);
    std::printf("  abrir las tres listas, seleccionar todo y guardar en disco: %s s\n", ventanas.texto().constData());
    std::printf("  mariadb-dump --no-data --no-create-info --routines --triggers: %s s\n", cliente.texto().constData());
    std::printf("  razón listas / mariadb-dump: %s (objetivo <= 0.50)\n",
                bench::fRazon(ventanas, cliente).texto(2).constData());
    if (qEnvironmentVariableIsSet("BRENLO_BENCH_DETALLE")) {
        const char *nombres[] = {"procedimientos", "funciones", "triggers"};
        for (int i = 0; i < 3; ++i)
            std::printf("  %s: creada %s ms, leída %s ms, pintada %s ms, seleccionar %s ms, script %s ms, "
                        "escribir %s ms\n", nombres[i], fases[i].crear.texto(1).constData(),
                        fases[i].leer.texto(1).constData(), fases[i].abrir.texto(1).constData(), fases[i].seleccionar.texto(1).constData(),
                        fases[i].script.texto(1).constData(), fases[i].escribir.texto(1).constData());
    }

    if (app.arguments().contains(QLatin1String("--solo-exportar"))) {
        control.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
        return 0;
    }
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
