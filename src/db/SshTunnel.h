#pragma once

#include "SshTunnelOptions.h"

#include <QString>

#include <memory>

namespace db {

// A local forward through SSH, as "ssh -L": a listening socket on 127.0.0.1 (a port the
// system picks) whose every connection is carried through the SSH session to the target host
// and port, as the SSH server sees them. One thread of its own moves the bytes; the tunnel
// closes with the object. When the SSH session drops, the tunnel stops (isAlive turns false)
// and the connections through it see their server gone.
class SshTunnel {
public:
    // Opens the SSH session (see openSshSession, which raises its errors) and starts listening.
    SshTunnel(const SshTunnelOptions &options, const QString &targetHost, unsigned targetPort);
    ~SshTunnel();
    SshTunnel(const SshTunnel &) = delete;
    SshTunnel &operator=(const SshTunnel &) = delete;

    unsigned localPort() const;
    bool isAlive() const;
    // Whether it was opened with these settings towards this target.
    bool serves(const SshTunnelOptions &options, const QString &targetHost, unsigned targetPort) const;
    // Why the last forward failed (the SSH server refused it); empty when none did.
    QString lastForwardError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
