// Logging in from the main window against the private test server: a failed login keeps
// the dialog open with what was typed and leaves the saved sessions alone; "Cancelar" on a
// server that never answers returns at once; "Desconectar" makes connecting possible again.
#include "app/VentanasPrograma.h"
#include "app/PasswordCipher.h"
#include "app/SessionStore.h"
#include "forms/Td.h"
#include "app/Tfmain.h"
#include "app/tMsgPassword.h"

#include "dialogs/FrmWait.h"
#include "grid/tDBGrid7.h"
#include "sqlgen/TORM.h"

#include "../dialogs/ModalDriver.h"
#include "SilentListener.h"
#include "TestServer.h"
#include "Hijos.h"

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

// What a login attempt left on screen.
struct Resultado {
    // True only when the modal that follows the failure box is the login dialog again, which is
    // how a failed login shows that the dialog stayed open.
    QString mensaje;          // the failure box's text, empty without one
    bool dialogoAbierto = false;
    QString usuarioEnDialogo;  // the user box of the dialog still open
};

// The four texts typed into the login dialog, passed as they are, so a port such as "33o6" reaches
// the dialog unchanged.
struct Ingreso {
    QString servidor;
    QString puerto;
    QString usuario;
    QString password;
};

// Reads the saved-sessions value through SessionStore and parses it as a JSON array; text that is
// not a JSON array gives an empty array.
QJsonArray sesiones()
{
    const QString texto = SessionStore::open(SessionStore::sessionsKey())
                              ->value(SessionStore::sessionsValueName())
                              .toString();
    return QJsonDocument::fromJson(texto.toUtf8()).array();
}

} // namespace

// QtTest runs these slots in declaration order on one shared main window, so desconectar depends
// on ingresoReal having left a live connection.
class TstConectar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void conexionFallida_data();
    void conexionFallida();
    void cancelarServidorMudo();
    void ingresoReal();
    void desconectar();

private:
    // Runs the connect command, filling the login dialog with `ingreso` and pressing Enter.
    // A failure box is read and closed; a dialog still open afterwards is read and cancelled.
    Resultado conectar(const Ingreso &ingreso);

    // Holds the user-scope settings for the whole run, so saved sessions are read from and written
    // to this fresh folder.
    QTemporaryDir carpeta;
    // One main window for every slot; what one slot leaves connected or shown is what the next one
    // starts from.
    std::unique_ptr<Tfmain> principal;
    Td *datos = nullptr;   // the main window's session
};

void TstConectar::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(carpeta.isValid());
    // Points settings in SessionStore's format at the temporary folder, so the session comparisons
    // below never see sessions saved outside the test.
    QSettings::setPath(SessionStore::format(), QSettings::UserScope, carpeta.path());
    QCoreApplication::setApplicationName(QStringLiteral("Brenlo Admin"));
    // Cleared before the main window exists, so none of these variables from the environment
    // running the tests can reach it.
    for (const char *v : {"BRENLO_DEMO_HOST", "BRENLO_DEMO_PORT", "BRENLO_DEMO_USER",
                          "BRENLO_DEMO_PASSWORD_FILE"})
        qunsetenv(v);

    pRegistrarVentanasPrograma();
    principal = std::make_unique<Tfmain>();
    datos = &principal->datos();
    principal->show();
    // The window must be exposed before the modal dialogs and key presses below can be driven on
    // it.
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
}

