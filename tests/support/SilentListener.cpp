/*
 * Opens a loopback TCP socket, binds it to a port the kernel picks and listens without ever
 * accepting. Any failure leaves port() at 0.
 */
#include "SilentListener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

SilentListener::SilentListener()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port, which getsockname then reads back.
    a.sin_port = 0;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_fd, 8) != 0)
        return;
    socklen_t n = sizeof a;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n);
    m_port = ntohs(a.sin_port);
}

SilentListener::~SilentListener()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace testsupport
