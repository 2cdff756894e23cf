/*
 * Converts one login's TLS and SSH settings between three forms: the JSON entry of a saved login,
 * the NAME=value lines the login dialog returns, and the option structs the database connection
 * takes. TLS modes travel as the words in kModeCodes, whose index is the db::TlsMode value. An
 * unknown word is carried in unknownTlsMode, so it is written back unchanged and blocks the
 * connection. SSH secrets go through PasswordCipher only on the JSON path; the dialog lines carry
 * them in clear.
 */
#include "LoginSecurity.h"

#include "PasswordCipher.h"
#include "tMsgPassword.h"

#include "db/DbError.h"

#include <array>

namespace {

// The order must match db::TlsMode and tlsModeLabels, since a mode's index into this array is its
// value.
constexpr std::array<const char *, 5> kModeCodes = {"desactivado", "preferido", "requerido",
                                                     "verificar_ca", "verificar_identidad"};

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

void setTlsMode(LoginSecurity &s, const QString &code)
{
    const std::optional<db::TlsMode> mode = tlsModeFromCode(code);
    // An unknown word still sets Disabled, but tlsOptions refuses to connect while unknownTlsMode
    // is set.
    s.tlsMode = mode.value_or(db::TlsMode::Disabled);
    s.unknownTlsMode = mode ? QString() : code;
}

QString deciphered(const QJsonObject &o, const char *key)
{
    QString clear;
    PasswordCipher::fDescifrar(text(o, key), clear);
    return clear;
}

} // namespace

QStringList tlsModeLabels()
{
    return {QStringLiteral("Desactivado"), QStringLiteral("Preferido"), QStringLiteral("Requerido"),
            QStringLiteral("Verificar CA"), QStringLiteral("Verificar CA e identidad")};
}

QString tlsModeCode(db::TlsMode mode)
{
    // at() throws std::out_of_range for a value outside the five words.
    return QString::fromLatin1(kModeCodes.at(size_t(mode)));
}

std::optional<db::TlsMode> tlsModeFromCode(const QString &code)
{
    if (code.isEmpty())
        return db::TlsMode::Disabled;
    for (size_t i = 0; i < kModeCodes.size(); ++i) {
        if (code == QLatin1String(kModeCodes[i]))
            return db::TlsMode(i);
    }
    return std::nullopt;
}

LoginSecurity LoginSecurity::fromJson(const QJsonObject &o)
{
    LoginSecurity s;
    setTlsMode(s, text(o, "tls_mode"));
    s.tlsCaFile = text(o, "tls_ca");
    s.tlsCertFile = text(o, "tls_cert");
    s.tlsKeyFile = text(o, "tls_key");
    s.sshHost = text(o, "ssh_host");
    // Only a present key replaces the default "22", so an entry without it keeps port 22.
    if (o.contains(QLatin1String("ssh_port")))
        s.sshPort = text(o, "ssh_port");
    s.sshUser = text(o, "ssh_user");
    s.sshKeyFile = text(o, "ssh_key");
    // Any value but "NO", an absent key included, means the secrets are saved.
    s.saveSshSecrets = text(o, "ssh_save") != QLatin1String("NO");
    s.sshPassword = deciphered(o, "ssh_password");
    s.sshPassPhrase = deciphered(o, "ssh_passphrase");
    return s;
}

QList<std::pair<QString, QString>> LoginSecurity::savedPairs() const
{
    const auto secret = [this](const QString &clear) {
        // When saving is off, the secret keys are still written, with empty values.
        return saveSshSecrets ? PasswordCipher::fCifrar(clear) : QString();
    };
    return {
        {QStringLiteral("tls_mode"), unknownTlsMode.isEmpty() ? tlsModeCode(tlsMode) : unknownTlsMode},
        {QStringLiteral("tls_ca"), tlsCaFile},
        {QStringLiteral("tls_cert"), tlsCertFile},
        {QStringLiteral("tls_key"), tlsKeyFile},
        {QStringLiteral("ssh_host"), sshHost},
        {QStringLiteral("ssh_port"), sshPort},
        {QStringLiteral("ssh_user"), sshUser},
        {QStringLiteral("ssh_key"), sshKeyFile},
        {QStringLiteral("ssh_save"), saveSshSecrets ? QStringLiteral("SI") : QStringLiteral("NO")},
        {QStringLiteral("ssh_password"), secret(sshPassword)},
        {QStringLiteral("ssh_passphrase"), secret(sshPassPhrase)},
    };
}