Resultado TstConectar::conectar(const Ingreso &ingreso)
{
    // Shared with the handlers, which may still hold it after this call returns.
    auto r = std::make_shared<Resultado>();
    // A watcher still waiting when the command is over leaves later dialogs alone.
    auto terminado = std::make_shared<bool>(false);
    // Handles the first modal, which must be the login dialog; it fills the four boxes and then
    // submits with Enter.
    modaldriver::whenModal([ingreso, r, terminado](QWidget *w) {
        auto *d = qobject_cast<tMsgPassword *>(w);
        QVERIFY(d);
        d->Ftxtserver->setText(ingreso.servidor);
        d->Ftxtpuerto->setText(ingreso.puerto);
        d->Ftxtuser->setText(ingreso.usuario);
        d->Ftxtpassword->setText(ingreso.password);
        // The failure message, if any, is the next modal box; then the dialog again.
        modaldriver::whenModal([r, terminado](QWidget *caja) {
            // After pConectar has returned, a handler still waiting does nothing to unrelated
            // dialogs.
            if (*terminado)
                return;
            // Only a QMessageBox supplies the text; any other modal leaves mensaje empty but is
            // still closed with Return.
            if (auto *box = qobject_cast<QMessageBox *>(caja))
                r->mensaje = box->text();
            // Registered before the box is closed, so it sees the modal that follows, normally the
            // login dialog shown again after a failure.
            modaldriver::whenModal([r, terminado](QWidget *otra) {
                if (*terminado)
                    return;
                if (auto *dialogo = qobject_cast<tMsgPassword *>(otra)) {
                    r->dialogoAbierto = true;
                    r->usuarioEnDialogo = dialogo->Ftxtuser->text();
                }
                // Escape cancels that modal, which ends the login loop so pConectar can return.
                modaldriver::pressKey(otra, Qt::Key_Escape);
            });
            modaldriver::pressKey(caja, Qt::Key_Return);
        });
        modaldriver::pressKey(d, Qt::Key_Return);
    });
    // The handlers run while this call is still in progress; when it returns, the login has either
    // succeeded or been cancelled.
    principal->pConectar();
    *terminado = true;
    // Lets queued events finish before the result is copied out.
    QTest::qWait(50);
    return *r;
}

void TstConectar::conexionFallida_data()
{
    QTest::addColumn<QString>("puerto");
    QTest::addColumn<QString>("usuario");
    // The first row uses the real server port, so only the unknown user makes the login fail.
    const QString puerto = QString::number(testsupport::serverParams().port);
    QTest::newRow("usuario que no existe") << puerto << "usuario_que_no_existe";
    // A port containing the letter o cannot be read as a number, so this row fails before any
    // account is checked.
    QTest::newRow("puerto que no es un número") << "33o6" << "root";
}

