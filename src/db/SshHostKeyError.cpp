/*
 * Builds the error for a rejected SSH host key: the constructor turns the kind, host and
 * fingerprint into a Spanish message for DbError and keeps each value for the caller.
 */
#include "SshHostKeyError.h"

namespace db {

namespace {

QString describe(SshHostKeyError::Kind kind, const QString &host, const QString &fingerprint)
{
    // Only Changed gets its own text; any other kind reads as an unknown key.
    if (kind == SshHostKeyError::Kind::Changed)
        return QStringLiteral("La clave del servidor SSH %1 cambió y no coincide con la registrada "
                              "(huella nueva %2): se rechazó la conexión.")
            .arg(host, fingerprint);
    return QStringLiteral("La clave del servidor SSH %1 no es conocida (huella %2): se rechazó "
                          "la conexión.")
        .arg(host, fingerprint);
}

} // namespace

// describe() takes the arguments, not the members, because the base class is built before any
// member is set.
SshHostKeyError::SshHostKeyError(Kind kind, const QString &host, const QString &fingerprint,
                                 const QString &knownHostsFile)
    : DbError(describe(kind, host, fingerprint)),
      m_kind(kind),
      m_host(host),
      m_fingerprint(fingerprint),
      m_knownHostsFile(knownHostsFile)
{
}

} // namespace db
