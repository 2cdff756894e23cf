#pragma once

#include "TestServer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// What the benchmarks that compare with other programs share: running a program with its
// output thrown away and taking its times, and this process's processor time and memory.
namespace benchprocess {

struct Run {
    double wall = 0, cpu = 0;
    long peakKiB = 0;
};

inline double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// The processor time of the calling thread in milliseconds.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
inline long statusKiB(const char *key)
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

// Starts the peak of resident memory (VmHWM) again from the present use.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs a program with its output thrown away, or written to `stdoutFile`; wall and processor
// time of the child.
inline Run runProgram(const std::vector<QByteArray> &args, const char *stdinFile = nullptr,
                      const std::vector<std::pair<const char *, QByteArray>> &env = {},
                      const char *stdoutFile = nullptr)
{
    Run run;
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = stdoutFile ? open(stdoutFile, O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                   : open("/dev/null", O_WRONLY);
        dup2(out, 1);
        if (stdinFile) {
            const int in = open(stdinFile, O_RDONLY);
            dup2(in, 0);
        }
        for (const auto &[name, value] : env)
            setenv(name, value.constData(), 1);
        std::vector<char *> argv;
        for (const QByteArray &a : args)
            argv.push_back(const_cast<char *>(a.constData()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    run.wall = double(t.nsecsElapsed()) / 1e9;
    run.cpu = seconds(u.ru_utime) + seconds(u.ru_stime);
    run.peakKiB = u.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "aviso: %s terminó con estado %d\n", args[0].constData(), status);
    return run;
}

// `mariadb --batch --quick -e 'SELECT * FROM table'` over the benchmark database, its output
// thrown away or written to `stdoutFile`.
inline Run runClient(const testsupport::ServerParams &p, const QString &table, const char *stdoutFile = nullptr)
{
    return runProgram({"mariadb", "--no-defaults", "-h" + p.host.toUtf8(), "-P" + QByteArray::number(p.port),
                       "-u" + p.user.toUtf8(), "--batch", "--quick", "brenlo_bench", "-e",
                       "SELECT * FROM " + table.toUtf8()},
                      nullptr, {{"MYSQL_PWD", p.password.toUtf8()}}, stdoutFile);
}

} // namespace benchprocess
