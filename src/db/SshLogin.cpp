/*
 * Builds a blocking libssh session for the tunnel. openSshSession sets the host, port, user,
 * known_hosts path, a timeout and no-delay, then connects. It has checkHostKey vouch for the
 * server's key before logIn sends any credential. The session sits in a SessionPtr until every
 * step has passed, so a throw at any point disconnects and frees it; only success hands ownership
 * to the caller. Failures raise DbError with libssh's last error text through fail, while a key
 * neither in known_hosts nor accepted raises SshHostKeyError with the fingerprint and the
 * known_hosts path.
 */
#include "SshLogin.h"

#include "SshHostKeyError.h"

#include <QDir>

#include <libssh/libssh.h>

#include <memory>

namespace db {

namespace {

// Lets unique_ptr end a half-built session the same way the caller must end a finished one:
// disconnect first, then free.
struct SessionDeleter {
    void operator()(ssh_session s) const
    {
        ssh_disconnect(s);
        ssh_free(s);
    }
};
using SessionPtr = std::unique_ptr<ssh_session_struct, SessionDeleter>;

// The same path goes to libssh and into SshHostKeyError, so the message names the file that was
// actually consulted.
QString knownHostsPath(const SshTunnelOptions &options)
{
    return options.knownHostsFile.isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh/known_hosts")
                                             : options.knownHostsFile;
}

// The message reads "<what> <host>: <libssh error>", so it must be called while the session still
// holds the error of the step that failed.
[[noreturn]] void fail(ssh_session session, const QString &what, const SshTunnelOptions &options)
{
    throw DbError(QStringLiteral("%1 %2: %3")
                      .arg(what, sshHostName(options), QString::fromUtf8(ssh_get_error(session))));
}

// Yields "<key type> <SHA-256 fingerprint>" as libssh formats them, the exact text compared with
// acceptedFingerprint; empty when the server key or its hash cannot be had. The key is freed
// either way, the hash and printable text only when they were made.
QString fingerprintOf(ssh_session session)
{
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(session, &key) != SSH_OK)
        return QString();
    unsigned char *hash = nullptr;
    size_t length = 0;
    QString text;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == 0) {
        char *printable = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
        text = QStringLiteral("%1 %2").arg(QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key))),
                                           QString::fromLatin1(printable));
        ssh_string_free_char(printable);
        ssh_clean_pubkey_hash(&hash);
    }
    ssh_key_free(key);
    return text;
}

void checkHostKey(ssh_session session, const SshTunnelOptions &options)
{
    const QString fingerprint = fingerprintOf(session);
    if (fingerprint.isEmpty())
        fail(session, QStringLiteral("No se pudo leer la clave del servidor SSH"), options);
    // An empty acceptedFingerprint accepts nothing; only an exact match of key type and
    // fingerprint overrides known_hosts.
    const bool accepted = !options.acceptedFingerprint.isEmpty() && options.acceptedFingerprint == fingerprint;
    // A key that known_hosts vouches for returns at once whatever acceptedFingerprint holds; a
    // lookup error leaves the switch and ends in fail.
    switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK:
        return;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
        // A changed key is trusted for this program's session only: known_hosts keeps the
        // old entry until the user deals with it there.
        if (accepted)
            return;
        throw SshHostKeyError(SshHostKeyError::Kind::Changed, sshHostName(options), fingerprint,
                              knownHostsPath(options));
    case SSH_KNOWN_HOSTS_NOT_FOUND:
    case SSH_KNOWN_HOSTS_UNKNOWN:
        if (accepted) {
            // Remembered, as ssh does, so that the next login does not ask again; a
            // known_hosts that cannot be written only means asking again.
            ssh_session_update_known_hosts(session);
            return;
        }
        throw SshHostKeyError(SshHostKeyError::Kind::Unknown, sshHostName(options), fingerprint,
                              knownHostsPath(options));
    case SSH_KNOWN_HOSTS_ERROR:
        break;
    }
    fail(session, QStringLiteral("No se pudo comprobar la clave del servidor SSH"), options);
}

// Only a leading "~/" is expanded: "~/.ssh/id" becomes the home directory plus "/.ssh/id", since
// mid(1) keeps the slash; other paths pass unchanged.
QString expandHome(const QString &path)
{
    return path.startsWith(QLatin1String("~/")) ? QDir::homePath() + path.mid(1) : path;
}

