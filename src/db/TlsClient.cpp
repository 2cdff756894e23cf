/*
 * Sets up and checks TLS around the MySQL client library. applyOptions layers settings by mode,
 * each stricter mode adding to the previous one's. For Required and VerifyCa,
 * refuseServerWithoutTls first probes the server on a separate socket, reading its greeting
 * without answering it, and refuses one whose capability flags lack the TLS bit. connectError
 * rewrites the library's TLS failures into a Spanish message naming the server, a reason chosen
 * from the library text, and that text itself. Any doubt in the probe yields Unknown, which lets
 * the real connect go ahead and report.
 */
#include "TlsClient.h"

#include <mysql.h>
#include <errmsg.h>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace db::tls {

namespace {

// Where the system keeps its CAs, for the verifying modes without a CA file of their own.
constexpr const char *kSystemCaPath = "/etc/ssl/certs";
constexpr unsigned kClientSsl = 2048;   // capability bit of the server's greeting
// One budget for the whole greeting, shared across reads through a deadline rather than granted
// afresh per poll.
constexpr int kProbeTimeoutMs = 15000;

// Always "host:port", the port included whatever it is.
QString where(const QString &host, unsigned port)
{
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

// Unknown covers everything that could not be read or parsed and leaves the decision to the real
// connect.
enum class Offer { Tls, Plain, Unknown };

// Reads the greeting (protocol 10: version, its text, thread id, 8 bytes of scramble, a
// filler, then the low capability bits) and closes without answering it.
Offer readGreeting(int fd)
{
    // Reads until the whole first packet is in: its 4 header bytes plus the 3-byte little-endian
    // length, so a header starting 0x4a 0x00 0x00 stops at 78 bytes. A full buffer, a closing peer
    // or the deadline also stop it.
    unsigned char packet[512];
    size_t have = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeTimeoutMs);
    while (have < sizeof packet) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        // A timeout gives Unknown, while a peer that closes breaks out and the bytes already read
        // are still parsed.
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
            return Offer::Unknown;
        const ssize_t n = ::recv(fd, packet + have, sizeof packet - have, 0);
        if (n <= 0)
            break;
        have += size_t(n);
        if (have >= 4 && have >= 4 + size_t(packet[0] | packet[1] << 8 | packet[2] << 16))
            break;
    }
    // packet[4] is the protocol version byte, the first byte after the header.
    if (have < 5 || packet[4] != 10)
        return Offer::Unknown;   // an error packet (a refused host), or not a server
    // The server version text is NUL-terminated, starting right after the protocol byte.
    const void *end = std::memchr(packet + 5, 0, have - 5);
    if (!end)
        return Offer::Unknown;
    // Skips the NUL, the 4-byte thread id, 8 bytes of scramble and the filler: a version "8.0"
    // ending with its NUL at index 8 puts the flags at 8 + 1 + 4 + 8 + 1 = 22.
    const size_t caps = size_t(static_cast<const unsigned char *>(end) - packet) + 1 + 4 + 8 + 1;
    if (caps + 2 > have)
        return Offer::Unknown;
    // The low capability bits, little-endian.
    const unsigned flags = packet[caps] | packet[caps + 1] << 8;
    return (flags & kClientSsl) ? Offer::Tls : Offer::Plain;
}

// Tries each resolved address until one yields a readable greeting; a socket or connect failure
// moves on to the next, and a failed lookup gives Unknown.
Offer probe(const QString &host, unsigned port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return Offer::Unknown;
    Offer offer = Offer::Unknown;
    for (addrinfo *a = found; a && offer == Offer::Unknown; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
            offer = readGreeting(fd);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return offer;
}

// Matches the library's text in order and the first match wins: text with "self-signed" and no
// caFile gives the message about a trusted CA.
QString reason(const QString &library, const TlsOptions &options, const QString &host)
{
    if (library.contains(QLatin1String("does not support")))
        return QStringLiteral("el servidor no admite conexiones cifradas");
    if (library.contains(QLatin1String("Validation of SSL server certificate failed")))
        return QStringLiteral("el certificado del servidor no corresponde al nombre \"%1\"").arg(host);
    if ((library.contains(QLatin1String("certificate")) && library.contains(QLatin1String("verif")))
        || library.contains(QLatin1String("self-signed")) || library.contains(QLatin1String("issuer")))
        return options.caFile.isEmpty()
                   ? QStringLiteral("el certificado del servidor no está firmado por una CA de confianza")
                   : QStringLiteral("el certificado del servidor no está firmado por la CA %1").arg(options.caFile);
    return QStringLiteral("falló el inicio de la conexión cifrada");
}

} // namespace

