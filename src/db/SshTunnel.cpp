/*
 * Implements SshTunnel. The constructor opens a loopback listening socket and a wake pipe, then
 * the SSH session, and starts one thread running Impl::run. That thread alone touches links, ready
 * and the libssh event: it polls the session, the listener, the pipe and every client socket,
 * opens a forward channel per accepted client and copies bytes both ways until either side ends.
 * The destructor sets stopping and writes to the pipe so the poll returns, joins, and only then
 * frees the session and descriptors. Other threads read only alive, through an atomic, and
 * forwardError, under errorMutex.
 */
#include "SshTunnel.h"

#include "DbError.h"
#include "SshLogin.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace db {

namespace {

// Size of the one buffer both directions share per pass; a channel is read until drained, a socket
// gives at most one bufferful per readiness.
constexpr int kBufferSize = 64 * 1024;

// Writes all of it to a local socket; false when the other end is gone.
bool sendAll(int fd, const char *data, int size)
{
    while (size > 0) {
        // MSG_NOSIGNAL keeps a client that already closed from raising SIGPIPE; EINTR retries, and
        // any other zero or negative result means the client is gone.
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= int(n);
    }
    return true;
}

} // namespace

// Options, target and localPort are written before the thread starts and only read afterwards;
// stopping goes from the destructor to the thread, alive from the thread out.
struct SshTunnel::Impl {
    // One client: its local socket and the channel carrying it. An fd of -1 marks a closed link
    // waiting to be erased.
    struct Link {
        int fd;
        ssh_channel channel;
    };

    SshTunnelOptions options;
    QString targetHost;
    unsigned targetPort = 0;
    ssh_session session = nullptr;
    int listenFd = -1;
    int wake[2] = {-1, -1};
    unsigned localPort = 0;
    std::atomic<bool> alive{true};
    std::atomic<bool> stopping{false};
    std::thread thread;

    std::vector<Link> links;
    std::vector<int> ready;   // the local sockets the last poll found readable
    mutable std::mutex errorMutex;
    QString forwardError;

    void listen();
    void run();
    void accept(ssh_event event);
    bool pumpChannel(Link &link, char *buffer);
    bool pumpSocket(Link &link, char *buffer);
    void closeLink(ssh_event event, Link &link);

    // Registered for every local descriptor; it only records the fd and returns 0, so all work
    // happens after the poll returns.
    static int onReadable(socket_t fd, int, void *userdata)
    {
        static_cast<Impl *>(userdata)->ready.push_back(fd);
        return 0;
    }
};

