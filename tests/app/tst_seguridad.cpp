// The login's TLS and SSH tunnel sections: saved with each login, and used by a login from
// the main window against the test server and the test sshd.
#include "app/ConnectionStatusLabel.h"
#include "app/LoginSecurityPanel.h"
#include "app/PasswordCipher.h"
#include "app/SessionStore.h"
#include "app/Tfmain.h"
#include "app/tMsgPassword.h"
#include "forms/Td.h"

#include "../dialogs/ModalDriver.h"
#include "SecureSetup.h"
#include "TestServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QJsonArray sesiones()
{
    return QJsonDocument::fromJson(SessionStore::savedSessions().toUtf8()).array();
}

void guardar(const QString &texto)
{
    RegistroGuardarClave(SessionStore::sessionsKey(), SessionStore::sessionsValueName(), texto);
}

LoginSecurity completa(bool guardarSecretos)
{
    LoginSecurity s;
    s.tlsMode = db::TlsMode::VerifyCa;
    s.tlsCaFile = QStringLiteral("/etc/ca ñ.pem");
    s.tlsCertFile = QStringLiteral("/home/u/cliente.pem");
    s.tlsKeyFile = QStringLiteral("/home/u/cliente-clave.pem");
    s.sshHost = QStringLiteral("bastion.example");
    s.sshPort = QStringLiteral("2222");
    s.sshUser = QStringLiteral("dba");
    s.sshPassword = QStringLiteral("secreto-ssh");
    s.sshKeyFile = QStringLiteral("/home/u/.ssh/id_ed25519");
    s.sshPassPhrase = QStringLiteral("frase-secreta");
    s.saveSshSecrets = guardarSecretos;
    return s;
}

} // namespace

class TstSeguridad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void guardaYRecupera_data();
    void guardaYRecupera();
    void sesionAnteriorCargaComoAntes();
    void modoGuardado_data();
    void modoGuardado();
    void ingreso_data();
    void ingreso();

private:
    // Logs in from the main window with the dialog's own fields and `seguridad`, answering
    // every message box that follows with Enter; their texts are returned.
    QStringList conectar(const LoginSecurity &seguridad);

    QTemporaryDir carpeta;
    std::unique_ptr<Tfmain> principal;
    Td *datos = nullptr;   // the main window's session
};

void TstSeguridad::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(carpeta.isValid());
    QSettings::setPath(SessionStore::format(), QSettings::UserScope, carpeta.path());
    QCoreApplication::setApplicationName(QStringLiteral("Brenlo Admin"));
    // The user's known_hosts is the default one, ~/.ssh/known_hosts: here a folder of the test.
    qputenv("HOME", carpeta.path().toLocal8Bit());
    for (const char *v : {"BRENLO_DEMO_HOST", "BRENLO_DEMO_PORT", "BRENLO_DEMO_USER",
                          "BRENLO_DEMO_PASSWORD_FILE"})
        qunsetenv(v);
    principal = std::make_unique<Tfmain>();
    datos = &principal->datos();
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
}

void TstSeguridad::init()
{
    guardar(SessionStore::emptySessions());
}

void TstSeguridad::guardaYRecupera_data()
{
    QTest::addColumn<bool>("guardarSecretos");
    QTest::newRow("con contraseña y frase de paso") << true;
    QTest::newRow("sin guardarlas") << false;
}

void TstSeguridad::guardaYRecupera()
{
    QFETCH(bool, guardarSecretos);
    const LoginSecurity s = completa(guardarSecretos);
    {
        tMsgPassword d(false, true);
        d.pCargarSesiones();
        d.Ftxtserver->setText(QStringLiteral("127.0.0.1"));
        d.Ftxtpuerto->setText(QStringLiteral("3306"));
        d.Ftxtuser->setText(QStringLiteral("root"));
        d.FSeguridad->setValue(s, true);
        d.pGuardarSesiones();
    }
    // Secrets never in the clear; not at all when they are not to be saved.
    const QJsonObject guardada = sesiones().at(0).toObject();
    const QString texto = SessionStore::savedSessions();
    QVERIFY(!texto.contains(s.sshPassword) && !texto.contains(s.sshPassPhrase));
    QCOMPARE(guardada.value(QStringLiteral("ssh_password")).toString().isEmpty(), !guardarSecretos);
    QCOMPARE(guardada.value(QStringLiteral("tls_mode")).toString(), QStringLiteral("verificar_ca"));

    tMsgPassword d(false, true);
    d.pCargarSesiones();
    QVERIFY(d.FBtnSeguridad->isChecked());
    QVERIFY(d.FSeguridad->isVisibleTo(&d));
    LoginSecurity esperada = s;
    if (!guardarSecretos) {
        esperada.sshPassword.clear();
        esperada.sshPassPhrase.clear();
    }
    QVERIFY(d.FSeguridad->value() == esperada);
    QCOMPARE(d.FSeguridad->tlsMode->currentText(), QStringLiteral("Verificar CA"));
    QVERIFY(LoginSecurity::fromResult(d.fResultado()) == esperada);
}

