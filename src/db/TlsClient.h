#pragma once

#include "DbError.h"
#include "TlsOptions.h"

struct st_mysql;

namespace db {

// How the client library is told to use TLS, and what is checked around its connect.
namespace tls {

// Whether the mode refuses a session in the clear.
bool requiresTls(TlsMode mode);

// Sets the client library's TLS options for the mode, before it connects.
void applyOptions(st_mysql *mysql, const TlsOptions &options);

// Modes that must not go on in the clear but whose enforcement the client library leaves
// to certificate checks of its own (it falls back to a plain session otherwise): before the
// real connect, the server's greeting is read on a connection of its own and a server that
// does not offer TLS is refused, so that no login is attempted. A greeting that cannot be
// read is left for the real connect to report. `host` and `port` are where to connect
// (a tunnel's local end), the messages name `server` and `serverPort`.
void refuseServerWithoutTls(const TlsOptions &options, const QString &host, unsigned port,
                            const QString &server, unsigned serverPort);

// Raised when a session in a mode that requires TLS turned out not to be encrypted.
[[noreturn]] void raiseNotEncrypted(const QString &host, unsigned port);

// The error of a failed connect: a TLS failure is told in Spanish with the server and the
// reason (the library's own text follows); any other error as the library gave it.
// `checkedName` is the name the certificate was checked against: the address connected to,
// which through a tunnel is the tunnel's end.
DbError connectError(st_mysql *mysql, const TlsOptions &options, const QString &server, unsigned port,
                     const QString &checkedName);

} // namespace tls

} // namespace db