void SshTunnel::Impl::listen()
{
    // Port 0 lets the kernel choose and getsockname reads the choice back; binding to loopback
    // keeps the forward reachable only from this machine. Any failing step throws with errno's
    // text.
    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listenFd < 0 || ::bind(listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listenFd, 16) != 0
        || ::getsockname(listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || ::pipe2(wake, O_CLOEXEC) != 0)
        throw DbError(QStringLiteral("No se pudo abrir el puerto local del túnel SSH: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
    localPort = ntohs(address.sin_port);
}

void SshTunnel::Impl::accept(ssh_event event)
{
    // A failed accept is skipped without touching any link.
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    ssh_channel channel = ssh_channel_new(session);
    const QByteArray host = targetHost.toUtf8();
    if (!channel
        || ssh_channel_open_forward(channel, host.constData(), int(targetPort), "127.0.0.1",
                                    int(localPort))
               != SSH_OK) {
        {
            std::lock_guard<std::mutex> lock(errorMutex);
            forwardError = QString::fromUtf8(ssh_get_error(session));
        }
        if (channel)
            ssh_channel_free(channel);
        ::close(fd);
        return;
    }
    {
        // A successful forward clears the error, so lastForwardError speaks only of the latest
        // attempt.
        std::lock_guard<std::mutex> lock(errorMutex);
        forwardError.clear();
    }
    links.push_back({fd, channel});
    ssh_event_add_fd(event, fd, POLLIN, &Impl::onReadable, this);
}

// Moves what the SSH server sent on the channel to the local socket. False when the link
// is over.
bool SshTunnel::Impl::pumpChannel(Link &link, char *buffer)
{
    for (;;) {
        // Timeout 0 never blocks; the loop drains everything buffered. A read of 0 keeps the link
        // only while the channel has neither reached EOF nor closed.
        const int n = ssh_channel_read_nonblocking(link.channel, buffer, kBufferSize, 0);
        if (n < 0)
            return false;   // SSH_ERROR, or SSH_EOF once the server's side is done
        if (n == 0)
            return !ssh_channel_is_eof(link.channel) && !ssh_channel_is_closed(link.channel);
        if (!sendAll(link.fd, buffer, n))
            return false;
    }
}

// Moves what the local client wrote to the channel. False when the link is over.
bool SshTunnel::Impl::pumpSocket(Link &link, char *buffer)
{
    ssize_t n;
    do {
        n = ::recv(link.fd, buffer, kBufferSize, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    // EAGAIN means the poll's report had nothing behind it and the link stays; 0 below means the
    // client closed.
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK;
    if (n == 0)
        return false;
    // The link ends unless the channel took all n bytes.
    return ssh_channel_write(link.channel, buffer, uint32_t(n)) == int(n);
}

// The fd leaves the poll before it is closed; EOF and close are sent only on a channel still open.
// Setting fd to -1 defers erasure because closeLink runs while links is iterated.
void SshTunnel::Impl::closeLink(ssh_event event, Link &link)
{
    ssh_event_remove_fd(event, link.fd);
    ::close(link.fd);
    if (ssh_channel_is_open(link.channel)) {
        ssh_channel_send_eof(link.channel);
        ssh_channel_close(link.channel);
    }
    ssh_channel_free(link.channel);
    link.fd = -1;
}

void SshTunnel::Impl::run()
{
    std::vector<char> buffer(kBufferSize);
    ssh_event event = ssh_event_new();
    ssh_event_add_session(event, session);
    ssh_event_add_fd(event, listenFd, POLLIN, &Impl::onReadable, this);
    ssh_event_add_fd(event, wake[0], POLLIN, &Impl::onReadable, this);
    while (!stopping.load()) {
        // Channels are drained at the top of each turn because the callback only records sockets;
        // data the session took in during the last poll waits in the channel buffers until read
        // here.
        for (Link &link : links) {
            if (!pumpChannel(link, buffer.data()))
                closeLink(event, link);
        }
        std::erase_if(links, [](const Link &l) { return l.fd < 0; });
        if (!ssh_is_connected(session))
            break;
        ready.clear();
        // The poll waits without limit; on stop, the byte written to the wake pipe is what returns
        // it. An SSH_ERROR with the session still connected is carried on.
        if (ssh_event_dopoll(event, -1) == SSH_ERROR && !ssh_is_connected(session))
            break;
        // Handled after the poll: libssh is not to be re-entered from its own callbacks.
        const std::vector<int> readable = ready;
        for (int fd : readable) {
            if (fd == listenFd) {
                accept(event);
            } else if (fd != wake[0]) {
                for (Link &link : links) {
                    if (link.fd == fd && !pumpSocket(link, buffer.data()))
                        closeLink(event, link);
                }
            }
        }
        std::erase_if(links, [](const Link &l) { return l.fd < 0; });
    }
    // Stopped, or the SSH session dropped: every client through the tunnel sees its end.
    alive = false;
    for (Link &link : links)
        closeLink(event, link);
    links.clear();
    ssh_event_remove_session(event, session);
    ssh_event_free(event);
}

SshTunnel::SshTunnel(const SshTunnelOptions &options, const QString &targetHost, unsigned targetPort)
    : d(std::make_unique<Impl>())
{
    d->options = options;
    d->targetHost = targetHost;
    d->targetPort = targetPort;
    // Listening comes before the session, so a local failure costs no SSH login; on a session
    // failure the descriptors listen made are closed before rethrowing.
    d->listen();
    try {
        d->session = openSshSession(options);
    } catch (...) {
        ::close(d->listenFd);
        ::close(d->wake[0]);
        ::close(d->wake[1]);
        throw;
    }
    // The thread holds the raw Impl pointer; it stays valid because the destructor joins before d
    // is destroyed.
    d->thread = std::thread([impl = d.get()] { impl->run(); });
}

SshTunnel::~SshTunnel()
{
    d->stopping = true;
    const char byte = 0;
    (void)!::write(d->wake[1], &byte, 1);
    d->thread.join();
    // The session is freed only after the join, since the thread uses it until run returns.
    ssh_disconnect(d->session);
    ssh_free(d->session);
    ::close(d->listenFd);
    ::close(d->wake[0]);
    ::close(d->wake[1]);
}

unsigned SshTunnel::localPort() const
{
    return d->localPort;
}

bool SshTunnel::isAlive() const
{
    return d->alive.load();
}

bool SshTunnel::serves(const SshTunnelOptions &options, const QString &targetHost, unsigned targetPort) const
{
    // Compares every option, credentials and acceptedFingerprint included, through the defaulted
    // operator==.
    return d->options == options && d->targetHost == targetHost && d->targetPort == targetPort;
}

QString SshTunnel::lastForwardError() const
{
    std::lock_guard<std::mutex> lock(d->errorMutex);
    return d->forwardError;
}

} // namespace db
