/*
 * Locates and reads what the test setup leaves beside the test server: TLS files, a second server
 * without TLS, and a private sshd on the loopback. Each value comes from an environment variable
 * when it is set, and otherwise from a path under the source tree or a port derived from
 * serverParams(). sshServer() gathers the sshd's small files through readText, and sshByKey,
 * writeKnownHosts and restartSshServer each call it again instead of sharing a copy. An unprepared
 * sshd, an unwritable known_hosts file or a failed restart ends the test program through qFatal.
 */
#include "SecureSetup.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <unistd.h>
#include <pwd.h>

namespace testsupport {

namespace {

// Keeps the first two space-separated fields. A file with fewer than two fields, or no file at
// all, gives an empty string, which sshServer takes as an unprepared sshd.
QString keyOf(const QString &pubFile)
{
    // "type base64 comment": the comment is left out.
    const QStringList parts = readText(pubFile).split(QLatin1Char(' '));
    return parts.size() >= 2 ? parts.at(0) + QLatin1Char(' ') + parts.at(1) : QString();
}

} // namespace

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The trim drops the trailing newline, so the value can be compared or sent as is.
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString tlsFile(const QString &name)
{
    return qEnvironmentVariable("BRENLO_TEST_TLS_DIR",
                                QStringLiteral(BRENLO_SOURCE_DIR "/.brenlo/test-server/tls"))
           + QLatin1Char('/') + name;
}

ServerParams plainServerParams()
{
    ServerParams p = serverParams();
    // With the default test port 3313, the plain server is on 4313. A value that is not a number
    // becomes port 0.
    p.port = qEnvironmentVariable("BRENLO_TEST_PLAIN_PORT", QString::number(p.port + 1000)).toUInt();
    p.user = QStringLiteral("root");
    p.password = readText(qEnvironmentVariable(
        "BRENLO_TEST_PLAIN_PASSWORD_FILE", QStringLiteral(BRENLO_SOURCE_DIR "/.brenlo/test-server-plain/root.pass")));
    return p;
}

SshServer sshServer()
{
    SshServer s;
    s.dir = qEnvironmentVariable("BRENLO_TEST_SSH_DIR", QStringLiteral(BRENLO_SOURCE_DIR "/.brenlo/test-sshd"));
    // With the default test port 3313, this is 2233.
    s.port = qEnvironmentVariable("BRENLO_TEST_SSH_PORT", QString::number(serverParams().port - 1080)).toUInt();
    const passwd *me = getpwuid(geteuid());
    // This is the effective user's login name. It falls back to root only when getpwuid finds no
    // entry.
    s.keyUser = QString::fromLocal8Bit(me ? me->pw_name : "root");
    s.keyFile = s.dir + QStringLiteral("/id_ed25519");
    s.passPhrase = readText(s.dir + QStringLiteral("/id_ed25519.pass"));
    s.passwordUser = readText(s.dir + QStringLiteral("/password.user"));
    s.password = readText(s.dir + QStringLiteral("/password.pass"));
    s.hostKey = keyOf(s.dir + QStringLiteral("/host_ed25519.pub"));
    s.otherKey = keyOf(s.dir + QStringLiteral("/id_ed25519.pub"));
    // Only the host key is checked. The other fields may stay empty without any error here.
    if (s.hostKey.isEmpty())
        qFatal("No está preparado el servidor SSH de pruebas (%s); ver scripts/sshd.sh", qPrintable(s.dir));
    return s;
}

db::SshTunnelOptions sshByKey(const QString &knownHosts)
{
    const SshServer s = sshServer();
    db::SshTunnelOptions o;
    o.host = QStringLiteral("127.0.0.1");
    o.port = s.port;
    o.user = s.keyUser;
    o.keyFile = s.keyFile;
    o.passPhrase = s.passPhrase;
    o.knownHostsFile = knownHosts;
    return o;
}

void writeKnownHosts(const QString &path, const QString &key)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("No se pudo escribir %s", qPrintable(path));
    // The bracketed host:port form is how known_hosts names a host on a port other than 22.
    f.write(QStringLiteral("[127.0.0.1]:%1 %2\n").arg(sshServer().port).arg(key).toUtf8());
}

void restartSshServer()
{
    const SshServer s = sshServer();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(BRENLO_SOURCE_DIR "/scripts/sshd.sh"),
            {QStringLiteral("restart"), s.dir, QString::number(s.port)});
    // A run that lasts past 30 s counts as a failure, the same as a nonzero exit.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("No se pudo reiniciar el servidor SSH de pruebas");
}

} // namespace testsupport
