// The totals row of a grid that shows a million rows with two DECIMAL columns: how long a
// pass takes from the request until the boxes show the sums, and the longest time the event
// loop stood still meanwhile, with the user scrolling the rows all along. Against, in the
// same run: the bare summing of the same cells (a plain loop with from_chars into a double
// on one thread) and the server's own SUM through the mariadb client.
//
//   bench_totals [--repeticiones N]
//
// When the ten-million-row table `articulos_10m` exists on the server, a pass over one of
// its columns is measured too (the table is not created here).
#include "BenchHarness.h"
#include "PaintCounter.h"
#include "BenchTable.h"
#include "GridWindow.h"
#include "TestServer.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "grid/GridTotals.h"
#include "grid/GridTotalsSuma.h"
#include "grid/TMyEdit.h"
#include "grid/tDBGrid7.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::ms;

// Processor time of the whole process (every thread), in ms.
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1000
        + (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1000;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The server's own sums through the command-line client, wall time in ms.
double clientSum(const testsupport::ServerParams &p, const QString &sql)
{
    // The child would write out again whatever this process still holds unwritten.
    std::fflush(stdout);
    std::fflush(stderr);
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const QByteArray host = "-h" + p.host.toUtf8();
        const QByteArray port = "-P" + QByteArray::number(p.port);
        const QByteArray user = "-u" + p.user.toUtf8();
        const QByteArray query = sql.toUtf8();
        setenv("MYSQL_PWD", p.password.toUtf8().constData(), 1);
        if (freopen("/dev/null", "w", stdout) == nullptr)
            _exit(126);
        execlp("mariadb", "mariadb", "--no-defaults", host.constData(), port.constData(), user.constData(),
               "--batch", "brenlo_bench", "-e", query.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "aviso: mariadb terminó con estado %d\n", status);
    return ms(t);
}

struct Pasada {
    double total = 0;        // from the request until the boxes show the sums
    double cpu = 0;          // processor time meanwhile, scrolling included
    double pausaMaxima = 0;  // longest stand-still of the event loop meanwhile
    int desplazamientos = 0; // scroll steps the grid took meanwhile
};

// The longest stand-still of the event loop while the rows are scrolled a page every 16 ms
// for `duracion` ms, with no pass running: what scrolling costs by itself.
double pausaDesplazando(grid::tDBGrid7 &g, int duracion)
{
    double pausaMaxima = 0;
    QElapsedTimer latido;
    QTimer reloj;
    reloj.setInterval(5);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        pausaMaxima = std::max(pausaMaxima, ms(latido));
        latido.restart();
    });
    QScrollBar *bar = g.verticalScrollBar();
    QTimer usuario;
    usuario.setInterval(16);
    QObject::connect(&usuario, &QTimer::timeout, [&] {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
    });
    reloj.start();
    usuario.start();
    QTest::qWait(50);
    pausaMaxima = 0;
    latido.start();
    QTest::qWait(duracion);
    return pausaMaxima;
}

