// A large result streamed into a grid, as the query window opens it (pAbrirEnFlujo): how
// soon the first page is painted, how long the whole result takes against
// `mariadb --batch --quick` measured in the same run, the longest pause of the event loop
// while rows arrive (a 10 ms timer and the longest gap between its ticks, in wall time and in the
// processor time of the GUI thread), processor time
// and memory against the raw field data.
//
//   bench_stream [--filas 10000000] [--repeticiones N]
//
// --filas 10000000 streams the ten-million-row table (created on the server the first time).
#include "BenchHarness.h"
#include "BenchProcess.h"
#include "BenchTable.h"
#include "EventLoopPause.h"
#include "FirstPagePaint.h"
#include "GridWindow.h"
#include "PaintCounter.h"
#include "TestServer.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/QueryLoad.h"
#include "dialogs/RunWithWait.h"
#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::ms;
using bench::PrimeraPagina;

struct Medida {
    double primeraPagina = 0, retorno = 0, total = 0, pausa = 0, ocupado = 0, cpu = 0;
    long memoriaKiB = 0;
    int lotes = 0;
};

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    bench::pImprimirCarga("al empezar");
    const QStringList args = app.arguments();
    int filas = benchtable::Rows;
    filas = bench::intArgument(args, "--filas", filas);
    const int repeticiones = bench::fRepeticiones(args);

    const testsupport::ServerParams params = testsupport::serverParams();
    db::Connection cx;
    QString tabla;
    try {
        testsupport::connectTo(cx);
        tabla = benchtable::prepare(cx, filas);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("servidor %s:%u, tabla brenlo_bench.%s (%d filas x 8 columnas)\n\n", qPrintable(params.host),
                params.port, qPrintable(tabla), filas);

    db::Query q(&cx);
    q.setSql(QStringLiteral("SELECT * FROM %1").arg(tabla));
    db::DataSource ds(&q);
    grid::tDBGrid7 g;
    g.setDataSource(&ds);
    g.setShowFilter(true);
    g.setReadOnly(true);
    if (!bench::mostrarGrilla(g))
        return 1;
    QElapsedTimer reloj;
    PrimeraPagina primera(g, reloj);
    g.viewport()->installEventFilter(&primera);
    // The last paint of the grid so far, after it returned.
    double ultimaPintada = -1;
    bench::TrasPintar tras;
    tras.despues = [&] { ultimaPintada = ms(reloj); };
    g.viewport()->installEventFilter(&tras);
    int lotes = 0;
    QObject::connect(&ds, &db::DataSource::rowsAppended, [&lotes] { ++lotes; });

    bench::PausaDelBucle bucleDeEventos;

    benchprocess::runClient(params, tabla);   // a warm server for every reader
    std::vector<double> clienteParedes, clienteCpus;
    std::vector<Medida> medidas;
    quint64 datos = 0;
    for (int r = 0; r < repeticiones; ++r) {
        const benchprocess::Run cliente = benchprocess::runClient(params, tabla);
        clienteParedes.push_back(cliente.wall);
        clienteCpus.push_back(cliente.cpu);

        q.close();
        QTest::qWait(50);
        const long baseKiB = benchprocess::statusKiB("VmRSS:");
        benchprocess::resetPeak();
        Medida m;
        lotes = 0;
        primera.reiniciar();
        bucleDeEventos.iniciar();
        const double cpu0 = benchprocess::cpuSeconds();
        reloj.start();
        try {
            dialogs::pAbrirEnFlujo(q, QStringLiteral("Espere por favor"));
        } catch (const db::DbError &e) {
            std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
            return 1;
        }
        m.retorno = ms(reloj);
        if (q.isLoading()) {
            QEventLoop bucle;
            QObject::connect(q.load(), &db::QueryLoad::finished, &bucle, &QEventLoop::quit);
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
        m.cpu = (benchprocess::cpuSeconds() - cpu0) * 1000;
        bucleDeEventos.detener();
        m.pausa = bucleDeEventos.pausaMaxima;
        m.ocupado = bucleDeEventos.ocupadoMaximo;
        m.primeraPagina = primera.ms;
        m.memoriaKiB = benchprocess::statusKiB("VmHWM:") - baseKiB;
        m.lotes = lotes;
        if (q.loadError()) {
            std::fprintf(stderr, "error: %s\n", qPrintable(q.loadError()->message()));
            return 1;
        }
        medidas.push_back(m);
        if (r == 0) {
            for (int row = 0, n = q.recordCount(); row < n; ++row)
                for (int c = 0; c < q.fieldCount(); ++c)
                    datos += q.cellAt(row, c).size;
        }
    }

    const auto serie = [&](double Medida::*campo) {
        bench::Serie v;
        for (const Medida &m : medidas)
            v.add(m.*campo);
        return v;
    };
    bench::Serie clienteMs, clienteCpuMs;
    for (size_t i = 0; i < clienteParedes.size(); ++i) {
        clienteMs.add(clienteParedes[i] * 1000);
        clienteCpuMs.add(clienteCpus[i] * 1000);
    }
    // Memory as the first run finds it: the later ones write over pages that the last result
    // gave back, kept mapped for a while by the page allocator.
    const long memoriaKiB = medidas.front().memoriaKiB;
    const bench::Serie total = serie(&Medida::total);
    std::printf("lectura en flujo hacia la rejilla (mediana (rango) de %d, en turno con el cliente; %d filas; %d lotes "
                "en la última)\n", repeticiones, q.recordCount(), medidas.back().lotes);
    std::printf("  primera página pintada        %s ms\n", serie(&Medida::primeraPagina).texto(0).constData());
    std::printf("  vuelta de pAbrirEnFlujo       %s ms\n", serie(&Medida::retorno).texto(0).constData());
    std::printf("  resultado completo y pintado  %s ms   CPU %s ms\n", total.texto(0).constData(),
                serie(&Medida::cpu).texto(0).constData());
    std::printf("  mariadb --batch --quick       %s ms   CPU %s ms\n", clienteMs.texto(0).constData(),
                clienteCpuMs.texto(0).constData());
    std::printf("  pausa más larga del bucle     %s ms\n", serie(&Medida::pausa).texto(0).constData());
    std::printf("  ... de ellos, CPU de este hilo %s ms; el resto, esperando procesador\n",
                serie(&Medida::ocupado).texto(0).constData());
    std::printf("  completo / mariadb: %s   memoria %.1f MiB / datos %.1f MiB: %.2fx\n",
                bench::fRazon(total, clienteMs).texto(2).constData(), memoriaKiB / 1024.0, datos / 1048576.0,
                memoriaKiB * 1024.0 / double(datos));
    bench::pImprimirCarga("al terminar");
    return 0;
}
