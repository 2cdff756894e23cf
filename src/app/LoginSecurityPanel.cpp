/*
 * Edits one LoginSecurity in two group boxes side by side, TLS and SSH tunnel: setValue fills the
 * fields and value() reads them back. The combo's index is the db::TlsMode value. Index -1 stands
 * for a saved mode word the program does not know, kept in m_unknownTlsMode so value() can return
 * it unchanged. The SSH group's check box decides whether a host is returned at all, and
 * updateTlsFiles enables only the file rows the chosen mode reads.
 */
#include "LoginSecurityPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

LoginSecurityPanel::LoginSecurityPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginSecurityPanel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildTls(), 1);
    layout->addWidget(buildSsh(), 1);
    // addItems selected the combo's first item before the signal was connected, so the rows are
    // set for that mode here.
    updateTlsFiles();
}

QWidget *LoginSecurityPanel::fileRow(QLineEdit *&edit, const char *name, const QString &caption)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    edit = new QLineEdit(row);
    edit->setObjectName(QString::fromLatin1(name));
    auto *picker = new QToolButton(row);
    picker->setText(QStringLiteral("..."));
    picker->setToolTip(caption);
    picker->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(edit, 1);
    layout->addWidget(picker);
    // edit is a reference to the caller's member; the lambda keeps a copy of the pointer that
    // member now holds.
    QLineEdit *target = edit;
    connect(picker, &QToolButton::clicked, this, [this, target, caption] {
        // The dialog opens at the file already typed, or at the home folder when the field is
        // empty.
        const QString start = target->text().isEmpty() ? QDir::homePath() : target->text();
        const QString file = QFileDialog::getOpenFileName(this, caption, start);
        // A cancelled dialog returns an empty name and leaves the field as it was.
        if (!file.isEmpty())
            target->setText(QDir::toNativeSeparators(file));
    });
    return row;
}

QWidget *LoginSecurityPanel::buildTls()
{
    auto *group = new QGroupBox(QStringLiteral("Conexión cifrada (TLS)"), this);
    group->setObjectName(QStringLiteral("grpTls"));
    auto *form = new QFormLayout(group);
    tlsMode = new QComboBox(group);
    tlsMode->setObjectName(QStringLiteral("cmbTlsModo"));
    tlsMode->addItems(tlsModeLabels());
    tlsMode->setToolTip(QStringLiteral(
        "Preferido: cifra cuando el servidor lo admite.\nRequerido: no se conecta sin cifrar.\n"
        "Verificar CA: además, el certificado del servidor debe estar firmado por la CA.\n"
        "Verificar CA e identidad: además, debe corresponder al nombre del servidor."));
    form->addRow(QStringLiteral("Modo"), tlsMode);
    form->addRow(QStringLiteral("Archivo CA"),
                 fileRow(tlsCaFile, "txtTlsCa", QStringLiteral("Certificado de la CA")));
    form->addRow(QStringLiteral("Certificado"),
                 fileRow(tlsCertFile, "txtTlsCertificado", QStringLiteral("Certificado del cliente")));
    form->addRow(QStringLiteral("Clave"),
                 fileRow(tlsKeyFile, "txtTlsClave", QStringLiteral("Clave del certificado del cliente")));
    tlsCaFile->setPlaceholderText(QStringLiteral("las CA del sistema"));
    tlsCertFile->setPlaceholderText(QStringLiteral("REQUIRE X509"));
    // Each mode change re-enables the file rows; setValue and the constructor also call
    // updateTlsFiles directly.
    connect(tlsMode, &QComboBox::currentIndexChanged, this, &LoginSecurityPanel::updateTlsFiles);
    return group;
}

