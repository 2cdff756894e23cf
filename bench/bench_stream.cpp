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
using benchprocess::median;

struct Medida {
    double primeraPagina = 0, retorno = 0, total = 0, pausa = 0, ocupado = 0, cpu = 0;
    long memoriaKiB = 0;
    int lotes = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int filas = benchtable::Rows;
    int repeticiones = 3;
    filas = bench::intArgument(args, "--filas", filas);
    repeticiones = std::max(1, bench::intArgument(args, "--repeticiones", repeticiones));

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
        m.cpu = (benchprocess::cpuSeconds() - cpu0) * 1000;
        // The last rows painted too.
        QTest::qWait(30);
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

    auto mediana = [&](double Medida::*campo) {
        std::vector<double> v;
        for (const Medida &m : medidas)
            v.push_back(m.*campo);
        return median(v);
    };
    // Memory as the first run finds it: the later ones write over pages that the last result
    // gave back, kept mapped for a while by the page allocator.
    const long memoriaKiB = medidas.front().memoriaKiB;
    const double cliente = median(clienteParedes) * 1000;
    std::printf("lectura en flujo hacia la rejilla (mediana de %d; %d filas; %d lotes en la última)\n", repeticiones,
                q.recordCount(), medidas.back().lotes);
    std::printf("  primera página pintada        %8.0f ms\n", mediana(&Medida::primeraPagina));
    std::printf("  vuelta de pAbrirEnFlujo       %8.0f ms\n", mediana(&Medida::retorno));
    std::printf("  resultado completo            %8.0f ms   CPU %.0f ms\n", mediana(&Medida::total),
                mediana(&Medida::cpu));
    std::printf("  mariadb --batch --quick       %8.0f ms   CPU %.0f ms\n", cliente, median(clienteCpus) * 1000);
    std::printf("  pausa más larga del bucle     %8.0f ms (peor: %.0f ms)\n", mediana(&Medida::pausa),
                std::max_element(medidas.begin(), medidas.end(),
                                 [](const Medida &a, const Medida &b) { return a.pausa < b.pausa; })
                    ->pausa);
    std::printf("  ... de ellos, CPU de este hilo %8.0f ms (peor: %.0f ms); el resto, esperando procesador\n",
                mediana(&Medida::ocupado),
                std::max_element(medidas.begin(), medidas.end(),
                                 [](const Medida &a, const Medida &b) { return a.ocupado < b.ocupado; })
                    ->ocupado);
    std::printf("  completo / mariadb: %.2fx   memoria %.1f MiB / datos %.1f MiB: %.2fx\n",
                mediana(&Medida::total) / cliente, memoriaKiB / 1024.0, datos / 1048576.0,
                memoriaKiB * 1024.0 / double(datos));
    return 0;
}
