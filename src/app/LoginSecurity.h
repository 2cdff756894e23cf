#pragma once

#include "db/SshTunnelOptions.h"
#include "db/TlsOptions.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The TLS and SSH tunnel settings of one login, as the login dialog shows them, the saved
// logins keep them and the main window applies them to the connection. The SSH password and
// pass phrase are kept as the session's password is (enciphered), or not at all when the
// user does not want them saved.
struct LoginSecurity {
    db::TlsMode tlsMode = db::TlsMode::Preferred;
    // A saved mode word this program does not know. It is kept as it was, and the login is
    // refused (fail closed) until the user picks a mode: it might have asked for TLS.
    QString unknownTlsMode;
    QString tlsCaFile;
    QString tlsCertFile;
    QString tlsKeyFile;
    QString sshHost;                 // empty: no tunnel
    QString sshPort = QStringLiteral("22");
    QString sshUser;
    QString sshPassword;
    QString sshKeyFile;
    QString sshPassPhrase;
    bool saveSshSecrets = true;

    bool operator==(const LoginSecurity &) const = default;

    // A saved login; one saved before these settings existed connects as it did then: no
    // TLS, no tunnel.
    static LoginSecurity fromJson(const QJsonObject &entry);
    // The keys saved after the login's own, in this order, the secrets enciphered.
    QList<std::pair<QString, QString>> savedPairs() const;

    // As "NAME=value" lines after the login dialog's own (see tMsgPassword::fResultado).
    QStringList resultLines() const;
    static LoginSecurity fromResult(const QStringList &lines);

    // Raises db::DbError when the mode is unknown.
    db::TlsOptions tlsOptions() const;
    // Raises db::DbError when the SSH port is not a number.
    db::SshTunnelOptions sshOptions() const;
};

// The modes as the dialog names them, in db::TlsMode order.
QStringList tlsModeLabels();
// The word a saved login keeps for a mode, and back: no word (a login saved before there
// were modes) is no TLS, and a word that is none of the five gives nothing.
QString tlsModeCode(db::TlsMode mode);
std::optional<db::TlsMode> tlsModeFromCode(const QString &code);
