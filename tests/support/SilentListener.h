#pragma once

namespace testsupport {

// A TCP listener on the loopback that lets clients in (the kernel completes the handshake)
// and never says a word: a server that hangs before its greeting.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    // 0 when no port could be had.
    unsigned port() const { return m_port; }

private:
    int m_fd = -1;
    unsigned m_port = 0;
};

} // namespace testsupport
