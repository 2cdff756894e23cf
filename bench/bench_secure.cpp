// Reading the million-row table over TLS and through an SSH tunnel, against reading it in
// the clear, and the same for `mariadb --batch --quick` (with --ssl, and through an
// `ssh -L` forward to the same sshd) in the same run. The tunnel's cost is compared with
// the forward's. Needs the test set-up's sshd (scripts/sshd.sh, started by ./test.sh).
//
//   bench_secure [--repeticiones N]
#include "BenchProcess.h"
#include "BenchTable.h"
#include "PaintCounter.h"
#include "SecureSetup.h"
#include "TestServer.h"

#include "db/Query.h"
#include "db/SshTunnel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchprocess::median;

bool accepts(unsigned port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}
using benchprocess::Run;

// Names padded by characters, not bytes (printf pads bytes).
QByteArray padded(const char *name)
{
    return QString::fromUtf8(name).leftJustified(18).toUtf8();
}

struct Way {
    const char *name;
    std::function<void(db::Connection &)> setUp;
};

// `ssh -L` with a copy of the test key without its pass phrase (ssh cannot be handed one
// here); stopped with the object.
class SshForward {
public:
    SshForward(const testsupport::SshServer &ssh, unsigned targetPort, const QString &folder)
    {
        const QString key = folder + QStringLiteral("/clave");
        QFile::copy(ssh.keyFile, key);
        QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
        QProcess keygen;
        keygen.setStandardOutputFile(QProcess::nullDevice());
        keygen.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-p"), QStringLiteral("-P"),
                                                   ssh.passPhrase, QStringLiteral("-N"), QString(),
                                                   QStringLiteral("-f"), key});
        keygen.waitForFinished();
        localPort = 20000 + (QCoreApplication::applicationPid() % 20000);
        m_process.start(QStringLiteral("ssh"),
                        {QStringLiteral("-N"), QStringLiteral("-i"), key, QStringLiteral("-p"),
                         QString::number(ssh.port), QStringLiteral("-o"), QStringLiteral("BatchMode=yes"),
                         QStringLiteral("-o"), QStringLiteral("ExitOnForwardFailure=yes"),
                         QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=accept-new"),
                         QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=") + folder + QStringLiteral("/kh"),
                         QStringLiteral("-L"), QStringLiteral("%1:127.0.0.1:%2").arg(localPort).arg(targetPort),
                         ssh.keyUser + QStringLiteral("@127.0.0.1")});
        for (int i = 0; i < 100; ++i) {
            if (accepts(localPort))
                return;
            QThread::msleep(50);
        }
        std::fprintf(stderr, "aviso: el reenvío ssh -L no respondió\n");
    }
    ~SshForward()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }
    // The forwarding ssh's processor time so far (user and system, from /proc).
    double cpuSeconds() const
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        // Past the command's name in parentheses, utime and stime are the 12th and 13th fields.
        const QByteArray stat = f.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    unsigned localPort = 0;

private:
    QProcess m_process;
};

