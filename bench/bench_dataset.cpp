// Opening, filtering, sorting and summing a large result, against the command-line client,
// a bare C reading loop and GNU sort on the same data, in the same run: the machine may be
// shared, so the figures that count are the ratios.
//
//   bench_dataset [--filas 10000000] [--repeticiones N] [--solo-abrir]
//
// --filas 10000000 uses the ten-million-row table (created on the server the first time);
// --solo-abrir opens once and ends, for profiling the reading alone.
#include "BenchProcess.h"
#include "PaintCounter.h"
#include "BenchTable.h"
#include "TestServer.h"

#include "db/Query.h"

#include <mysql.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchprocess::cpuSeconds;
using benchprocess::median;
using benchprocess::resetPeak;
using benchprocess::Run;
using benchprocess::runClient;
using benchprocess::runProgram;
using benchprocess::statusKiB;

// The least any reader can do: fetch every row with mysql_use_result and look at nothing.
Run runBareLoop(const testsupport::ServerParams &p, const QString &table)
{
    Run run;
    MYSQL *m = mysql_init(nullptr);
    unsigned int protocol = MYSQL_PROTOCOL_TCP;
    mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &protocol);
    if (!mysql_real_connect(m, p.host.toUtf8().constData(), p.user.toUtf8().constData(),
                            p.password.toUtf8().constData(), "brenlo_bench", p.port, nullptr, 0)) {
        std::fprintf(stderr, "error: %s\n", mysql_error(m));
        mysql_close(m);
        return run;
    }
    const QByteArray sql = "SELECT * FROM " + table.toUtf8();
    QElapsedTimer t;
    const double cpu0 = cpuSeconds();
    t.start();
    mysql_real_query(m, sql.constData(), sql.size());
    MYSQL_RES *res = mysql_use_result(m);
    unsigned long total = 0;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        total += mysql_fetch_lengths(res)[0];
        (void)row;
    }
    mysql_free_result(res);
    run.wall = double(t.nsecsElapsed()) / 1e9;
    run.cpu = cpuSeconds() - cpu0;
    mysql_close(m);
    return run;
}

