#pragma once

#include "DbError.h"

namespace db {

// The SSH server showed a host key that known_hosts does not vouch for: one it has no entry
// for, or one unlike the entry it has (which may be someone in between). Nothing was sent to
// the server. The caller may show the fingerprint and, if the user accepts it, connect again
// with it as SshTunnelOptions::acceptedFingerprint.
class SshHostKeyError : public DbError {
public:
    enum class Kind { Unknown, Changed };

    SshHostKeyError(Kind kind, const QString &host, const QString &fingerprint,
                    const QString &knownHostsFile);

    Kind kind() const { return m_kind; }
    const QString &host() const { return m_host; }
    const QString &fingerprint() const { return m_fingerprint; }
    const QString &knownHostsFile() const { return m_knownHostsFile; }

private:
    Kind m_kind;
    QString m_host;
    QString m_fingerprint;
    QString m_knownHostsFile;
};

} // namespace db
