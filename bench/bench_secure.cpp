// Connecting and reading the million-row table over TLS and through an SSH tunnel, each
// against the same program's read in the clear, and the same for `mariadb --batch --quick`
// (with --ssl, and through an `ssh -L` forward to the same sshd, the forward's set-up
// counted) against its own read in the clear, in turn in the same run: what encryption
// costs each of them, the handshakes included. Needs the test set-up's sshd
// (scripts/sshd.sh, started by ./test.sh).
//
//   bench_secure [--repeticiones N]
#include "BenchHarness.h"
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

// A copy of the test key without its pass phrase (ssh cannot be handed one here).
QString keyWithoutPassPhrase(const testsupport::SshServer &ssh, const QString &folder)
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
    return key;
}

// `ssh -L` with that key, ready when the constructor returns (its set-up is part of what a
// user of the client waits for); stopped with the object.
class SshForward {
public:
    SshForward(const testsupport::SshServer &ssh, unsigned targetPort, const QString &key, const QString &folder)
    {
        localPort = 20000 + (QCoreApplication::applicationPid() % 20000);
        m_process.start(QStringLiteral("ssh"),
                        {QStringLiteral("-N"), QStringLiteral("-i"), key, QStringLiteral("-p"),
                         QString::number(ssh.port), QStringLiteral("-o"), QStringLiteral("BatchMode=yes"),
                         QStringLiteral("-o"), QStringLiteral("ExitOnForwardFailure=yes"),
                         QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=accept-new"),
                         QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=") + folder + QStringLiteral("/kh"),
                         QStringLiteral("-L"), QStringLiteral("%1:127.0.0.1:%2").arg(localPort).arg(targetPort),
                         ssh.keyUser + QStringLiteral("@127.0.0.1")});
        for (int i = 0; i < 2500; ++i) {
            if (accepts(localPort))
                return;
            QThread::msleep(2);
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
    bench::pPlataformaSinPantalla();
    QCoreApplication app(argc, argv);
    const int repeat = bench::fRepeticiones(app.arguments());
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

    const QString key = keyWithoutPassPhrase(ssh, folder.path());
    // The same client through the program's own tunnel: the two forwards compared alone.
    db::SshTunnel ownTunnel(tunnel, QStringLiteral("127.0.0.1"), params.port);
    std::vector<bench::Serie> wall(ways.size()), cpu(ways.size());
    bench::Serie clientPlain, clientTls, clientForward, forwardCpu, clientTunnel, tunnelCpu;
    {
        SshForward first(ssh, params.port, key, folder.path());   // the host key noted once
    }
    runClientWith(params, params.port, table, false);   // a warm server for every reader
    bench::pImprimirCarga("antes de medir");
    for (int r = 0; r < repeat; ++r) {
        clientPlain.add(runClientWith(params, params.port, table, false).wall);
        clientTls.add(runClientWith(params, params.port, table, true).wall);
        {
            QElapsedTimer t;
            t.start();
            SshForward forward(ssh, params.port, key, folder.path());
            runClientWith(params, forward.localPort, table, false);
            clientForward.add(double(t.nsecsElapsed()) / 1e9);
            forwardCpu.add(forward.cpuSeconds());
        }
        const double ownCpu0 = benchprocess::cpuSeconds();
        clientTunnel.add(runClientWith(params, ownTunnel.localPort(), table, false).wall);
        tunnelCpu.add(benchprocess::cpuSeconds() - ownCpu0);
        // The first read of a run finds no memory kept from an earlier one: each way takes
        // that turn in its run.
        for (size_t k = 0; k < ways.size(); ++k) {
            const size_t w = (k + size_t(r)) % ways.size();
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
                // Connecting counts: the TLS handshake and the SSH session are part of it.
                const double cpu0 = benchprocess::cpuSeconds();
                t.start();
                cx.connect();
                q.open();
                wall[w].add(double(t.nsecsElapsed()) / 1e9);
                cpu[w].add(benchprocess::cpuSeconds() - cpu0);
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
    bench::pImprimirCarga("después de medir");

    std::printf("conectar y leer con Query::open, mediana (rango) de %d; la razón, vuelta a vuelta frente a la "
                "lectura en claro del mismo programa\n", repeat);
    for (size_t w = 0; w < ways.size(); ++w)
        std::printf("  %s %s ms   CPU %s ms   %s en claro\n", padded(ways[w].name).constData(),
                    wall[w].texto(0, 1000).constData(), cpu[w].texto(0, 1000).constData(),
                    bench::fRazon(wall[w], wall[0]).texto(2).constData());
    std::printf("mariadb --batch --quick, frente a su propia lectura en claro\n");
    std::printf("  %-18s %s ms\n", "en claro", clientPlain.texto(0, 1000).constData());
    std::printf("  %-18s %s ms   %s en claro\n", "--ssl", clientTls.texto(0, 1000).constData(),
                bench::fRazon(clientTls, clientPlain).texto(2).constData());
    std::printf("  %-18s %s ms   %s en claro   CPU de ssh %s ms\n", "por ssh -L (con arranque)",
                clientForward.texto(0, 1000).constData(), bench::fRazon(clientForward, clientPlain).texto(2).constData(),
                forwardCpu.texto(0, 1000).constData());
    std::printf("  %s %s ms   %s en claro   CPU del túnel %s ms\n", padded("por nuestro túnel").constData(),
                clientTunnel.texto(0, 1000).constData(), bench::fRazon(clientTunnel, clientPlain).texto(2).constData(),
                tunnelCpu.texto(0, 1000).constData());
    const double plain = wall[0].mediana(), cPlain = clientPlain.mediana();
    std::printf("comparación (lo que cuesta cifrar a cada uno, medianas)\n");
    std::printf("  TLS: el programa %.2fx su lectura en claro, mariadb --ssl %.2fx la suya\n", wall[1].mediana() / plain,
                clientTls.mediana() / cPlain);
    std::printf("  túnel: el programa %.2fx su lectura en claro, mariadb por ssh -L %.2fx la suya\n",
                wall[2].mediana() / plain, clientForward.mediana() / cPlain);
    std::printf("  mariadb por nuestro túnel / por ssh -L: %.2fx (CPU del reenvío %.2fx)\n",
                clientTunnel.mediana() / clientForward.mediana(), tunnelCpu.mediana() / forwardCpu.mediana());
    std::printf("  lo que añade el túnel a la lectura del programa: %.0f ms, CPU %.0f ms\n",
                (wall[2].mediana() - plain) * 1000, (cpu[2].mediana() - cpu[0].mediana()) * 1000);
    return 0;
}
