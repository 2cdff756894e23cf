#pragma once

#include "TestServer.h"

#include "db/SshTunnelOptions.h"

#include <QString>

// What ./test.sh sets up beside the test server for the TLS and tunnel tests (see
// scripts/server.sh and scripts/sshd.sh): the test server's CA and certificates, a second
// server without TLS, and a private sshd on a loopback port.
namespace testsupport {

// A file of the test server's TLS folder: ca.pem, client.pem, client-key.pem, other-ca.pem.
QString tlsFile(const QString &name);

// The server without TLS (root and its password).
ServerParams plainServerParams();

struct SshServer {
    QString dir;
    unsigned port = 0;
    QString keyUser;        // logs in with id_ed25519 only
    QString keyFile;
    QString passPhrase;
    QString passwordUser;   // logs in with a password only
    QString password;
    QString hostKey;        // "ssh-ed25519 AAAA..." of host_ed25519.pub
    QString otherKey;       // another ed25519 key, to stand for a changed host key
};
SshServer sshServer();

// Tunnel options for the key user, checking the host key against `knownHosts`.
db::SshTunnelOptions sshByKey(const QString &knownHosts);

// Writes a known_hosts file naming `key` for the test sshd.
void writeKnownHosts(const QString &path, const QString &key);

// Restarts the test sshd (its sessions, and every tunnel through them, end).
void restartSshServer();

// The text of a small file, trimmed; empty when it cannot be read.
QString readText(const QString &path);

} // namespace testsupport