void TstSeguridad::sesionAnteriorCargaComoAntes()
{
    // A login saved before the TLS and SSH settings existed.
    guardar(QStringLiteral("[{\"server\":\"db1\",\"port\":\"3306\",\"database\":\"\",\"user\":\"ana\","
                           "\"save_password\":\"\",\"password\":\"%1\"}]")
                .arg(PasswordCipher::fCifrar(QStringLiteral("clave"))));
    tMsgPassword d(false, true);
    d.pCargarSesiones();
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("db1"));
    QCOMPARE(d.Ftxtpassword->text(), QStringLiteral("clave"));
    QVERIFY(!d.FBtnSeguridad->isChecked());
    QCOMPARE(d.FSeguridad->tlsMode->currentText(), QStringLiteral("Desactivado"));
    QVERIFY(!d.FSeguridad->sshGroup->isChecked());
    const QStringList r = d.fResultado();
    QCOMPARE(fValorLista(r, QStringLiteral("TLS_MODO")), QStringLiteral("desactivado"));
    QVERIFY(fValorLista(r, QStringLiteral("SSH_SERVIDOR")).isEmpty());
    // Saved again, it keeps its place and gains the new keys.
    d.pGuardarSesiones();
    QCOMPARE(sesiones().size(), 1);
    QCOMPARE(sesiones().at(0).toObject().value(QStringLiteral("ssh_host")).toString(), QString());
}

void TstSeguridad::modoGuardado_data()
{
    QTest::addColumn<QString>("modo");       // the saved word; "-" for none saved
    QTest::addColumn<QString>("mostrado");   // the dialog's choice; empty: none
    QTest::addColumn<bool>("rechazado");

    QTest::newRow("sin modo") << "-" << "Desactivado" << false;
    QTest::newRow("requerido") << "requerido" << "Requerido" << false;
    QTest::newRow("desconocido") << "cifrado_total" << "" << true;
    QTest::newRow("en mayúsculas") << "REQUERIDO" << "" << true;
}

// A saved mode that is none of the five might have asked for TLS: the login never goes
// ahead without it, and says why, until the user picks a mode.
void TstSeguridad::modoGuardado()
{
    QFETCH(QString, modo);
    QFETCH(QString, mostrado);
    QFETCH(bool, rechazado);

    const QString clave = modo == QLatin1String("-") ? QString() : QStringLiteral(",\"tls_mode\":\"%1\"").arg(modo);
    guardar(QStringLiteral("[{\"server\":\"db1\",\"port\":\"3306\",\"database\":\"\",\"user\":\"ana\","
                           "\"save_password\":\"\",\"password\":\"\"%1}]")
                .arg(clave));
    tMsgPassword d(false, true);
    d.pCargarSesiones();
    QCOMPARE(d.FSeguridad->tlsMode->currentText(), mostrado);
    QCOMPARE(d.FBtnSeguridad->isChecked(), rechazado || modo == QLatin1String("requerido"));
    const LoginSecurity seguridad = LoginSecurity::fromResult(d.fResultado());
    if (!rechazado) {
        QCOMPARE(int(seguridad.tlsOptions().mode), d.FSeguridad->tlsMode->currentIndex());
        return;
    }
    try {
        seguridad.tlsOptions();
        QFAIL("un modo TLS desconocido no debe dar opciones de conexión");
    } catch (const db::DbError &e) {
        QVERIFY2(e.message().contains(modo) && e.message().contains(QStringLiteral("elija el modo")),
                 qPrintable(e.message()));
    }
    // Saved again, the word stays as it was.
    d.pGuardarSesiones();
    QCOMPARE(sesiones().at(0).toObject().value(QStringLiteral("tls_mode")).toString(), modo);

    // A login with it from the main window is refused before anything is sent.
    const QStringList textos = conectar(seguridad);
    QCOMPARE(textos.size(), 1);
    QVERIFY2(textos.first().contains(modo), qPrintable(textos.first()));
    QVERIFY(!datos->cx.isConnected());

    // Picking a mode in the dialog clears it.
    d.FSeguridad->tlsMode->setCurrentIndex(int(db::TlsMode::Required));
    QVERIFY(d.FSeguridad->value().unknownTlsMode.isEmpty());
    QCOMPARE(fValorLista(d.fResultado(), QStringLiteral("TLS_MODO")), QStringLiteral("requerido"));
}

