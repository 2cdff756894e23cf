// Opening, filtering, sorting and summing a large result, against the command-line client,
// a bare C reading loop and GNU sort on the same data, in the same run: the machine may be
// shared, so the figures that count are the ratios.
//
// The first open is what the user waits for after starting the program: each sample is a
// process of its own that connects and opens the result once, run in turn with a process
// running the bare C loop (connecting too) and with the client, so that a busy moment of
// the machine falls on all three alike.
//
//   bench_dataset [--filas 10000000] [--repeticiones N] [--solo-abrir]
//
// --filas 10000000 uses the ten-million-row table (created on the server the first time);
// --solo-abrir connects, opens once and ends, for profiling the reading alone (it prints
// its figures: wall and processor seconds, peak memory and field data in KiB).
#include "BenchHarness.h"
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
using benchprocess::resetPeak;
using benchprocess::Run;
using benchprocess::runClient;
using benchprocess::runProgram;
using benchprocess::statusKiB;

// The least any reader can do: connect, fetch every row with mysql_use_result and look at
// nothing.
Run runBareLoop(const testsupport::ServerParams &p, const QString &table)
{
    Run run;
    QElapsedTimer t;
    const double cpu0 = cpuSeconds();
    t.start();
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

// One sample of a child process: the figures it printed (see --solo-abrir) and its own
// times as a whole process.
struct Sample {
    double wall = 0, cpu = 0, peakKiB = 0, rawKiB = 0;
    Run process;
};

Sample runChild(const QByteArray &mode, int rows, const QString &outFile)
{
    Sample s;
    s.process = runProgram({QCoreApplication::applicationFilePath().toLocal8Bit(), mode, "--filas",
                            QByteArray::number(rows)},
                           nullptr, {}, QFile::encodeName(outFile).constData());
    QFile f(outFile);
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> v = f.readAll().trimmed().split(' ');
        if (v.size() >= 4) {
            s.wall = v[0].toDouble();
            s.cpu = v[1].toDouble();
            s.peakKiB = v[2].toDouble();
            s.rawKiB = v[3].toDouble();
        }
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool openOnly = args.contains(QLatin1String("--solo-abrir"));
    const int rows = bench::intArgument(args, "--filas", benchtable::Rows);
    const int repeat = bench::fRepeticiones(args);
    const QString table = benchtable::tableFor(rows);
    const testsupport::ServerParams params = testsupport::serverParams();

    // A child's sample: the bare loop, or the program connecting and opening the result.
    if (args.contains(QLatin1String("--bucle-c"))) {
        const Run bare = runBareLoop(params, table);
        std::printf("%.4f %.4f 0 0\n", bare.wall, bare.cpu);
        return 0;
    }
    if (openOnly) {
        const long baseKiB = statusKiB("VmRSS:");
        resetPeak();
        db::Connection cx;
        db::Query q(&cx);
        QElapsedTimer t;
        const double cpu0 = cpuSeconds();
        t.start();
        try {
            testsupport::connectTo(cx, QStringLiteral("brenlo_bench"));
            q.setSql(QStringLiteral("SELECT * FROM %1").arg(table));
            q.open();
        } catch (const db::DbError &e) {
            std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
            return 1;
        }
        const double wall = double(t.nsecsElapsed()) / 1e9;
        const double cpu = cpuSeconds() - cpu0;
        const long peakKiB = statusKiB("VmHWM:") - baseKiB;
        quint64 raw = 0;
        for (int r = 0, n = q.recordCount(); r < n; ++r)
            for (int c = 0; c < q.fieldCount(); ++c)
                raw += q.cellAt(r, c).size;
        std::printf("%.4f %.4f %ld %.1f\n", wall, cpu, peakKiB, double(raw) / 1024.0);
        return 0;
    }

    try {
        db::Connection setup;
        testsupport::connectTo(setup);
        benchtable::prepare(setup, rows);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("servidor %s:%u, tabla brenlo_bench.%s (%d filas x 8 columnas)\n", qPrintable(params.host),
                params.port, qPrintable(table), rows);
    bench::pImprimirCarga("antes de medir");
    std::printf("\n");

    // The first open, process against process, in turn; the others first, so that every
    // reader finds a warm server.
    const QString childOut = QDir::temp().filePath(QStringLiteral("brenlo-bench-dataset-%1.txt")
                                                       .arg(QCoreApplication::applicationPid()));
    runClient(params, table);
    bench::Serie openWall, openCpu, openMem, procWall, procCpu, bareWall, bareCpu, bareProcWall, clientWall,
        clientCpu;
    double rawKiB = 0;
    for (int r = 0; r < repeat; ++r) {
        const Run client = runClient(params, table);
        clientWall.add(client.wall);
        clientCpu.add(client.cpu);
        const Sample bare = runChild("--bucle-c", rows, childOut);
        bareWall.add(bare.wall);
        bareCpu.add(bare.cpu);
        bareProcWall.add(bare.process.wall);
        const Sample open = runChild("--solo-abrir", rows, childOut);
        openWall.add(open.wall);
        openCpu.add(open.cpu);
        openMem.add(open.peakKiB);
        procWall.add(open.process.wall);
        procCpu.add(open.process.cpu);
        rawKiB = open.rawKiB;
    }
    QFile::remove(childOut);
    std::printf("primera apertura, un proceso por muestra, conectar incluido (mediana (rango) de %d, en turno)\n",
                repeat);
    std::printf("                               pared                   CPU\n");
    std::printf("  Brenlo, conectar y abrir     %-22s  %s s\n", openWall.texto().constData(), openCpu.texto().constData());
    std::printf("  Brenlo, el proceso entero    %-22s  %s s\n", procWall.texto().constData(), procCpu.texto().constData());
    std::printf("  bucle C, conectar y leer     %-22s  %s s   (proceso entero %s s)\n", bareWall.texto().constData(),
                bareCpu.texto().constData(), bareProcWall.texto().constData());
    std::printf("  mariadb --batch --quick      %-22s  %s s\n", clientWall.texto().constData(),
                clientCpu.texto().constData());
    std::printf("  pared / bucle C %s (objetivo <= 1.05)   CPU / mariadb %s (objetivo <= 0.35)\n",
                bench::fRazon(openWall, bareWall).texto(2).constData(),
                bench::fRazon(openCpu, clientCpu).texto(2).constData());
    std::printf("  memoria %.1f MiB / datos %.1f MiB: %.2fx (objetivo <= 1.15)\n", openMem.mediana() / 1024.0,
                rawKiB / 1024.0, rawKiB > 0 ? openMem.mediana() / rawKiB : 0.0);
    bench::pImprimirCarga("tras la primera apertura");
    std::printf("\n");

    // A repeated open in one process: the pages the last result gave back are reused, as
    // running a statement again in a window does.
    db::Connection cx;
    testsupport::connectTo(cx, QStringLiteral("brenlo_bench"));
    db::Query q(&cx);
    q.setSql(QStringLiteral("SELECT * FROM %1").arg(table));
    q.open();
    bench::Serie againWall, againCpu;
    for (int r = 0; r < repeat; ++r) {
        q.close();
        QElapsedTimer t;
        const double cpu0 = cpuSeconds();
        t.start();
        q.open();
        againWall.add(double(t.nsecsElapsed()) / 1e9);
        againCpu.add(cpuSeconds() - cpu0);
    }
    std::printf("apertura repetida en el mismo proceso (mediana (rango) de %d)\n", repeat);
    std::printf("  Brenlo                       %-22s  %s s\n", againWall.texto().constData(),
                againCpu.texto().constData());
    std::printf("  CPU / mariadb %.2fx\n\n", againCpu.mediana() / clientCpu.mediana());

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
    bench::Serie gnuSort, gnuSortCpu;
    for (int r = 0; r < repeat; ++r) {
        const Run run = runProgram({"sort", "-f", namesFile.toLocal8Bit()}, nullptr, {{"LC_ALL", "C"}});
        gnuSort.add(run.wall * 1000);
        gnuSortCpu.add(run.cpu * 1000);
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
    std::printf("orden (mediana (rango) de %d)    pared ms                CPU ms\n", repeat);
    std::printf("  GNU sort -f (LC_ALL=C)     %-23s %s\n", gnuSort.texto(1).constData(),
                gnuSortCpu.texto(1).constData());
    for (const SortCase &s : sorts) {
        bench::Serie times, cpu;
        for (int r = 0; r < repeat; ++r) {
            q.setIndexFieldNames(QString());
            double c = 0;
            times.add(timedMs([&] { q.setIndexFieldNames(QString::fromLatin1(s.fields)); }, &c));
            cpu.add(c);
        }
        std::printf("  %-26s %-23s %s  (%.2fx GNU sort)\n", s.label, times.texto(1).constData(),
                    cpu.texto(1).constData(), times.mediana() / gnuSort.mediana());
    }
    q.setIndexFieldNames(QString());

    std::printf("\nfiltro y total (mediana (rango) de %d)\n", repeat);
    auto filterCase = [&](const char *label, const QString &expression) {
        bench::Serie times;
        for (int r = 0; r < repeat; ++r) {
            q.setFilter(QString());
            times.add(timedMs([&] { q.setFilter(expression); }));
        }
        std::printf("  %-26s %s ms  (%d filas)\n", label, times.texto(1).constData(), q.recordCount());
    };
    q.setFiltered(true);
    filterCase("nombre LIKE '*abc*'", QStringLiteral("(nombre LIKE '*abc*%')"));
    filterCase("precio BETWEEN 100 AND 200", QStringLiteral("(precio BETWEEN 100 AND 200)"));
    q.setFilter(QString());
    q.setFiltered(false);
    double sum = 0;
    bench::Serie times;
    for (int r = 0; r < repeat; ++r) {
        times.add(timedMs([&] {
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
    std::printf("  total de precio            %s ms  (suma %.2f)\n", times.texto(1).constData(), sum);
    bench::pImprimirCarga("al terminar");
    return 0;
}