bool requiresTls(TlsMode mode)
{
    return mode == TlsMode::Required || mode == TlsMode::VerifyCa || mode == TlsMode::VerifyIdentity;
}

// Each mode adds to the one before: client certificate and key from Preferred on, enforcement from
// Required, a CA from VerifyCa, the server certificate check only for VerifyIdentity.
void applyOptions(MYSQL *mysql, const TlsOptions &options)
{
    if (options.mode == TlsMode::Disabled)
        return;
    // Turns TLS on, falling back to a plain session when the server has none (Preferred).
    mysql_ssl_set(mysql, nullptr, nullptr, nullptr, nullptr, nullptr);
    const QByteArray cert = options.certFile.toLocal8Bit();
    const QByteArray key = options.keyFile.toLocal8Bit();
    if (!cert.isEmpty())
        mysql_optionsv(mysql, MYSQL_OPT_SSL_CERT, cert.constData());
    if (!key.isEmpty())
        mysql_optionsv(mysql, MYSQL_OPT_SSL_KEY, key.constData());
    if (options.mode == TlsMode::Preferred)
        return;
    my_bool on = 1;
    mysql_optionsv(mysql, MYSQL_OPT_SSL_ENFORCE, &on);
    if (options.mode == TlsMode::Required)
        return;
    // With a CA the library checks the server's certificate chain during the handshake,
    // before anything of the login is sent.
    const QByteArray ca = options.caFile.toLocal8Bit();
    // Without a CA file the system certificate directory stands in, so verifying modes always have
    // something to check against.
    if (ca.isEmpty())
        mysql_optionsv(mysql, MYSQL_OPT_SSL_CAPATH, kSystemCaPath);
    else
        mysql_optionsv(mysql, MYSQL_OPT_SSL_CA, ca.constData());
    if (options.mode == TlsMode::VerifyIdentity)
        mysql_optionsv(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
}

void refuseServerWithoutTls(const TlsOptions &options, const QString &host, unsigned port,
                            const QString &server, unsigned serverPort)
{
    // The identity check makes the library itself refuse a server without TLS.
    if (options.mode != TlsMode::Required && options.mode != TlsMode::VerifyCa)
        return;
    // Only a clear Plain refuses; Tls and Unknown return and leave it to the real connect. The
    // probe goes to host and port, while the message names server and serverPort.
    if (probe(host, port) == Offer::Plain)
        throw DbError(QStringLiteral("No se pudo establecer una conexión cifrada con %1: el servidor "
                                     "no admite conexiones cifradas. No se envió la contraseña.")
                          .arg(where(server, serverPort)),
                      CR_SSL_CONNECTION_ERROR, QStringLiteral("HY000"));
}

void raiseNotEncrypted(const QString &host, unsigned port)
{
    throw DbError(QStringLiteral("La conexión con %1 no quedó cifrada y se cerró.").arg(where(host, port)),
                  CR_SSL_CONNECTION_ERROR, QStringLiteral("HY000"));
}

DbError connectError(MYSQL *mysql, const TlsOptions &options, const QString &server, unsigned port,
                     const QString &checkedName)
{
    const QString library = QString::fromUtf8(mysql_error(mysql));
    const unsigned number = mysql_errno(mysql);
    const QString state = QString::fromLatin1(mysql_sqlstate(mysql));
    // Only a TLS connection error with TLS turned on is rewritten; the error number and SQLSTATE
    // are kept either way.
    if (number != CR_SSL_CONNECTION_ERROR || options.mode == TlsMode::Disabled)
        return DbError(library, number, state);
    return DbError(QStringLiteral("No se pudo establecer una conexión cifrada con %1: %2. No se "
                                  "envió la contraseña.\n(%3)")
                       .arg(where(server, port), reason(library, options, checkedName), library),
                   number, state);
}

} // namespace db::tls
