#pragma once

#include "SshTunnelOptions.h"

struct ssh_session_struct;

namespace db {

// Opens an SSH session: connects, checks the server's host key against known_hosts (or the
// key the user accepted) before anything is sent, and logs in with the key file or the
// password. Raises SshHostKeyError for a key not vouched for, DbError for anything else,
// with the host and the reason in the message. The session is blocking; free it with
// ssh_disconnect and ssh_free.
ssh_session_struct *openSshSession(const SshTunnelOptions &options);

// "host" or "host:port" when the port is not 22, as the messages name the SSH server.
QString sshHostName(const SshTunnelOptions &options);

} // namespace db