void TstConectar::conexionFallida()
{
    QFETCH(QString, puerto);
    QFETCH(QString, usuario);
    // Snapshot taken before the attempt, compared after it to show that a failed login saves
    // nothing.
    const QString antes = SessionStore::savedSessions();
    const Resultado r = conectar({testsupport::serverParams().host, puerto, usuario,
                                  QStringLiteral("no-es-el-password")});
    QVERIFY2(r.mensaje.startsWith(QStringLiteral("No se pudo conectar, quizá algunos de los "
                                                 "parámetros de ingreso están equivocados ...")),
             qPrintable(r.mensaje));
    // The typed password must never appear in the failure text.
    QVERIFY(!r.mensaje.contains(QStringLiteral("no-es-el-password")));
    // What failed is said in Spanish.
    QVERIFY2(r.mensaje.contains(QStringLiteral("\n\nError al ")) || r.mensaje.contains(QStringLiteral("puerto")),
             qPrintable(r.mensaje));

    // The dialog stayed with what was typed; the saved sessions did not change.
    QVERIFY(r.dialogoAbierto);
    QCOMPARE(r.usuarioEnDialogo, usuario);
    QCOMPARE(SessionStore::savedSessions(), antes);
    // The failure must leave the window exactly as it was before connecting: connect still
    // possible, plain title, lists panel hidden, no ORM and no busy cursor left behind.
    QVERIFY(hijo<QAction>(*principal, "ac2conectar")->isEnabled());
    QCOMPARE(principal->windowTitle(), QStringLiteral("Brenlo Mysql"));
    QVERIFY(hijo<QWidget>(*principal, "Panel1")->isHidden());
    QVERIFY(!principal->orm());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// A server that accepts the connection and never answers: "Cancelar" on the wait form gives
// the dialog back within a second, with what was typed, and nothing is saved.
void TstConectar::cancelarServidorMudo()
{
    // Its port is nonzero only when it is actually listening.
    testsupport::SilentListener oyente;
    QVERIFY(oyente.port() != 0);
    const QString antes = SessionStore::savedSessions();
    // The clock, delay and port are shared with the handlers, which write them while pConectar
    // runs; tardanza stays at -1 if the dialog never comes back.
    auto reloj = std::make_shared<QElapsedTimer>();
    auto tardanza = std::make_shared<qint64>(-1);
    auto puertoEnDialogo = std::make_shared<QString>();
    const QString puerto = QString::number(oyente.port());
    modaldriver::whenModal([=](QWidget *w) {
        auto *d = qobject_cast<tMsgPassword *>(w);
        QVERIFY(d);
        d->Ftxtserver->setText(QStringLiteral("127.0.0.1"));
        d->Ftxtpuerto->setText(puerto);
        d->Ftxtuser->setText(QStringLiteral("root"));
        d->Ftxtpassword->setText(QStringLiteral("x"));
        // The wait form is not caught through the modal hook, so a 10 ms timer parented to the
        // application polls for it.
        auto *vigia = new QTimer(qApp);
        vigia->setInterval(10);
        QObject::connect(vigia, &QTimer::timeout, [=] {
            dialogs::tFrmWait *espera = dialogs::tFrmWait::find();
            // Keeps polling until the wait form exists and is visible.
            if (!espera || !espera->isVisible())
                return;
            // Stopping and deleting the timer makes the cancel happen only once.
            vigia->stop();
            vigia->deleteLater();
            // Registered before the reject, so it catches the login dialog shown again and records
            // the delay and the port it kept.
            modaldriver::whenModal([=](QWidget *otra) {
                *tardanza = reloj->elapsed();
                if (auto *dialogo = qobject_cast<tMsgPassword *>(otra))
                    *puertoEnDialogo = dialogo->Ftxtpuerto->text();
                modaldriver::pressKey(otra, Qt::Key_Escape);
            });
            QTest::qWait(300);   // well into the handshake
            // Started just before the reject, so tardanza measures only the time from "Cancelar"
            // until the dialog returns.
            reloj->start();
            // Rejecting the wait form is the "Cancelar" press.
            espera->reject();
        });
        vigia->start();
        modaldriver::pressKey(d, Qt::Key_Return);
    });
    QElapsedTimer total;
    total.start();
    principal->pConectar();
    // A value of -1 means the login dialog never returned after the cancel.
    QVERIFY2(*tardanza >= 0 && *tardanza < 1000, qPrintable(QString::number(*tardanza)));
    QCOMPARE(*puertoEnDialogo, puerto);
    // Bounds the whole call, including the 300 ms wait before cancelling.
    QVERIFY2(total.elapsed() < 8000, qPrintable(QString::number(total.elapsed())));
    QCOMPARE(SessionStore::savedSessions(), antes);
    QVERIFY(!datos->cx.isConnected());
    QVERIFY(hijo<QAction>(*principal, "ac2conectar")->isEnabled());
}

void TstConectar::ingresoReal()
{
    const testsupport::ServerParams p = testsupport::serverParams();
    // With the server's real credentials, no failure box appears and the dialog is not shown
    // again.
    const Resultado r = conectar({p.host, QString::number(p.port), p.user, p.password});
    QVERIFY2(r.mensaje.isEmpty(), qPrintable(r.mensaje));
    QVERIFY(!r.dialogoAbierto);

    QVERIFY(datos->cx.isConnected());
    // Logging in selects no database.
    QVERIFY(datos->cx.database().isEmpty());
    QVERIFY(datos->qdatabase.isActive());
    QVERIFY(hijo<QWidget>(*principal, "Panel1")->isVisible());
    QCOMPARE(hijo<QStackedWidget>(*principal, "listas")->currentWidget(), hijo<QWidget>(*principal, "pag1"));
    QStringList bases;
    QAbstractItemModel *modelo = hijo<grid::tDBGrid7>(*principal, "GBases")->model();
    for (int i = 0; i < modelo->rowCount(); ++i)
        bases << modelo->index(i, 0).data().toString();
    QVERIFY2(bases.contains(QStringLiteral("information_schema")) && bases.contains(QStringLiteral("mysql")),
             qPrintable(bases.join(QLatin1Char(','))));
    // The grid shows exactly as many rows as the databases query returned.
    QCOMPARE(bases.size(), datos->qdatabase.recordCount());

    QCOMPARE(hijo<QLineEdit>(*principal, "txtserver")->text(), QStringLiteral("SERVER: ") + p.host);
    QCOMPARE(hijo<QLineEdit>(*principal, "txtport")->text(), QStringLiteral("PORT: %1").arg(p.port));
    QCOMPARE(hijo<QLineEdit>(*principal, "txtuser")->text(), QStringLiteral("USER: ") + p.user);
    QVERIFY(hijo<QLineEdit>(*principal, "txtdatabase")->text().isEmpty());
    QCOMPARE(principal->windowTitle(), QStringLiteral("Brenlo Mysql - ") + p.host);

    // While connected, "Conectar" is disabled and the exit actions are enabled.
    QVERIFY(!hijo<QAction>(*principal, "ac2conectar")->isEnabled());
    QVERIFY(hijo<QAction>(*principal, "ac3salir")->isEnabled());
    QVERIFY(hijo<QAction>(*principal, "acSalirBaseDeDatos")->isEnabled());
    QVERIFY(hijo<QAction>(*principal, "ac1salir_base")->isEnabled());

    QVERIFY(principal->orm());
    // The ORM runs on the session's own connection; the query round trip checks that it is live by
    // expecting 6 * 7 = 42.
    QCOMPARE(principal->orm()->connection(), &datos->cx);
    QCOMPARE(principal->orm()->QueryFirst(QStringLiteral("SELECT 6 * 7"), {}, {}).toInt(), 42);

    // The login heads the saved sessions, its password enciphered.
    const QJsonObject cabeza = sesiones().at(0).toObject();
    QCOMPARE(cabeza.value(QStringLiteral("user")).toString(), p.user);
    const QString cifrado = cabeza.value(QStringLiteral("password")).toString();
    QVERIFY(!cifrado.contains(p.password));
    QString descifrado;
    // fDescifrar reports success by its return value and writes the plain text into descifrado.
    QVERIFY(PasswordCipher::fDescifrar(cifrado, descifrado));
    QVERIFY2(descifrado == p.password, "el password guardado no es el del ingreso");
}

// "Desconectar" ends the session, hides the lists and switches "Conectar con servidor" on.
void TstConectar::desconectar()
{
    // Starts from the connection that ingresoReal left open.
    QVERIFY(datos->cx.isConnected());
    QVERIFY(hijo<QAction>(*principal, "acDesconectar")->isEnabled());
    hijo<QAction>(*principal, "acDesconectar")->trigger();
    QVERIFY(!datos->cx.isConnected());
    QVERIFY(hijo<QAction>(*principal, "ac2conectar")->isEnabled());
    QVERIFY(!hijo<QAction>(*principal, "acDesconectar")->isEnabled());
    QVERIFY(hijo<QWidget>(*principal, "Panel1")->isHidden());
    QVERIFY(!principal->orm());
    QCOMPARE(principal->windowTitle(), QStringLiteral("Brenlo Mysql"));
    QVERIFY(hijo<QLineEdit>(*principal, "txtserver")->text().isEmpty());

    // And connecting works again.
    const testsupport::ServerParams p = testsupport::serverParams();
    // The same credentials must connect again on the window that was disconnected.
    const Resultado r = conectar({p.host, QString::number(p.port), p.user, p.password});
    QVERIFY2(r.mensaje.isEmpty(), qPrintable(r.mensaje));
    QVERIFY(datos->cx.isConnected());
    QVERIFY(hijo<QWidget>(*principal, "Panel1")->isVisible());
}

QTEST_MAIN(TstConectar)
#include "tst_conectar.moc"