QStringList TstSeguridad::conectar(const LoginSecurity &seguridad)
{
    auto textos = std::make_shared<QStringList>();
    const testsupport::ServerParams p = testsupport::serverParams();
    // Answers this box and waits for the next one.
    // Answers this box and waits for the next one, until the login is over: a watch left
    // waiting must not take the next login's dialog.
    auto activo = std::make_shared<bool>(true);
    auto responder = std::make_shared<std::function<void(QWidget *)>>();
    *responder = [textos, responder, activo](QWidget *caja) {
        if (!*activo)
            return;
        // A failed login leaves the dialog open with what was typed: the test gives up there.
        if (qobject_cast<tMsgPassword *>(caja)) {
            modaldriver::pressKey(caja, Qt::Key_Escape);
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(caja))
            *textos << box->text();
        modaldriver::whenModal(*responder);
        modaldriver::pressKey(caja, Qt::Key_Return);
    };
    modaldriver::whenModal([p, seguridad, responder](QWidget *w) {
        auto *d = qobject_cast<tMsgPassword *>(w);
        QVERIFY(d);
        d->Ftxtserver->setText(QStringLiteral("127.0.0.1"));
        d->Ftxtpuerto->setText(QString::number(p.port));
        d->Ftxtuser->setText(p.user);
        d->Ftxtpassword->setText(p.password);
        d->FSeguridad->setValue(seguridad, true);
        modaldriver::whenModal(*responder);
        modaldriver::pressKey(d, Qt::Key_Return);
    });
    principal->pConectar();
    QTest::qWait(100);
    *activo = false;
    return *textos;
}

void TstSeguridad::ingreso_data()
{
    QTest::addColumn<QString>("knownHosts");   // "conocida", "vacio", "cambiada"
    QTest::addColumn<QString>("ca");
    QTest::addColumn<QStringList>("mensajes");  // fragments, one box after another
    QTest::addColumn<bool>("conecta");

    const QString noFirmado = QStringLiteral("no está firmado por la CA");
    QTest::newRow("túnel y TLS verificado") << "conocida" << "ca.pem" << QStringList() << true;
    QTest::newRow("clave nueva, aceptada") << "vacio" << "ca.pem"
                                           << QStringList{QStringLiteral("no está registrado")} << true;
    QTest::newRow("clave cambiada, rechazada")
        << "cambiada" << "ca.pem" << QStringList{QStringLiteral("cambió"), QStringLiteral("cambió y no coincide")}
        << false;
    QTest::newRow("certificado rechazado")
        << "conocida" << "other-ca.pem" << QStringList{noFirmado} << false;
}

void TstSeguridad::ingreso()
{
    QFETCH(QString, knownHosts);
    QFETCH(QString, ca);
    QFETCH(QStringList, mensajes);
    QFETCH(bool, conecta);

    const testsupport::SshServer ssh = testsupport::sshServer();
    QDir(carpeta.path()).mkpath(QStringLiteral(".ssh"));
    const QString archivo = carpeta.filePath(QStringLiteral(".ssh/known_hosts"));
    QFile::remove(archivo);
    if (knownHosts == QLatin1String("conocida"))
        testsupport::writeKnownHosts(archivo, ssh.hostKey);
    else if (knownHosts == QLatin1String("cambiada"))
        testsupport::writeKnownHosts(archivo, ssh.otherKey);

    LoginSecurity s;
    s.tlsMode = db::TlsMode::VerifyIdentity;
    s.tlsCaFile = testsupport::tlsFile(ca);
    s.sshHost = QStringLiteral("127.0.0.1");
    s.sshPort = QString::number(ssh.port);
    s.sshUser = ssh.keyUser;
    s.sshKeyFile = ssh.keyFile;
    s.sshPassPhrase = ssh.passPhrase;

    const QStringList textos = conectar(s);
    QCOMPARE(textos.size(), mensajes.size());
    for (int i = 0; i < mensajes.size(); ++i)
        QVERIFY2(textos.at(i).contains(mensajes.at(i)), qPrintable(textos.at(i)));
    QCOMPARE(datos->cx.isConnected(), conecta);
    auto *estado = principal->findChild<ConnectionStatusLabel *>(QStringLiteral("lblSeguridad"));
    if (conecta) {
        QVERIFY(estado);
        QVERIFY2(estado->text().startsWith(QStringLiteral("Conexión cifrada: TLSv")), qPrintable(estado->text()));
        QVERIFY2(estado->text().contains(QStringLiteral("túnel SSH por %1@127.0.0.1:%2").arg(ssh.keyUser).arg(ssh.port)),
                 qPrintable(estado->text()));
        QVERIFY(!testsupport::readText(archivo).isEmpty());
    } else {
        // The host and the reason; never the password.
        QVERIFY(textos.last().contains(QStringLiteral("127.0.0.1")));
        QVERIFY(!textos.last().contains(testsupport::serverParams().password));
    }
}

QTEST_MAIN(TstSeguridad)
#include "tst_seguridad.moc"