// One pass through the grid, as the totals timer runs it, with the event loop running and,
// when `desplazar`, the rows scrolled a page every 16 ms.
Pasada medirPasada(grid::tDBGrid7 &g, bool desplazar)
{
    Pasada r;
    QEventLoop bucle;
    QObject::connect(g.totales(), &grid::GridTotals::totalesCalculados, &bucle, &QEventLoop::quit);

    QElapsedTimer latido;
    QTimer reloj;
    reloj.setInterval(5);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        r.pausaMaxima = std::max(r.pausaMaxima, ms(latido));
        latido.restart();
    });
    QScrollBar *bar = g.verticalScrollBar();
    QTimer usuario;
    usuario.setInterval(16);
    QObject::connect(&usuario, &QTimer::timeout, [&] {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        ++r.desplazamientos;
    });
    reloj.start();
    if (desplazar)
        usuario.start();
    QTest::qWait(50);

    QElapsedTimer t;
    const double cpu0 = cpuMs();
    latido.start();
    r.pausaMaxima = 0;
    r.desplazamientos = 0;
    t.start();
    // The totals timer's own call: the first slice runs inside it.
    QTimer::singleShot(0, &g, [&g] { g.pCalcularSumatoriasTotales(); });
    bucle.exec();
    r.total = ms(t);
    r.cpu = cpuMs() - cpu0;
    usuario.stop();
    reloj.stop();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    bench::pImprimirCarga("al empezar");
    const int repeticiones = bench::fRepeticiones(app.arguments(), 7);

    db::Connection cx;
    QString tabla;
    bool hay10m = false;
    try {
        testsupport::connectTo(cx);
        tabla = benchtable::prepare(cx);
        db::Query existe(&cx);
        existe.setSql(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema ="
                                     " 'brenlo_bench' AND table_name = '%1'").arg(benchtable::tableFor(benchtable::BigRows)));
        existe.open();
        hay10m = existe.field(0).asInteger() > 0;
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }

    // Two DECIMAL columns among the eight of the table.
    const QString sql = QStringLiteral(
        "SELECT id, nombre, precio, cantidad, alta, nota, activo, CAST(peso AS DECIMAL(16,3)) AS peso_dec FROM %1")
                            .arg(tabla);
    db::Query q(&cx);
    q.setSql(sql);
    db::DataSource ds(&q);
    grid::tDBGrid7 g;
    g.setDataSource(&ds);
    g.setShowFilter(true);
    g.setShowFooter(true);
    g.setReadOnly(true);
    if (!bench::mostrarGrilla(g))
        return 1;
    if (!benchtable::open(q))
        return 1;
    QTest::qWait(100);
    g.setSumFields(QStringLiteral("precio,peso_dec"));
    // Let the requests of the open and of SumFields run their pass before measuring.
    QTest::qWait(2000);
    std::printf("tabla brenlo_bench.%s: %d filas x %d columnas; totales de precio y peso_dec (DECIMAL)\n\n",
                qPrintable(tabla), q.recordCount(), q.fieldCount());

    const int precio = q.fieldByName(QStringLiteral("precio")).index();
    const int peso = q.fieldByName(QStringLiteral("peso_dec")).index();

    // The bare loop: both columns read as doubles on one thread.
    std::vector<double> desnudo, desnudoCpu;
    double s1 = 0, s2 = 0;
    for (int r = 0; r < repeticiones; ++r) {
        QElapsedTimer t;
        const double cpu0 = cpuMs();
        t.start();
        s1 = s2 = 0;
        for (int row = 0, n = q.recordCount(); row < n; ++row) {
            for (int col : {precio, peso}) {
                const db::Cell c = q.cellAt(row, col);
                double d = 0;
                if (!c.isNull)
                    std::from_chars(c.data, c.data + c.size, d);
                (col == precio ? s1 : s2) += d;
            }
        }
        desnudo.push_back(ms(t));
        desnudoCpu.push_back(cpuMs() - cpu0);
    }

    // The summing engine alone, exact, on every core.
    std::vector<double> motor, motorCpu;
    QString textoMotor;
    for (int r = 0; r < repeticiones; ++r) {
        grid::GridTotalsSuma suma(q, {{precio, 2, false}, {peso, 3, false}});
        QElapsedTimer t;
        const double cpu0 = cpuMs();
        t.start();
        suma.sumar(0, q.recordCount());
        motor.push_back(ms(t));
        motorCpu.push_back(cpuMs() - cpu0);
        textoMotor = suma.totales()[0].fTexto() + QStringLiteral(" / ") + suma.totales()[1].fTexto();
    }

    // The whole pass through the grid while the user scrolls.
    std::vector<double> quieta, quietaCpu, pasada, pasadaCpu, pausa, soloDesplazar;
    int desplazamientos = 0;
    for (int r = 0; r < repeticiones; ++r) {
        const Pasada p = medirPasada(g, false);
        quieta.push_back(p.total);
        quietaCpu.push_back(p.cpu);
    }
    for (int r = 0; r < repeticiones; ++r) {
        const Pasada p = medirPasada(g, true);
        pasada.push_back(p.total);
        pasadaCpu.push_back(p.cpu);
        pausa.push_back(p.pausaMaxima);
        desplazamientos = p.desplazamientos;
        soloDesplazar.push_back(pausaDesplazando(g, int(p.total)));
    }
    const QString cajas = g.total(g.horizontalHeader()->visualIndex(precio))->text() + QStringLiteral(" / ")
        + g.total(g.horizontalHeader()->visualIndex(peso))->text();

    std::vector<double> servidor;
    const testsupport::ServerParams params = testsupport::serverParams();
    for (int r = 0; r < repeticiones; ++r)
        servidor.push_back(clientSum(params, QStringLiteral("SELECT SUM(precio), SUM(CAST(peso AS DECIMAL(16,3))) FROM %1").arg(tabla)));

    std::printf("mediana de %d                                   pared       CPU\n", repeticiones);
    std::printf("  bucle desnudo, from_chars a double, 1 hilo    %7.1f ms %7.1f ms  (%.2f / %.3f, inexacto)\n",
                median(desnudo), median(desnudoCpu), s1, s2);
    std::printf("  sumador exacto, todos los núcleos             %7.1f ms %7.1f ms  (%s)  pared %.2fx el bucle\n",
                median(motor), median(motorCpu), qPrintable(textoMotor), median(motor) / median(desnudo));
    std::printf("  pasada de la grilla                           %7.1f ms %7.1f ms  pared %.2fx el bucle\n",
                median(quieta), median(quietaCpu), median(quieta) / median(desnudo));
    std::printf("  pasada de la grilla, desplazando las filas    %7.1f ms %7.1f ms  (%s)\n", median(pasada),
                median(pasadaCpu), qPrintable(cajas));
    std::printf("    pausa más larga del bucle de eventos        %7.1f ms  (máximo %.1f ms; %d pasos de"
                " desplazamiento en la última)\n",
                median(pausa), *std::max_element(pausa.begin(), pausa.end()), desplazamientos);
    std::printf("    la misma, desplazando sin pasada            %7.1f ms  (máximo %.1f ms)\n", median(soloDesplazar),
                *std::max_element(soloDesplazar.begin(), soloDesplazar.end()));
    std::printf("  SUM en el servidor (cliente mariadb)          %7.1f ms  %.2fx la pasada\n", median(servidor),
                median(servidor) / median(pasada));
    const bool cumple = median(quieta) <= 90 && median(pausa) < 100;
    std::printf("objetivo: pasada <= 90 ms y ninguna pausa de 100 ms -> %s\n\n", cumple ? "cumplido" : "NO cumplido");

    if (!hay10m) {
        std::printf("sin la tabla %s: se omite la pasada de 10 millones de filas\n",
                    qPrintable(benchtable::tableFor(benchtable::BigRows)));
        return 0;
    }
    q.close();
    db::Query q10(&cx);
    q10.setSql(QStringLiteral("SELECT id, precio FROM %1").arg(benchtable::tableFor(benchtable::BigRows)));
    ds.setDataSet(&q10);
    if (!benchtable::open(q10))
        return 1;
    QTest::qWait(100);
    g.setSumFields(QStringLiteral("precio"));
    QTest::qWait(2000);
    std::vector<double> pasada10, pausa10;
    for (int r = 0; r < std::min(repeticiones, 3); ++r) {
        const Pasada p = medirPasada(g, true);
        pasada10.push_back(p.total);
        pausa10.push_back(p.pausaMaxima);
    }
    std::printf("%d filas, total de precio: pasada %.0f ms, pausa más larga %.1f ms (%s) -> %s\n",
                q10.recordCount(), median(pasada10), median(pausa10),
                qPrintable(g.total(g.horizontalHeader()->visualIndex(1))->text()),
                median(pasada10) <= 1000 ? "cumplido" : "NO cumplido");
    bench::pImprimirCarga("al terminar");
    return 0;
}