// Tries exactly one method: with neither key file nor password, the automatic public-key login;
// otherwise the key file wins over a password when both are set. An empty user passes nullptr,
// leaving the choice to libssh.
void logIn(ssh_session session, const SshTunnelOptions &options)
{
    const QByteArray user = options.user.toUtf8();
    const QByteArray phrase = options.passPhrase.toUtf8();
    int rc;
    if (options.keyFile.isEmpty() && options.password.isEmpty()) {
        // Neither given: the SSH agent, then the user's default keys, as ssh would.
        rc = ssh_userauth_publickey_auto(session, user.isEmpty() ? nullptr : user.constData(),
                                         phrase.isEmpty() ? nullptr : phrase.constData());
    } else if (!options.keyFile.isEmpty()) {
        ssh_key key = nullptr;
        // The pass phrase goes in only when non-empty; a key that cannot be loaded fails here,
        // before the server is asked, with a message naming the file.
        if (ssh_pki_import_privkey_file(QFile::encodeName(expandHome(options.keyFile)).constData(),
                                        phrase.isEmpty() ? nullptr : phrase.constData(), nullptr,
                                        nullptr, &key)
            != SSH_OK)
            throw DbError(QStringLiteral("No se pudo leer la clave privada %1 (¿falta la frase de "
                                         "paso o no es la correcta?)")
                              .arg(options.keyFile));
        rc = ssh_userauth_publickey(session, user.isEmpty() ? nullptr : user.constData(), key);
        ssh_key_free(key);
    } else {
        const QByteArray password = options.password.toUtf8();
        rc = ssh_userauth_password(session, user.isEmpty() ? nullptr : user.constData(),
                                   password.constData());
    }
    // SSH_AUTH_ERROR carries libssh's own error text; any other result is reported as a refusal
    // naming the method tried.
    if (rc == SSH_AUTH_SUCCESS)
        return;
    if (rc == SSH_AUTH_ERROR)
        fail(session, QStringLiteral("Falló el ingreso en el servidor SSH"), options);
    // Chosen with the same precedence as the method above, so the message names what was actually
    // offered.
    const QString con = !options.keyFile.isEmpty() ? QStringLiteral("esa clave")
                        : !options.password.isEmpty() ? QStringLiteral("esa contraseña")
                                                      : QStringLiteral("sus claves ni las del agente SSH");
    throw DbError(QStringLiteral("El servidor SSH %1 no aceptó al usuario %2 con %3")
                      .arg(sshHostName(options), options.user, con));
}

} // namespace

// Port 22 is left out: host "h" gives "h" on port 22 and "h:2222" on port 2222.
QString sshHostName(const SshTunnelOptions &options)
{
    return options.port == 22 ? options.host : QStringLiteral("%1:%2").arg(options.host).arg(options.port);
}

ssh_session openSshSession(const SshTunnelOptions &options)
{
    SessionPtr session(ssh_new());
    if (!session)
        throw DbError(QStringLiteral("No hay memoria para abrir la sesión SSH"));
    ssh_session s = session.get();
    const QByteArray host = options.host.toUtf8();
    const unsigned port = options.port;
    const QByteArray user = options.user.toUtf8();
    const QByteArray knownHosts = QFile::encodeName(knownHostsPath(options));
    // In seconds, as SSH_OPTIONS_TIMEOUT takes it.
    const long timeout = 15;
    const int noDelay = 1;
    const bool processConfig = false;
    ssh_options_set(s, SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(s, SSH_OPTIONS_PORT, &port);
    // Left unset when empty, so libssh keeps its own default user.
    if (!user.isEmpty())
        ssh_options_set(s, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT, &timeout);
    // The database protocol is many small packets answered one by one.
    ssh_options_set(s, SSH_OPTIONS_NODELAY, &noDelay);
    // What the dialog says is what is used, not whatever ~/.ssh/config adds to it.
    ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    // Connect, then the host key, then the login: no password or key is offered to a server whose
    // key was not vouched for.
    if (ssh_connect(s) != SSH_OK)
        fail(s, QStringLiteral("No se pudo conectar con el servidor SSH"), options);
    checkHostKey(s, options);
    logIn(s, options);
    // Ownership passes to the caller only here, after every check succeeded.
    return session.release();
}

} // namespace db
