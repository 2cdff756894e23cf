// Opening, filtering, sorting and summing a million-row result, against the command-line
// client on the same data, in the same run.
#include "BenchTable.h"
#include "TestServer.h"

#include "db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using benchtable::Rows;

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long statusKiB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(strlen(key))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct ClientRun {
    double wall = 0, cpu = 0;
    long peakKiB = 0;
};

ClientRun runClient(const testsupport::ServerParams &p, const QString &database)
{
    ClientRun run;
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        setenv("MYSQL_PWD", p.password.toUtf8().constData(), 1);
        const QByteArray host = "-h" + p.host.toUtf8(), port = "-P" + QByteArray::number(p.port),
                         user = "-u" + p.user.toUtf8(), db = database.toUtf8();
        execlp("mariadb", "mariadb", "--no-defaults", host.constData(), port.constData(), user.constData(),
               "--batch", "--quick", db.constData(), "-e", "SELECT * FROM articulos", nullptr);
        _exit(127);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    run.wall = double(t.nsecsElapsed()) / 1e9;
    run.cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    run.peakKiB = u.ru_maxrss;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const testsupport::ServerParams params = testsupport::serverParams();
    try {
        db::Connection setup;
        testsupport::connectTo(setup);
        benchtable::prepare(setup);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }

    std::printf("servidor %s:%u, tabla brenlo_bench.articulos (%d filas x 8 columnas)\n\n",
                qPrintable(params.host), params.port, Rows);

    // The command-line client first, so that both read from a warm server.
    runClient(params, QStringLiteral("brenlo_bench"));
    const ClientRun client = runClient(params, QStringLiteral("brenlo_bench"));

    {
        db::Connection cx;
        testsupport::connectTo(cx, QStringLiteral("brenlo_bench"));
        db::Query q(&cx);
        q.setSql(QStringLiteral("SELECT * FROM articulos"));

        const long baseKiB = statusKiB("VmRSS:");
        resetPeak();
        QElapsedTimer t;
        const double cpu0 = cpuSeconds();
        t.start();
        q.open();
        const double openWall = double(t.nsecsElapsed()) / 1e9;
        const double openCpu = cpuSeconds() - cpu0;
        const long peakKiB = statusKiB("VmHWM:") - baseKiB;

        quint64 raw = 0;
        for (int r = 0; r < q.recordCount(); ++r)
            for (int c = 0; c < q.fieldCount(); ++c)
                raw += q.cellAt(r, c).size;

        std::printf("abrir SELECT *:        %.3f s, CPU %.3f s, memoria %.1f MiB (datos %.1f MiB, %.2fx)\n",
                    openWall, openCpu, peakKiB / 1024.0, raw / 1048576.0, peakKiB * 1024.0 / double(raw));
        std::printf("mariadb --batch --quick: %.3f s, CPU %.3f s, memoria %.1f MiB\n", client.wall, client.cpu,
                    client.peakKiB / 1024.0);
        std::printf("proporción: tiempo %.2fx, CPU %.2fx\n", openWall / client.wall, openCpu / client.cpu);

        auto timed = [](const char *what, const std::function<void()> &f) {
            QElapsedTimer t;
            t.start();
            f();
            std::printf("%-24s %.1f ms\n", what, double(t.nsecsElapsed()) / 1e6);
        };
        q.setFiltered(true);
        timed("filtro LIKE nombre:", [&] { q.setFilter(QStringLiteral("(nombre LIKE '*abc*%')")); });
        std::printf("  (%d filas visibles)\n", q.recordCount());
        timed("filtro rango precio:", [&] { q.setFilter(QStringLiteral("(precio BETWEEN 100 AND 200)")); });
        std::printf("  (%d filas visibles)\n", q.recordCount());
        q.setFiltered(false);
        timed("orden por nombre:", [&] { q.setIndexFieldNames(QStringLiteral("nombre")); });
        q.setIndexFieldNames(QString());
        double sum = 0;
        timed("suma de precio:", [&] {
            const int col = q.fieldByName(QStringLiteral("precio")).index();
            for (int r = 0, n = q.recordCount(); r < n; ++r) {
                const db::Cell c = q.cellAt(r, col);
                double d = 0;
                if (!c.isNull)
                    std::from_chars(c.data, c.data + c.size, d);
                sum += d;
            }
        });
        std::printf("  (suma %.2f)\n\n", sum);
    }
    return 0;
}