double timedMs(const std::function<void()> &f, double *cpuMs = nullptr)
{
    QElapsedTimer t;
    const double cpu0 = cpuSeconds();
    t.start();
    f();
    if (cpuMs)
        *cpuMs = (cpuSeconds() - cpu0) * 1000;
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rows = benchtable::Rows;
    int repeat = 3;
    const bool openOnly = args.contains(QLatin1String("--solo-abrir"));
    rows = bench::intArgument(args, "--filas", rows);
    repeat = std::max(1, bench::intArgument(args, "--repeticiones", repeat));

    const testsupport::ServerParams params = testsupport::serverParams();
    QString table;
    try {
        db::Connection setup;
        testsupport::connectTo(setup);
        table = benchtable::prepare(setup, rows);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("servidor %s:%u, tabla brenlo_bench.%s (%d filas x 8 columnas)\n\n", qPrintable(params.host),
                params.port, qPrintable(table), rows);

    db::Connection cx;
    testsupport::connectTo(cx, QStringLiteral("brenlo_bench"));
    db::Query q(&cx);
    q.setSql(QStringLiteral("SELECT * FROM %1").arg(table));
    if (openOnly) {
        q.open();
        return 0;
    }

    // The others first, so that every reader finds a warm server.
    runClient(params, table);
    std::vector<double> clientWall, clientCpu, bareWall, bareCpu, openWall, openCpu;
    long peakKiB = 0;
    for (int r = 0; r < repeat; ++r) {
        const Run client = runClient(params, table);
        clientWall.push_back(client.wall);
        clientCpu.push_back(client.cpu);
        const Run bare = runBareLoop(params, table);
        bareWall.push_back(bare.wall);
        bareCpu.push_back(bare.cpu);

        q.close();
        const long baseKiB = statusKiB("VmRSS:");
        resetPeak();
        QElapsedTimer t;
        const double cpu0 = cpuSeconds();
        t.start();
        q.open();
        openWall.push_back(double(t.nsecsElapsed()) / 1e9);
        openCpu.push_back(cpuSeconds() - cpu0);
        // Memory as the first open finds it: the later ones write over the pages that the
        // last result gave back, kept mapped for a while by the page allocator.
        if (r == 0)
            peakKiB = statusKiB("VmHWM:") - baseKiB;
    }
    quint64 raw = 0;
    for (int r = 0, n = q.recordCount(); r < n; ++r)
        for (int c = 0; c < q.fieldCount(); ++c)
            raw += q.cellAt(r, c).size;

    // The first open finds no pages to reuse; the next ones reuse those the last result gave
    // back, as running a statement again in a window does.
    const std::vector<double> againWall(openWall.begin() + 1, openWall.end());
    const std::vector<double> againCpu(openCpu.begin() + 1, openCpu.end());
    std::printf("lectura (mediana de %d)       pared      CPU\n", repeat);
    std::printf("  Brenlo, primera apertura   %6.3f s  %6.3f s   memoria %.1f MiB\n", openWall.front(),
                openCpu.front(), peakKiB / 1024.0);
    if (!againWall.empty())
        std::printf("  Brenlo, apertura repetida  %6.3f s  %6.3f s\n", median(againWall), median(againCpu));
    std::printf("  bucle C mysql_use_result   %6.3f s  %6.3f s\n", median(bareWall), median(bareCpu));
    std::printf("  mariadb --batch --quick    %6.3f s  %6.3f s\n", median(clientWall), median(clientCpu));
    std::printf("  primera: CPU / mariadb %.2fx   pared / bucle C %.2fx   memoria / datos (%.1f MiB): %.2fx\n",
                openCpu.front() / median(clientCpu), openWall.front() / median(bareWall), raw / 1048576.0,
                peakKiB * 1024.0 / double(raw));
    if (!againWall.empty())
        std::printf("  repetida: CPU / mariadb %.2fx   pared / bucle C %.2fx\n", median(againCpu) / median(clientCpu),
                    median(againWall) / median(bareWall));
    std::printf("\n");

    // Sorting, against GNU sort -f over the same names in a file (byte order, the C locale:
    // the quickest GNU sort can be).
    const int nameColumn = q.fieldByName(QStringLiteral("nombre")).index();
    const QString namesFile = QDir::temp().filePath(QStringLiteral("brenlo-bench-nombres.txt"));
    {
        QFile f(namesFile);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "error: no se puede escribir %s\n", qPrintable(namesFile));
            return 1;
        }
        QByteArray buffer;
        for (int r = 0, n = q.recordCount(); r < n; ++r) {
            const db::Cell c = q.cellAt(r, nameColumn);
            buffer.append(c.data, qsizetype(c.size)).append('\n');
            if (buffer.size() > (1 << 20)) {
                f.write(buffer);
                buffer.clear();
            }
        }
        f.write(buffer);
    }
    std::vector<double> gnuSort, gnuSortCpu;
    for (int r = 0; r < repeat; ++r) {
        const Run run = runProgram({"sort", "-f", namesFile.toLocal8Bit()}, nullptr, {{"LC_ALL", "C"}});
        gnuSort.push_back(run.wall * 1000);
        gnuSortCpu.push_back(run.cpu * 1000);
    }
    QFile::remove(namesFile);

    struct SortCase {
        const char *label;
        const char *fields;
    };
    const SortCase sorts[] = {
        {"texto, nombre", "nombre"},
        {"texto, nombre DESC", "nombre DESC"},
        {"numero, precio", "precio"},
        {"numero, cantidad;id DESC", "cantidad;id DESC"},
        {"fecha, alta", "alta"},
    };
    std::printf("orden (mediana de %d)            pared        CPU\n", repeat);
    std::printf("  GNU sort -f (LC_ALL=C)     %7.1f ms %7.1f ms\n", median(gnuSort), median(gnuSortCpu));
    for (const SortCase &s : sorts) {
        std::vector<double> times, cpu;
        for (int r = 0; r < repeat; ++r) {
            q.setIndexFieldNames(QString());
            double c = 0;
            times.push_back(timedMs([&] { q.setIndexFieldNames(QString::fromLatin1(s.fields)); }, &c));
            cpu.push_back(c);
        }
        std::printf("  %-26s %7.1f ms %7.1f ms  (%.2fx GNU sort)\n", s.label, median(times), median(cpu),
                    median(times) / median(gnuSort));
    }
    q.setIndexFieldNames(QString());

    std::printf("\nfiltro y total (mediana de %d)\n", repeat);
    auto filterCase = [&](const char *label, const QString &expression) {
        std::vector<double> times;
        for (int r = 0; r < repeat; ++r) {
            q.setFilter(QString());
            times.push_back(timedMs([&] { q.setFilter(expression); }));
        }
        std::printf("  %-26s %7.1f ms  (%d filas)\n", label, median(times), q.recordCount());
    };
    q.setFiltered(true);
    filterCase("nombre LIKE '*abc*'", QStringLiteral("(nombre LIKE '*abc*%')"));
    filterCase("precio BETWEEN 100 AND 200", QStringLiteral("(precio BETWEEN 100 AND 200)"));
    q.setFilter(QString());
    q.setFiltered(false);
    double sum = 0;
    std::vector<double> times;
    for (int r = 0; r < repeat; ++r) {
        times.push_back(timedMs([&] {
            sum = 0;
            const int col = q.fieldByName(QStringLiteral("precio")).index();
            for (int row = 0, n = q.recordCount(); row < n; ++row) {
                const db::Cell c = q.cellAt(row, col);
                double d = 0;
                if (!c.isNull)
                    std::from_chars(c.data, c.data + c.size, d);
                sum += d;
            }
        }));
    }
    std::printf("  total de precio            %7.1f ms  (suma %.2f)\n", median(times), sum);
    return 0;
}