QWidget *LoginSecurityPanel::buildSsh()
{
    sshGroup = new QGroupBox(QStringLiteral("Túnel SSH"), this);
    sshGroup->setObjectName(QStringLiteral("grpSsh"));
    sshGroup->setCheckable(true);
    // A new login starts without a tunnel; setValue checks the box when the saved host is not
    // empty.
    sshGroup->setChecked(false);
    auto *form = new QFormLayout(sshGroup);
    // Creates a line edit in the SSH group, stores it in the member passed by reference and
    // returns it for addRow.
    const auto edit = [this](QLineEdit *&e, const char *name) {
        e = new QLineEdit(sshGroup);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    form->addRow(QStringLiteral("Servidor SSH"), edit(sshHost, "txtSshServidor"));
    form->addRow(QStringLiteral("Puerto"), edit(sshPort, "txtSshPuerto"));
    form->addRow(QStringLiteral("Usuario"), edit(sshUser, "txtSshUsuario"));
    form->addRow(QStringLiteral("Contraseña"), edit(sshPassword, "txtSshPassword"));
    form->addRow(QStringLiteral("Clave privada"),
                 fileRow(sshKeyFile, "txtSshClave", QStringLiteral("Clave privada SSH")));
    form->addRow(QStringLiteral("Frase de paso"), edit(sshPassPhrase, "txtSshFrase"));
    sshSave = new QCheckBox(QStringLiteral("Guardar"), sshGroup);
    sshSave->setToolTip(QStringLiteral("Guardar la contraseña y la frase de paso con la sesión, "
                                       "cifradas como el password"));
    sshSave->setObjectName(QStringLiteral("checkSshGuardar"));
    sshSave->setChecked(true);
    form->addRow(QString(), sshSave);
    // The port field starts at 22, the same default LoginSecurity uses.
    sshPort->setText(QStringLiteral("22"));
    sshPassword->setEchoMode(QLineEdit::Password);
    sshPassPhrase->setEchoMode(QLineEdit::Password);
    sshPassword->setPlaceholderText(QStringLiteral("sin clave privada"));
    sshKeyFile->setPlaceholderText(QStringLiteral("~/.ssh/id_ed25519"));
    sshHost->setToolTip(QStringLiteral("El servidor y el puerto de la sesión son los que ve el "
                                       "servidor SSH (127.0.0.1 cuando la base de datos está en él)."));
    return sshGroup;
}

void LoginSecurityPanel::updateTlsFiles()
{
    // The CA is read only by the verifying modes; a client certificate by every mode with TLS.
    // No mode chosen (a saved one it does not know): every field may matter.
    const auto mode = tlsMode->currentIndex() < 0 ? db::TlsMode::VerifyIdentity : db::TlsMode(tlsMode->currentIndex());
    // parentWidget is the row fileRow built, so the picker button is enabled and disabled together
    // with its field.
    tlsCaFile->parentWidget()->setEnabled(mode == db::TlsMode::VerifyCa || mode == db::TlsMode::VerifyIdentity);
    tlsCertFile->parentWidget()->setEnabled(mode != db::TlsMode::Disabled);
    tlsKeyFile->parentWidget()->setEnabled(mode != db::TlsMode::Disabled);
}

void LoginSecurityPanel::setValue(const LoginSecurity &v, bool withSecrets)
{
    m_unknownTlsMode = v.unknownTlsMode;
    // An unknown mode selects no item (index -1), which updateTlsFiles treats as every field
    // enabled.
    tlsMode->setCurrentIndex(v.unknownTlsMode.isEmpty() ? int(v.tlsMode) : -1);
    tlsCaFile->setText(v.tlsCaFile);
    tlsCertFile->setText(v.tlsCertFile);
    tlsKeyFile->setText(v.tlsKeyFile);
    sshGroup->setChecked(!v.sshHost.isEmpty());
    sshHost->setText(v.sshHost);
    sshPort->setText(v.sshPort);
    sshUser->setText(v.sshUser);
    sshKeyFile->setText(v.sshKeyFile);
    // Without withSecrets, both secret fields are emptied rather than left with what an earlier
    // login put there.
    sshPassword->setText(withSecrets ? v.sshPassword : QString());
    sshPassPhrase->setText(withSecrets ? v.sshPassPhrase : QString());
    sshSave->setChecked(v.saveSshSecrets);
    updateTlsFiles();
}

LoginSecurity LoginSecurityPanel::value() const
{
    LoginSecurity v;
    // With no item chosen, the unknown word is kept, so the login is saved back unchanged and
    // still refused until the user picks a mode.
    if (tlsMode->currentIndex() < 0) {
        v.tlsMode = db::TlsMode::Disabled;
        v.unknownTlsMode = m_unknownTlsMode;
    } else {
        v.tlsMode = db::TlsMode(tlsMode->currentIndex());
    }
    v.tlsCaFile = tlsCaFile->text();
    v.tlsCertFile = tlsCertFile->text();
    v.tlsKeyFile = tlsKeyFile->text();
    // An unchecked group returns an empty host, which sshOptions treats as no tunnel, though the
    // port, user and secrets are still returned.
    if (sshGroup->isChecked())
        v.sshHost = sshHost->text().trimmed();
    v.sshPort = sshPort->text();
    v.sshUser = sshUser->text();
    v.sshPassword = sshPassword->text();
    v.sshKeyFile = sshKeyFile->text();
    v.sshPassPhrase = sshPassPhrase->text();
    v.saveSshSecrets = sshSave->isChecked();
    return v;
}
