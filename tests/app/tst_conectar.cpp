// Logging in from the main window against the private test server.
#include "app/VentanasPrograma.h"
#include "app/PasswordCipher.h"
#include "app/SessionStore.h"
#include "forms/Td.h"
#include "app/Tfmain.h"
#include "app/tMsgPassword.h"

#include "grid/tDBGrid7.h"
#include "sqlgen/TORM.h"

#include "../dialogs/ModalDriver.h"
#include "TestServer.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Ingreso {
    QString servidor;
    QString puerto;
    QString usuario;
    QString password;
};

QJsonArray sesiones()
{
    const QString texto = SessionStore::open(SessionStore::sessionsKey())
                              ->value(SessionStore::sessionsValueName())
                              .toString();
    return QJsonDocument::fromJson(texto.toUtf8()).array();
}

} // namespace

class TstConectar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void conexionFallida_data();
    void conexionFallida();
    void ingresoReal();

private:
    // Runs the connect command, filling the login dialog with `ingreso` and pressing Enter;
    // the text of a message box that follows is returned (and the box closed).
    QString conectar(const Ingreso &ingreso);

    QTemporaryDir carpeta;
    std::unique_ptr<Tfmain> principal;
    std::unique_ptr<Td> datos;
};

void TstConectar::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(carpeta.isValid());
    QSettings::setPath(SessionStore::format(), QSettings::UserScope, carpeta.path());
    QCoreApplication::setApplicationName(QStringLiteral("Brenlo Admin"));
    for (const char *v : {"BRENLO_DEMO_HOST", "BRENLO_DEMO_PORT", "BRENLO_DEMO_USER",
                          "BRENLO_DEMO_PASSWORD_FILE"})
        qunsetenv(v);

    pRegistrarVentanasPrograma();
    principal = std::make_unique<Tfmain>();
    datos = std::make_unique<Td>();
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
}

QString TstConectar::conectar(const Ingreso &ingreso)
{
    auto mensaje = std::make_shared<QString>();
    modaldriver::whenModal([ingreso, mensaje](QWidget *w) {
        auto *d = qobject_cast<tMsgPassword *>(w);
        QVERIFY(d);
        d->Ftxtserver->setText(ingreso.servidor);
        d->Ftxtpuerto->setText(ingreso.puerto);
        d->Ftxtuser->setText(ingreso.usuario);
        d->Ftxtpassword->setText(ingreso.password);
        // The failure message, if any, is the next modal box.
        modaldriver::whenModal([mensaje](QWidget *caja) {
            if (auto *box = qobject_cast<QMessageBox *>(caja))
                *mensaje = box->text();
            modaldriver::pressKey(caja, Qt::Key_Return);
        });
        modaldriver::pressKey(d, Qt::Key_Return);
    });
    principal->pConectar();
    QTest::qWait(50);
    return *mensaje;
}

void TstConectar::conexionFallida_data()
{
    QTest::addColumn<QString>("puerto");
    QTest::addColumn<QString>("usuario");
    const QString puerto = QString::number(testsupport::serverParams().port);
    QTest::newRow("usuario que no existe") << puerto << "usuario_que_no_existe";
    QTest::newRow("puerto que no es un número") << "33o6" << "root";
}

void TstConectar::conexionFallida()
{
    QFETCH(QString, puerto);
    QFETCH(QString, usuario);
    const QString mensaje = conectar({testsupport::serverParams().host, puerto, usuario,
                                      QStringLiteral("no-es-el-password")});
    QVERIFY2(mensaje.startsWith(QStringLiteral("No se pudo conectar, quizá algunos de los "
                                               "parámetros de ingreso están equivocados ...")),
             qPrintable(mensaje));
    QVERIFY(!mensaje.contains(QStringLiteral("no-es-el-password")));

    // The failed login was saved first, and nothing else changed.
    const QJsonArray s = sesiones();
    QVERIFY(!s.isEmpty());
    QCOMPARE(s.at(0).toObject().value(QStringLiteral("user")).toString(), usuario);
    QCOMPARE(s.at(0).toObject().value(QStringLiteral("port")).toString(), puerto);
    QVERIFY(principal->ac2conectar->isEnabled());
    QCOMPARE(principal->windowTitle(), QStringLiteral("Brenlo Mysql"));
    QVERIFY(principal->Panel1->isHidden());
    QVERIFY(!principal->oORM);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TstConectar::ingresoReal()
{
    const testsupport::ServerParams p = testsupport::serverParams();
    const QString mensaje = conectar({p.host, QString::number(p.port), p.user, p.password});
    QVERIFY2(mensaje.isEmpty(), qPrintable(mensaje));

    QVERIFY(datos->cx.isConnected());
    QVERIFY(datos->cx.database().isEmpty());
    QVERIFY(datos->qdatabase.isActive());
    QVERIFY(principal->Panel1->isVisible());
    QCOMPARE(principal->listas->currentWidget(), principal->pag1);
    QStringList bases;
    QAbstractItemModel *modelo = principal->GBases->model();
    for (int i = 0; i < modelo->rowCount(); ++i)
        bases << modelo->index(i, 0).data().toString();
    QVERIFY2(bases.contains(QStringLiteral("information_schema")) && bases.contains(QStringLiteral("mysql")),
             qPrintable(bases.join(QLatin1Char(','))));
    QCOMPARE(bases.size(), datos->qdatabase.recordCount());

    QCOMPARE(principal->txtserver->text(), QStringLiteral("SERVER: ") + p.host);
    QCOMPARE(principal->txtport->text(), QStringLiteral("PORT: %1").arg(p.port));
    QCOMPARE(principal->txtuser->text(), QStringLiteral("USER: ") + p.user);
    QVERIFY(principal->txtdatabase->text().isEmpty());
    QCOMPARE(principal->windowTitle(), QStringLiteral("Brenlo Mysql - ") + p.host);

    QVERIFY(!principal->ac2conectar->isEnabled());
    QVERIFY(principal->ac3salir->isEnabled());
    QVERIFY(principal->acSalirBaseDeDatos->isEnabled());
    QVERIFY(principal->ac1salir_base->isEnabled());

    QVERIFY(principal->oORM);
    QCOMPARE(principal->oORM->connection(), &datos->cx);
    QCOMPARE(principal->oORM->QueryFirst(QStringLiteral("SELECT 6 * 7"), {}, {}).toInt(), 42);

    // The login heads the saved sessions, its password enciphered.
    const QJsonObject cabeza = sesiones().at(0).toObject();
    QCOMPARE(cabeza.value(QStringLiteral("user")).toString(), p.user);
    const QString cifrado = cabeza.value(QStringLiteral("password")).toString();
    QVERIFY(!cifrado.contains(p.password));
    QString descifrado;
    QVERIFY(PasswordCipher::fDescifrar(cifrado, descifrado));
    QVERIFY2(descifrado == p.password, "el password guardado no es el del ingreso");
}

QTEST_MAIN(TstConectar)
#include "tst_conectar.moc"
