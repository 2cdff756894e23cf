#pragma once

#include <QString>

namespace db {

// Where a connection's SSH tunnel goes and how it logs in. With a host, the connection
// reaches its server through a local forward: the server's name and port are then those the
// SSH server sees.
struct SshTunnelOptions {
    QString host;                 // empty: no tunnel
    unsigned port = 22;
    QString user;
    QString password;             // when there is no key file
    QString keyFile;
    QString passPhrase;           // of the key file
    QString knownHostsFile;       // empty: ~/.ssh/known_hosts
    // A host key the user accepted after seeing its fingerprint (a key that was unknown or
    // that changed); any other key that does not match known_hosts is refused.
    QString acceptedFingerprint;

    bool isEnabled() const { return !host.isEmpty(); }
    bool operator==(const SshTunnelOptions &) const = default;
};

} // namespace db
