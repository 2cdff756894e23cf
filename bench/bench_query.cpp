// F9 in a query window on the million-row table, as the user runs it: how soon the first
// page of the grid has painted after F9, how long until the whole result is in (and the
// grid painted once more after it, when it does) against
// `mariadb --batch --quick` measured in the same run, and the longest pause of the event
// loop meanwhile (a 10 ms timer and the longest gap between its ticks, in wall time and in
// the processor time of the GUI thread). Also F9 on a statement without rows, which must
// stay as quick as a plain round trip.
//
//   bench_query [--repeticiones N]
#include "BenchHarness.h"
#include "BenchProcess.h"
#include "BenchTable.h"
#include "EventLoopPause.h"
#include "FirstPagePaint.h"
#include "PaintCounter.h"
#include "TestServer.h"

#include "db/Query.h"
#include "db/QueryLoad.h"
#include "editor/LogPanel.h"
#include "editor/RecoveryStore.h"
#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"
#include "forms/Td.h"
#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"
#include "Hijos.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::ms;
using bench::PrimeraPagina;

struct Medida {
    double primeraPagina = 0, retorno = 0, total = 0, pausa = 0, ocupado = 0;
};

// Recovery copies of the window's text go to a folder of this run, whose lock is released
// before the folder goes.
struct CarpetaDeRecuperacion {
    QTemporaryDir dir;
    CarpetaDeRecuperacion() { editor::RecoveryStore::instance().setFolder(dir.filePath(QStringLiteral("recovery"))); }
    ~CarpetaDeRecuperacion() { editor::RecoveryStore::instance().setFolder(QString()); }
};

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int repeticiones = bench::fRepeticiones(args);

    const CarpetaDeRecuperacion carpeta;

    const testsupport::ServerParams params = testsupport::serverParams();
    Td td;
    QString tabla;
    try {
        testsupport::connectTo(td.cx);
        tabla = benchtable::prepare(td.cx);
        td.cx.setDatabase(QStringLiteral("brenlo_bench"));
        td.sesion.open();
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("servidor %s:%u, tabla brenlo_bench.%s (%d filas x 8 columnas)\n\n", qPrintable(params.host),
                params.port, qPrintable(tabla), benchtable::Rows);

    editor::TfQuery w(td);
    w.resize(1280, 800);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "error: la ventana no se mostró\n");
        return 1;
    }
    QElapsedTimer reloj;
    PrimeraPagina primera(*hijo<grid::tDBGrid7>(w, "g2"), reloj);
    hijo<grid::tDBGrid7>(w, "g2")->viewport()->installEventFilter(&primera);
    // The last paint of the grid so far, after it returned.
    double ultimaPintada = -1;
    bench::TrasPintar tras;
    tras.despues = [&] { ultimaPintada = ms(reloj); };
    hijo<grid::tDBGrid7>(w, "g2")->viewport()->installEventFilter(&tras);

    bench::PausaDelBucle bucleDeEventos;

    const auto error = [&w]() -> bool {
        if (w.logPanel()->btnresultado8()->text() == QStringLiteral("Exito !!!"))
            return false;
        std::fprintf(stderr, "error: %s\n", qPrintable(w.logPanel()->text()));
        return true;
    };

    benchprocess::runClient(params, tabla);   // a warm server for every reader
    bench::pImprimirCarga("antes de medir");
    bench::Serie clienteParedes;
    std::vector<Medida> medidas;
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(tabla);
    for (int r = 0; r < repeticiones; ++r) {
        clienteParedes.add(benchprocess::runClient(params, tabla).wall * 1000);

        w.m1->setText(QStringLiteral("SELECT 1"));
        hijo<QAction>(w, "acAplicarSql")->trigger();   // lets the last result go before the clock starts
        QTest::qWait(50);
        w.m1->setText(sql);
        Medida m;
        primera.reiniciar();
        bucleDeEventos.iniciar();
        reloj.start();
        hijo<QAction>(w, "acAplicarSql")->trigger();
        m.retorno = ms(reloj);
        if (w.q.isLoading()) {
            QEventLoop bucle;
            QObject::connect(w.q.load(), &db::QueryLoad::finished, &bucle, &QEventLoop::quit);
            bucle.exec();
        }
        m.total = ms(reloj);
        // The grid paints the rows that came last: the result is complete on screen then.
        ultimaPintada = -1;
        QElapsedTimer espera;
        espera.start();
        while (ultimaPintada < 0 && espera.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (ultimaPintada > 0)
            m.total = ultimaPintada;
        bucleDeEventos.detener();
        m.pausa = bucleDeEventos.pausaMaxima;
        m.ocupado = bucleDeEventos.ocupadoMaximo;
        m.primeraPagina = primera.ms;
        if (error())
            return 1;
        if (w.q.recordCount() != benchtable::Rows) {
            std::fprintf(stderr, "error: %d filas leídas\n", w.q.recordCount());
            return 1;
        }
        medidas.push_back(m);
    }

    // A statement without rows: F9 start to finish, a round trip and the window's steps.
    bench::Serie sinFilas;
    w.m1->setText(QStringLiteral("DO 0"));
    for (int r = 0; r < 50; ++r) {
        reloj.start();
        hijo<QAction>(w, "acAplicarSql")->trigger();
        sinFilas.add(ms(reloj));
        if (error())
            return 1;
    }

    const auto serie = [&](double Medida::*campo) {
        bench::Serie v;
        for (const Medida &m : medidas)
            v.add(m.*campo);
        return v;
    };
    const bench::Serie total = serie(&Medida::total);
    std::printf("F9 en la ventana de consulta: %s (mediana (rango) de %d, en turno con el cliente)\n", qPrintable(sql),
                repeticiones);
    std::printf("  primera página pintada        %s ms (objetivo <= 300 ms)\n",
                serie(&Medida::primeraPagina).texto(0).constData());
    std::printf("  vuelta de F9                  %s ms\n", serie(&Medida::retorno).texto(0).constData());
    std::printf("  resultado completo y pintado  %s ms\n", total.texto(0).constData());
    std::printf("  mariadb --batch --quick       %s ms\n", clienteParedes.texto(0).constData());
    std::printf("  completo / mariadb: %s (objetivo <= 1.00x)\n", bench::fRazon(total, clienteParedes).texto(2).constData());
    std::printf("  pausa más larga del bucle     %s ms (objetivo < 100 ms)\n", serie(&Medida::pausa).texto(0).constData());
    std::printf("  ... de ellos, CPU de este hilo %s ms; el resto, esperando procesador\n",
                serie(&Medida::ocupado).texto(0).constData());
    std::printf("F9 en una sentencia sin filas (DO 0, %zu veces): %s ms\n", sinFilas.size(), sinFilas.texto(2).constData());
    bench::pImprimirCarga("después de medir");
    return 0;
}