QStringList LoginSecurity::resultLines() const
{
    return {
        QStringLiteral("TLS_MODO=") + (unknownTlsMode.isEmpty() ? tlsModeCode(tlsMode) : unknownTlsMode),
        QStringLiteral("TLS_CA=") + tlsCaFile,
        QStringLiteral("TLS_CERTIFICADO=") + tlsCertFile,
        QStringLiteral("TLS_CLAVE=") + tlsKeyFile,
        QStringLiteral("SSH_SERVIDOR=") + sshHost,
        QStringLiteral("SSH_PUERTO=") + sshPort,
        QStringLiteral("SSH_USUARIO=") + sshUser,
        QStringLiteral("SSH_PASSWORD=") + sshPassword,
        QStringLiteral("SSH_ARCHIVO_CLAVE=") + sshKeyFile,
        QStringLiteral("SSH_FRASE=") + sshPassPhrase,
        QStringLiteral("SSH_GUARDAR=") + (saveSshSecrets ? QStringLiteral("SI") : QStringLiteral("NO")),
    };
}

LoginSecurity LoginSecurity::fromResult(const QStringList &lines)
{
    const auto value = [&lines](const char *name) { return fValorLista(lines, QLatin1String(name)); };
    LoginSecurity s;
    // These names must match the ones resultLines writes, or a value is lost on the way back from
    // the dialog.
    setTlsMode(s, value("TLS_MODO"));
    s.tlsCaFile = value("TLS_CA");
    s.tlsCertFile = value("TLS_CERTIFICADO");
    s.tlsKeyFile = value("TLS_CLAVE");
    s.sshHost = value("SSH_SERVIDOR");
    s.sshPort = value("SSH_PUERTO");
    s.sshUser = value("SSH_USUARIO");
    s.sshPassword = value("SSH_PASSWORD");
    s.sshKeyFile = value("SSH_ARCHIVO_CLAVE");
    s.sshPassPhrase = value("SSH_FRASE");
    s.saveSshSecrets = value("SSH_GUARDAR") != QLatin1String("NO");
    return s;
}

db::TlsOptions LoginSecurity::tlsOptions() const
{
    if (!unknownTlsMode.isEmpty()) {
        throw db::DbError(QStringLiteral("El modo TLS \"%1\" de la sesión guardada no es uno de los que "
                                         "conoce el programa; elija el modo en la sección de seguridad")
                              .arg(unknownTlsMode));
    }
    db::TlsOptions o;
    o.mode = tlsMode;
    o.caFile = tlsCaFile;
    o.certFile = tlsCertFile;
    o.keyFile = tlsKeyFile;
    return o;
}

db::SshTunnelOptions LoginSecurity::sshOptions() const
{
    db::SshTunnelOptions o;
    // A blank or whitespace-only host means no tunnel, and the struct is returned without reading
    // the other fields.
    o.host = sshHost.trimmed();
    if (o.host.isEmpty())
        return o;
    bool isNumber = false;
    // For example: "" gives 22, " 2222 " gives 2222, and "abc" leaves isNumber false and throws
    // below.
    o.port = sshPort.trimmed().isEmpty() ? 22 : sshPort.trimmed().toUInt(&isNumber, 10);
    // toUInt accepts values up to the unsigned range, so values such as 0 or 70000 are rejected
    // here.
    if (!sshPort.trimmed().isEmpty() && (!isNumber || o.port == 0 || o.port > 65535))
        throw db::DbError(QStringLiteral("\"%1\" no es un número de puerto SSH").arg(sshPort));
    o.user = sshUser;
    o.keyFile = sshKeyFile;
    o.passPhrase = sshPassPhrase;
    o.password = sshPassword;
    return o;
}