Run runClientWith(const testsupport::ServerParams &p, unsigned port, const QString &table, bool tls)
{
    std::vector<QByteArray> args = {"mariadb", "--no-defaults", "-h127.0.0.1", "-P" + QByteArray::number(port),
                                    "-u" + p.user.toUtf8(), "--batch", "--quick"};
    args.push_back(tls ? "--ssl" : "--skip-ssl");
    for (const QByteArray &a : {QByteArray("brenlo_bench"), QByteArray("-e"), "SELECT * FROM " + table.toUtf8()})
        args.push_back(a);
    return benchprocess::runProgram(args, nullptr, {{"MYSQL_PWD", p.password.toUtf8()}});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repeat = std::max(1, bench::intArgument(app.arguments(), "--repeticiones", 3));
    const testsupport::ServerParams params = testsupport::serverParams();
    const testsupport::SshServer ssh = testsupport::sshServer();
    QTemporaryDir folder;
    QString table;
    try {
        db::Connection setup;
        testsupport::connectTo(setup);
        table = benchtable::prepare(setup);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    testsupport::writeKnownHosts(folder.filePath(QStringLiteral("known_hosts")), ssh.hostKey);
    db::TlsOptions tls;
    tls.mode = db::TlsMode::VerifyIdentity;
    tls.caFile = testsupport::tlsFile(QStringLiteral("ca.pem"));
    const db::SshTunnelOptions tunnel = testsupport::sshByKey(folder.filePath(QStringLiteral("known_hosts")));
    const std::vector<Way> ways = {
        {"en claro", [](db::Connection &) {}},
        {"TLS", [&](db::Connection &c) { c.setTls(tls); }},
        {"túnel SSH", [&](db::Connection &c) { c.setSshTunnel(tunnel); }},
        {"túnel SSH y TLS", [&](db::Connection &c) { c.setSshTunnel(tunnel); c.setTls(tls); }},
    };
    std::printf("servidor %s:%u, sshd 127.0.0.1:%u, tabla brenlo_bench.%s (%d filas x 8 columnas)\n\n",
                qPrintable(params.host), params.port, ssh.port, qPrintable(table), benchtable::Rows);

    SshForward forward(ssh, params.port, folder.path());
    // The same client through the program's own tunnel: the two forwards compared alone.
    db::SshTunnel ownTunnel(tunnel, QStringLiteral("127.0.0.1"), params.port);
    std::vector<std::vector<double>> wall(ways.size()), cpu(ways.size());
    std::vector<double> clientPlain, clientTls, clientForward, forwardCpu, clientTunnel, tunnelCpu;
    runClientWith(params, params.port, table, false);   // a warm server for every reader
    for (int r = 0; r < repeat; ++r) {
        clientPlain.push_back(runClientWith(params, params.port, table, false).wall);
        clientTls.push_back(runClientWith(params, params.port, table, true).wall);
        const double forwardCpu0 = forward.cpuSeconds();
        clientForward.push_back(runClientWith(params, forward.localPort, table, false).wall);
        forwardCpu.push_back(forward.cpuSeconds() - forwardCpu0);
        const double ownCpu0 = benchprocess::cpuSeconds();
        clientTunnel.push_back(runClientWith(params, ownTunnel.localPort(), table, false).wall);
        tunnelCpu.push_back(benchprocess::cpuSeconds() - ownCpu0);
        for (size_t w = 0; w < ways.size(); ++w) {
            db::Connection cx;
            cx.setServer(QStringLiteral("127.0.0.1"));
            cx.setPort(params.port);
            cx.setUserName(params.user);
            cx.setPassword(params.password);
            cx.setDatabase(QStringLiteral("brenlo_bench"));
            ways[w].setUp(cx);
            db::Query q(&cx);
            q.setSql(QStringLiteral("SELECT * FROM %1").arg(table));
            QElapsedTimer t;
            try {
                cx.connect();
                const double cpu0 = benchprocess::cpuSeconds();
                t.start();
                q.open();
                wall[w].push_back(double(t.nsecsElapsed()) / 1e9);
                cpu[w].push_back(benchprocess::cpuSeconds() - cpu0);
            } catch (const db::DbError &e) {
                std::fprintf(stderr, "error (%s): %s\n", ways[w].name, qPrintable(e.message()));
                return 1;
            }
            if (q.recordCount() != benchtable::Rows) {
                std::fprintf(stderr, "error (%s): %d filas\n", ways[w].name, q.recordCount());
                return 1;
            }
        }
    }

    const double plain = median(wall[0]);
    std::printf("lectura completa con Query::open (mediana de %d)\n", repeat);
    for (size_t w = 0; w < ways.size(); ++w)
        std::printf("  %s %8.0f ms   CPU %6.0f ms   %.2fx en claro\n", padded(ways[w].name).constData(),
                    median(wall[w]) * 1000,
                    median(cpu[w]) * 1000, median(wall[w]) / plain);
    const double cPlain = median(clientPlain), cTls = median(clientTls), cForward = median(clientForward);
    std::printf("mariadb --batch --quick\n");
    std::printf("  %-18s %8.0f ms\n", "en claro", cPlain * 1000);
    std::printf("  %-18s %8.0f ms   %.2fx en claro\n", "--ssl", cTls * 1000, cTls / cPlain);
    std::printf("  %-18s %8.0f ms   %.2fx en claro   CPU de ssh %.0f ms\n", "por ssh -L", cForward * 1000,
                cForward / cPlain, median(forwardCpu) * 1000);
    const double cTunnel = median(clientTunnel);
    std::printf("  %s %8.0f ms   %.2fx en claro   CPU del túnel %.0f ms\n", padded("por nuestro túnel").constData(),
                cTunnel * 1000, cTunnel / cPlain, median(tunnelCpu) * 1000);
    std::printf("comparación\n");
    std::printf("  TLS / mariadb --ssl:               %.2fx\n", median(wall[1]) / cTls);
    std::printf("  túnel / mariadb por ssh -L:        %.2fx\n", median(wall[2]) / cForward);
    std::printf("  mariadb por nuestro túnel / por ssh -L: %.2fx (CPU del reenvío %.2fx)\n", cTunnel / cForward,
                median(tunnelCpu) / median(forwardCpu));
    std::printf("  lo que añade el túnel a la lectura del programa: %.0f ms, CPU %.0f ms\n",
                (median(wall[2]) - plain) * 1000, (median(cpu[2]) - median(cpu[0])) * 1000);
    return 0;
}
