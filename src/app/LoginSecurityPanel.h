#pragma once

#include "LoginSecurity.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The login dialog's "Seguridad" sections: TLS (mode, CA, client certificate and key) and
// the SSH tunnel (a group that is ticked to use it: host, port, user, password or private
// key with its pass phrase, and whether those two are saved). File fields have a picker.
class LoginSecurityPanel : public QWidget {
    Q_OBJECT
public:
    explicit LoginSecurityPanel(QWidget *parent = nullptr);

    // Secrets are filled in only with `withSecrets` (as the session's own password is).
    void setValue(const LoginSecurity &value, bool withSecrets);
    LoginSecurity value() const;

    QComboBox *tlsMode = nullptr;
    QLineEdit *tlsCaFile = nullptr;
    QLineEdit *tlsCertFile = nullptr;
    QLineEdit *tlsKeyFile = nullptr;
    QGroupBox *sshGroup = nullptr;
    QLineEdit *sshHost = nullptr;
    QLineEdit *sshPort = nullptr;
    QLineEdit *sshUser = nullptr;
    QLineEdit *sshPassword = nullptr;
    QLineEdit *sshKeyFile = nullptr;
    QLineEdit *sshPassPhrase = nullptr;
    QCheckBox *sshSave = nullptr;

private:
    QWidget *buildTls();
    QWidget *buildSsh();
    // A file field with its "..." picker, in a row of its own.
    QWidget *fileRow(QLineEdit *&edit, const char *name, const QString &caption);
    void updateTlsFiles();

    // A saved mode the program does not know, shown as no choice until the user picks one.
    QString m_unknownTlsMode;
};
