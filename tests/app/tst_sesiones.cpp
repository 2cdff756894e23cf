// The saved logins: their store, the password cipher and the login dialog. The store is
// redirected to a temporary folder; passwords are compared without ever being printed.
#include "app/PasswordCipher.h"
#include "app/SessionStore.h"
#include "app/tMsgPassword.h"

#include "dialogs/ModalResult.h"

#include "../dialogs/ModalDriver.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Registry-style key the store is kept under; initTestCase checks its exact text.
QString clave()
{
    return SessionStore::sessionsKey();
}

QString nombre()
{
    return SessionStore::sessionsValueName();
}

QVariant valorAlmacen()
{
    // The raw stored QVariant, so tests can see values that are not text or are absent.
    return SessionStore::open(clave())->value(nombre());
}

void ponerAlmacen(const QVariant &valor)
{
    // Each call opens its own store object and syncs it, so the value reaches the file before the
    // next open reads it.
    auto s = SessionStore::open(clave());
    s->setValue(nombre(), valor);
    s->sync();
}

QJsonArray sesiones()
{
    // Invalid JSON or a non-array document gives an empty array here.
    return QJsonDocument::fromJson(valorAlmacen().toString().toUtf8()).array();
}

// Uses fDescifrar's output without checking its result; descifrarFalla shows a failure leaves that
// output empty, so a bad entry reads as an empty password.
QString passwordDe(const QJsonValue &entrada)
{
    QString p;
    PasswordCipher::fDescifrar(entrada.toObject().value(QLatin1String("password")).toString(), p);
    return p;
}

QString campo(const QJsonValue &entrada, const char *key)
{
    // A missing or non-string field reads as an empty string.
    return entrada.toObject().value(QLatin1String(key)).toString();
}

// Plays one login: the saved sessions are loaded first so earlier entries stay in the dialog's
// list, and closing with mrOk is what writes the store, as the tests below rely on.
void ingresar(const QString &servidor, const QString &puerto, const QString &usuario,
              const QString &password)
{
    // First argument false leaves out the database field (construccion shows Ftxtdatabase is then
    // null); true as second fills stored passwords in, as sinUsePassword contrasts.
    tMsgPassword dialogo(false, true);
    dialogo.pCargarSesiones();
    dialogo.Ftxtserver->setText(servidor);
    dialogo.Ftxtpuerto->setText(puerto);
    dialogo.Ftxtuser->setText(usuario);
    dialogo.Ftxtpassword->setText(password);
    dialogo.done(dialogs::mrOk);
}

} // namespace

// init empties the store before every test function, so each one starts with no saved logins.
class TstSesiones : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // store
    void leerFaltante();
    void leerOtroTipo_data();
    void leerOtroTipo();
    void leerTexto();
    void guardarSobreOtroTipo();
    void guardarFalla();

    // cipher
    void cifrarIdaYVuelta_data();
    void cifrarIdaYVuelta();
    void cifrarVacio();
    void descifrarFalla_data();
    void descifrarFalla();

    // dialog
    void construccion_data();
    void construccion();
    void mismoIngresoDosVeces();
    void dosPuertos();
    void ordenDeSesiones();
    void textoGuardado();
    void navegacion_data();
    void navegacion();
    void teclasDePagina();
    void verPassword();
    void sinUsePassword();
    void olvidar_data();
    void olvidar();
    void passwordVacio();
    void almacenNoArreglo_data();
    void almacenNoArreglo();
    void resultado();
    void ingresoSesion_data();
    void ingresoSesion();
    void servidorDemo_data();
    void servidorDemo();

private:
    // Holds the store's file; guardarFalla also puts a plain file here to make saving fail.
    QTemporaryDir carpeta;
};

void TstSesiones::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(carpeta.isValid());
    // Points the store's format at the temporary folder for the whole run.
    QSettings::setPath(SessionStore::format(), QSettings::UserScope, carpeta.path());
    QCoreApplication::setApplicationName(QStringLiteral("Brenlo Admin"));
    // These variables would change the dialog's defaults (servidorDemo) or the cipher's passphrase
    // (descifrarFalla), so the run starts with none set.
    for (const char *v : {"BRENLO_DEMO_HOST", "BRENLO_DEMO_PORT", "BRENLO_DEMO_USER",
                          "BRENLO_DEMO_PASSWORD_FILE", "BRENLO_SESSION_PASSPHRASE"})
        qunsetenv(v);
    // The same text appears, with escaped backslashes, in the message guardarFalla expects.
    QCOMPARE(clave(), QStringLiteral("SOFTWARE\\vey\\Brenlo Admin"));
    // Nothing of the user's own store is touched.
    QVERIFY(SessionStore::open(clave())->fileName().startsWith(carpeta.path()));
}

void TstSesiones::init()
{
    auto s = SessionStore::open(clave());
    // Emptying and syncing makes the next open read a store with no sessions value.
    s->clear();
    s->sync();
}

void TstSesiones::leerFaltante()
{
    // With nothing stored the given default is returned, and valorAlmacen shows it is also written
    // into the store.
    QCOMPARE(RegistroLeerClave(clave(), nombre(), QStringLiteral("[{}]")), QStringLiteral("[{}]"));
    QCOMPARE(valorAlmacen(), QVariant(QStringLiteral("[{}]")));
}

void TstSesiones::leerOtroTipo_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::newRow("entero") << QVariant(42);
    QTest::newRow("lógico") << QVariant(true);
    QTest::newRow("real") << QVariant(1.5);
}

void TstSesiones::leerOtroTipo()
{
    QFETCH(QVariant, valor);
    ponerAlmacen(valor);
    // A stored value that is not text is treated as missing: the default comes back and takes its
    // place.
    QCOMPARE(RegistroLeerClave(clave(), nombre(), QStringLiteral("[{}]")), QStringLiteral("[{}]"));
    QCOMPARE(valorAlmacen(), QVariant(QStringLiteral("[{}]")));
}

void TstSesiones::leerTexto()
{
    ponerAlmacen(QStringLiteral("[{\"server\":\"a\"}]"));
    QCOMPARE(RegistroLeerClave(clave(), nombre(), QStringLiteral("[{}]")),
             QStringLiteral("[{\"server\":\"a\"}]"));
}

void TstSesiones::guardarSobreOtroTipo()
{
    ponerAlmacen(7);
    // Saving over a non-text value replaces it with the text.
    RegistroGuardarClave(clave(), nombre(), QStringLiteral("[]"));
    QCOMPARE(valorAlmacen(), QVariant(QStringLiteral("[]")));
}

void TstSesiones::guardarFalla()
{
    // A store whose folder cannot be made: a plain file stands where the folder would go.
    QFile bloqueo(carpeta.filePath(QStringLiteral("bloqueo")));
    QVERIFY(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    // QSettings now needs a folder where a file stands, so writing cannot succeed.
    QSettings::setPath(SessionStore::format(), QSettings::UserScope, bloqueo.fileName());

    // Without this message the test fails; the pattern asks for the value name, the key and a
    // non-empty reason after the colon.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral(
                             "^Error guardando clave \"jsonSesion\" en \"SOFTWARE\\\\vey\\\\Brenlo "
                             "Admin\": .+")));
    RegistroGuardarClave(clave(), nombre(), QStringLiteral("[]"));
    // Reading through the same failure gives the default and says nothing.
    QCOMPARE(RegistroLeerClave(clave(), nombre(), QStringLiteral("[{}]")), QStringLiteral("[{}]"));

    // Restores the folder, otherwise later test functions would keep writing to the failing
    // location.
    QSettings::setPath(SessionStore::format(), QSettings::UserScope, carpeta.path());
}

void TstSesiones::cifrarIdaYVuelta_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ascii") << "clave-123";
    QTest::newRow("acentos y símbolos") << QStringLiteral("contraseña€✓ñ");
    QTest::newRow("blancos") << " a b ";
    // 300 characters, well past a single short block.
    QTest::newRow("larga") << QString(300, QLatin1Char('x'));
}

void TstSesiones::cifrarIdaYVuelta()
{
    QFETCH(QString, password);
    const QString cifrado = PasswordCipher::fCifrar(password);
    QVERIFY(!cifrado.isEmpty());
    // The plain password must not show through either in the text or in the decoded bytes as
    // UTF-8.
    QVERIFY(!cifrado.contains(password));
    QVERIFY(!QByteArray::fromBase64(cifrado.toLatin1()).contains(password.toUtf8()));
    QString descifrado;
    QVERIFY(PasswordCipher::fDescifrar(cifrado, descifrado));
    // QVERIFY2 instead of QCOMPARE so a failure never prints the password.
    QVERIFY2(descifrado == password, "el password descifrado no es el cifrado");
    // A nonce of its own every time: the same password never gives the same text.
    QVERIFY(PasswordCipher::fCifrar(password) != cifrado);
}

void TstSesiones::cifrarVacio()
{
    // An empty password gives empty text, which passwordVacio expects to find in the store.
    QCOMPARE(PasswordCipher::fCifrar(QString()), QString());
}

void TstSesiones::descifrarFalla_data()
{
    QTest::addColumn<QString>("texto");
    const QString bueno = PasswordCipher::fCifrar(QStringLiteral("secreto"));
    QByteArray alterado = QByteArray::fromBase64(bueno.toLatin1());
    // Flips the lowest bit of the byte 20 from the end; the decipher must reject any such change.
    alterado[alterado.size() - 20] = char(alterado.at(alterado.size() - 20) ^ 0x01);

    // Text made with a different passphrase must fail once the variable is unset again.
    qputenv("BRENLO_SESSION_PASSPHRASE", "otra frase");
    const QString otraFrase = PasswordCipher::fCifrar(QStringLiteral("secreto"));
    qunsetenv("BRENLO_SESSION_PASSPHRASE");

    QTest::newRow("vacío") << "";
    QTest::newRow("no es Base64") << "###";
    // Valid Base64 of ten bytes, so only the length can make it fail.
    QTest::newRow("demasiado corto") << QString::fromLatin1(QByteArray(10, '\1').toBase64());
    QTest::newRow("alterado") << QString::fromLatin1(alterado.toBase64());
    QTest::newRow("otra frase") << otraFrase;
}

void TstSesiones::descifrarFalla()
{
    QFETCH(QString, texto);
    // Preset to a value so the test sees a failure clears the output instead of leaving it.
    QString password = QStringLiteral("previo");
    QVERIFY(!PasswordCipher::fDescifrar(texto, password));
    QVERIFY(password.isEmpty());
}

void TstSesiones::construccion_data()
{
    QTest::addColumn<bool>("conBaseDeDatos");
    QTest::newRow("sin base de datos") << false;
    QTest::newRow("con base de datos") << true;
}

void TstSesiones::construccion()
{
    QFETCH(bool, conBaseDeDatos);
    tMsgPassword d(conBaseDeDatos, true);
    QCOMPARE(d.windowTitle(), QStringLiteral("Sesión"));
    QCOMPARE(d.width(), 684);
    QCOMPARE(d.Ftxtserver->geometry(), QRect(200, 120, 325, 24));
    QCOMPARE(d.Ftxtpuerto->y(), 150);
    QCOMPARE(d.Ftxtdatabase != nullptr, conBaseDeDatos);
    // ultima is the password row: the user row sits 30 above and the buttons 45 below, e.g.
    // without the database field user 180, password 210, buttons 255; the database field pushes
    // all of them down 30.
    const int ultima = conBaseDeDatos ? 240 : 210;
    QCOMPARE(d.Ftxtuser->y(), ultima - 30);
    QCOMPARE(d.Ftxtpassword->geometry(), QRect(200, ultima, 291, 24));
    QCOMPARE(d.Ftxtpassword->echoMode(), QLineEdit::Password);
    QCOMPARE(d.FBtnPassword->geometry(), QRect(491, ultima, 33, 24));
    QCOMPARE(d.FBtnAceptar->geometry(), QRect(75, ultima + 45, 125, 40));
    QCOMPARE(d.FBtnCancelar->geometry(), QRect(400, ultima + 45, 125, 40));
    QVERIFY(d.FBtnAceptar->isDefault());
    QCOMPARE(d.FBtnPrior->geometry(), QRect(427, 95, 33, 25));
    QCOMPARE(d.FBtnNext->x(), 460);
    QCOMPARE(d.FBtnDel->x(), 494);
    QCOMPARE(d.FBtnDel->toolTip(), QStringLiteral("Eliminar sesiones registradas ..."));
    QCOMPARE(d.FLabelTitulo->text(), QStringLiteral("Inicio de Sesión"));
    QCOMPARE(d.FcheckActualizar->text(), QStringLiteral("Actualizar"));
    // The check box is skipped by Tab.
    QVERIFY(!(d.FcheckActualizar->focusPolicy() & Qt::TabFocus));
}

void TstSesiones::mismoIngresoDosVeces()
{
    ingresar("srv", "3306", "ana", "uno");
    // Same server, port and user replace the entry instead of adding one, keeping the newest
    // password.
    ingresar("srv", "3306", "ana", "dos");
    const QJsonArray s = sesiones();
    QCOMPARE(s.size(), 1);
    QVERIFY2(passwordDe(s.at(0)) == QLatin1String("dos"), "no quedó el password más nuevo");
}

void TstSesiones::dosPuertos()
{
    ingresar("srv", "3306", "ana", "uno");
    // The port is part of a login's identity; the newest entry comes first.
    ingresar("srv", "3307", "ana", "uno");
    const QJsonArray s = sesiones();
    QCOMPARE(s.size(), 2);
    QCOMPARE(campo(s.at(0), "port"), QStringLiteral("3307"));
    QCOMPARE(campo(s.at(1), "port"), QStringLiteral("3306"));
}

void TstSesiones::ordenDeSesiones()
{
    ingresar("a", "1", "u", "pa");
    ingresar("b", "1", "u", "pb");
    ingresar("c", "1", "u", "pc");
    // Logging into "a" again moves it to the front; the others keep their newest-first order c, b.
    ingresar("a", "1", "u", "pa2");
    const QJsonArray s = sesiones();
    QStringList servidores;
    for (const QJsonValue &e : s)
        servidores << campo(e, "server");
    QCOMPARE(servidores, QStringList({"a", "c", "b"}));
    // Every older entry keeps its password through the re-enciphering.
    QVERIFY(passwordDe(s.at(1)) == QLatin1String("pc"));
    QVERIFY(passwordDe(s.at(2)) == QLatin1String("pb"));
}

void TstSesiones::textoGuardado()
{
    ingresar("srv", "3306", "ana", "uno");
    const QString texto = valorAlmacen().toString();
    // Fixed field order, a Base64 password, then one or more tls_ or ssh_ keys.
    const QRegularExpression forma(QStringLiteral(
        "^\\[\\{\"server\":\"srv\",\"port\":\"3306\",\"database\":\"\",\"user\":\"ana\","
        "\"save_password\":\"\",\"password\":\"[A-Za-z0-9+/]+=*\""
        // then the login's TLS and SSH tunnel settings
        "(,\"(tls|ssh)_[a-z]+\":\"[^\"]*\")+\\}\\]$"));
    QVERIFY2(forma.match(texto).hasMatch(), "el texto guardado no tiene la forma esperada");
}

void TstSesiones::navegacion_data()
{
    QTest::addColumn<int>("cuantas");
    QTest::newRow("una sesión") << 1;
    QTest::newRow("tres sesiones") << 3;
}

void TstSesiones::navegacion()
{
    QFETCH(int, cuantas);
    // Entered from the highest number down, so s1 is newest and shown first.
    for (int i = cuantas; i >= 1; --i)
        ingresar(QStringLiteral("s%1").arg(i), "3306", "u", QStringLiteral("p%1").arg(i));

    tMsgPassword d(false, true);
    d.pCargarSesiones();
    // Prior is disabled on the first entry and Next on the last; one entry disables both.
    QCOMPARE(d.iTotalRegistros, cuantas);
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("s1"));
    QVERIFY(d.Ftxtpassword->text() == QLatin1String("p1"));
    QVERIFY(!d.FBtnPrior->isEnabled());
    QCOMPARE(d.FBtnNext->isEnabled(), cuantas > 1);
    if (cuantas == 1)
        return;

    d.FBtnNext->click();
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("s2"));
    QVERIFY(d.FBtnPrior->isEnabled());
    QVERIFY(d.FBtnNext->isEnabled());
    d.FBtnNext->click();
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("s3"));
    QVERIFY(d.Ftxtpassword->text() == QLatin1String("p3"));
    QVERIFY(!d.FBtnNext->isEnabled());
    QVERIFY(d.FBtnPrior->isEnabled());
    d.FBtnPrior->click();
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("s2"));
}

void TstSesiones::teclasDePagina()
{
    ingresar("s2", "1", "u", "p");
    // s1, entered last, is shown first.
    ingresar("s1", "1", "u", "p");
    tMsgPassword d(false, true);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("s1"));
    // Page keys work from any of the fields, not only the server field.
    QTest::keyClick(d.Ftxtuser, Qt::Key_PageDown);
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("s2"));
    QTest::keyClick(d.Ftxtpassword, Qt::Key_PageDown);   // clamped at the last
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("s2"));
    QTest::keyClick(d.Ftxtserver, Qt::Key_PageUp);
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("s1"));
    // Closed with mrCancel; olvidar shows a cancel leaves the store as it was.
    d.done(dialogs::mrCancel);
}

void TstSesiones::verPassword()
{
    tMsgPassword d(false, true);
    // Each click toggles between shown and hidden text.
    d.FBtnPassword->click();
    QCOMPARE(d.Ftxtpassword->echoMode(), QLineEdit::Normal);
    d.FBtnPassword->click();
    QCOMPARE(d.Ftxtpassword->echoMode(), QLineEdit::Password);
}

void TstSesiones::sinUsePassword()
{
    ingresar("srv", "3306", "ana", "uno");
    {
        // With the second argument false the user is filled in but the password is not.
        tMsgPassword d(false, false);
        d.pCargarSesiones();
        QCOMPARE(d.Ftxtuser->text(), QStringLiteral("ana"));
        QVERIFY(d.Ftxtpassword->text().isEmpty());
    }
    // An entry marked "SI" switches the filling-in on.
    QJsonArray s = sesiones();
    QJsonObject e = s.at(0).toObject();
    // An entry saved with "SI" turns FUsePassword on even when the dialog was made with it off.
    e.insert(QStringLiteral("save_password"), QStringLiteral("SI"));
    s[0] = e;
    ponerAlmacen(QString::fromUtf8(QJsonDocument(s).toJson(QJsonDocument::Compact)));
    tMsgPassword d(false, false);
    d.pCargarSesiones();
    QVERIFY(d.FUsePassword);
    QVERIFY(d.Ftxtpassword->text() == QLatin1String("uno"));
}

void TstSesiones::olvidar_data()
{
    QTest::addColumn<bool>("confirmaOlvido");
    QTest::addColumn<int>("cierre");
    QTest::addColumn<int>("quedan");   // -1: the store as it was
    // Confirming and accepting keeps only the entry on screen, "b".
    QTest::newRow("olvidar y aceptar") << true << int(dialogs::mrOk) << 1;
    QTest::newRow("olvidar y cancelar") << true << int(dialogs::mrCancel) << -1;
    // Declining keeps all three; accepting saves "b" as the newest, which is why it is first in
    // every row that keeps the store.
    QTest::newRow("no olvidar y aceptar") << false << int(dialogs::mrOk) << 3;
}

void TstSesiones::olvidar()
{
    QFETCH(bool, confirmaOlvido);
    QFETCH(int, cierre);
    QFETCH(int, quedan);
    ingresar("a", "1", "u", "pa");
    ingresar("b", "1", "u", "pb");
    ingresar("c", "1", "u", "pc");
    const QVariant antes = valorAlmacen();

    tMsgPassword d(false, true);
    d.pCargarSesiones();
    // Sessions are loaded newest first, c, b, a, so one Next shows "b".
    d.FBtnNext->click();   // shows "b"
    QString pregunta;
    modaldriver::whenModal([&](QWidget *caja) {
        pregunta = qobject_cast<QMessageBox *>(caja)->text();
        // Return confirms the deletion and Escape declines it.
        modaldriver::pressKey(caja, confirmaOlvido ? Qt::Key_Return : Qt::Key_Escape);
    });
    d.FBtnDel->click();
    QCOMPARE(pregunta, QStringLiteral("Confirme que desea eliminar la información de las sesiones "
                                      "anteriores ..."));
    // The fields keep their values and the store is untouched until the dialog closes.
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("b"));
    // The deletion waits for the dialog's result; nothing is written when the button is pressed.
    QCOMPARE(valorAlmacen(), antes);
    d.done(cierre);

    if (quedan < 0) {
        QCOMPARE(valorAlmacen(), antes);
        return;
    }
    const QJsonArray s = sesiones();
    QCOMPARE(s.size(), quedan);
    QCOMPARE(campo(s.at(0), "server"), QStringLiteral("b"));
    QVERIFY(passwordDe(s.at(0)) == QLatin1String("pb"));
}

void TstSesiones::passwordVacio()
{
    // Saved as an empty field and loaded back as an empty password.
    ingresar("srv", "3306", "ana", QString());
    const QJsonArray s = sesiones();
    QCOMPARE(campo(s.at(0), "password"), QString());
    tMsgPassword d(false, true);
    d.pCargarSesiones();
    QCOMPARE(d.Ftxtuser->text(), QStringLiteral("ana"));
    QVERIFY(d.Ftxtpassword->text().isEmpty());
}

void TstSesiones::almacenNoArreglo_data()
{
    QTest::addColumn<QVariant>("guardado");
    QTest::addColumn<QVariant>("alAbrir");   // the store after the dialog has shown

    // A missing or non-text value is replaced with "[{}]" when the dialog loads; text that is not
    // a JSON array is left as it was.
    QTest::newRow("faltante") << QVariant() << QVariant(QStringLiteral("[{}]"));
    QTest::newRow("sin sesiones") << QVariant(QStringLiteral("[{}]")) << QVariant(QStringLiteral("[{}]"));
    QTest::newRow("un objeto") << QVariant(QStringLiteral("{\"server\":\"x\"}"))
                               << QVariant(QStringLiteral("{\"server\":\"x\"}"));
    QTest::newRow("un número") << QVariant(QStringLiteral("42")) << QVariant(QStringLiteral("42"));
    QTest::newRow("no es JSON") << QVariant(QStringLiteral("[{\"server\":")) << QVariant(QStringLiteral("[{\"server\":"));
    QTest::newRow("valor entero") << QVariant(42) << QVariant(QStringLiteral("[{}]"));
}

void TstSesiones::almacenNoArreglo()
{
    QFETCH(QVariant, guardado);
    QFETCH(QVariant, alAbrir);
    if (guardado.isValid())
        ponerAlmacen(guardado);

    tMsgPassword d(false, true);
    d.pCargarSesiones();
    QVERIFY(d.Ftxtserver->text().isEmpty());
    QVERIFY(d.Ftxtuser->text().isEmpty());
    QVERIFY(!d.FBtnPrior->isEnabled());
    // No usable entry: empty fields and both navigation buttons off.
    QVERIFY(!d.FBtnNext->isEnabled());
    QCOMPARE(valorAlmacen(), alAbrir);

    d.Ftxtserver->setText(QStringLiteral("nuevo"));
    d.Ftxtpuerto->setText(QStringLiteral("3306"));
    // Whatever was stored, accepting writes a one-entry array.
    d.done(dialogs::mrOk);
    const QJsonArray s = sesiones();
    QCOMPARE(s.size(), 1);
    QCOMPARE(campo(s.at(0), "server"), QStringLiteral("nuevo"));
}

void TstSesiones::resultado()
{
    tMsgPassword d(true, true);
    d.Ftxtserver->setText(QStringLiteral("srv"));
    d.Ftxtpuerto->setText(QStringLiteral("3306"));
    d.Ftxtdatabase->setText(QStringLiteral("ventas"));
    d.Ftxtuser->setText(QStringLiteral("ana"));
    // The value holds '=', so fValorLista must split a line only at its first '='.
    d.Ftxtpassword->setText(QStringLiteral("x=y"));
    d.FcheckActualizar->setChecked(true);
    const QStringList r = d.fResultado();
    QStringList nombres;
    for (const QString &linea : r)
        nombres << linea.section(QLatin1Char('='), 0, 0);
    // The login's own values first, then its TLS and SSH tunnel settings.
    QCOMPARE(nombres.mid(0, 7), QStringList({"SERVIDOR", "PUERTO", "BASEDATOS", "CATALOGO", "USUARIO",
                                             "PASSWORD", "ACTUALIZAR"}));
    // The seven login values come first, then the eleven TLS and SSH ones.
    QCOMPARE(nombres.mid(7), QStringList({"TLS_MODO", "TLS_CA", "TLS_CERTIFICADO", "TLS_CLAVE",
                                          "SSH_SERVIDOR", "SSH_PUERTO", "SSH_USUARIO", "SSH_PASSWORD",
                                          "SSH_ARCHIVO_CLAVE", "SSH_FRASE", "SSH_GUARDAR"}));
    QCOMPARE(fValorLista(r, "BASEDATOS"), QStringLiteral("ventas"));
    // CATALOGO repeats the database name.
    QCOMPARE(fValorLista(r, "CATALOGO"), QStringLiteral("ventas"));
    QVERIFY(fValorLista(r, "PASSWORD") == QLatin1String("x=y"));
    QCOMPARE(fValorLista(r, "ACTUALIZAR"), QStringLiteral("SI"));
    d.FcheckActualizar->setChecked(false);
    QCOMPARE(fValorLista(d.fResultado(), "ACTUALIZAR"), QStringLiteral("NO"));
}

void TstSesiones::ingresoSesion_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("aceptado");
    QTest::newRow("Enter acepta") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc cancela") << int(Qt::Key_Escape) << false;
}

void TstSesiones::ingresoSesion()
{
    QFETCH(int, tecla);
    QFETCH(bool, aceptado);
    modaldriver::whenModal([tecla](QWidget *w) {
        auto *d = qobject_cast<tMsgPassword *>(w);
        QVERIFY(d);
        // The dialog opens with focus on the password field.
        QCOMPARE(d->focusWidget(), d->Ftxtpassword);
        d->Ftxtserver->setText(QStringLiteral("srv"));
        d->Ftxtpuerto->setText(QStringLiteral("3306"));
        d->Ftxtuser->setText(QStringLiteral("ana"));
        d->Ftxtpassword->setText(QStringLiteral("uno"));
        // Sent to the user field: Return triggers the default Aceptar button, Escape cancels.
        QTest::keyClick(d->Ftxtuser, Qt::Key(tecla));
    });
    // Seeded with a marker so a cancel can be shown to leave the list untouched.
    QStringList lista = {QStringLiteral("sin tocar")};
    QCOMPARE(fIngresoSesion(lista, false, true), aceptado);
    if (aceptado) {
        QCOMPARE(fValorLista(lista, "SERVIDOR"), QStringLiteral("srv"));
        QCOMPARE(fValorLista(lista, "USUARIO"), QStringLiteral("ana"));
        QCOMPARE(sesiones().size(), 1);
    } else {
        QCOMPARE(lista, QStringList({"sin tocar"}));
        // Cancelling saves nothing: the store holds only the default written when the sessions
        // were loaded.
        QCOMPARE(valorAlmacen(), QVariant(QStringLiteral("[{}]")));
    }
}

void TstSesiones::servidorDemo_data()
{
    QTest::addColumn<bool>("haySesion");
    QTest::addColumn<bool>("conArchivo");
    QTest::newRow("sin sesiones") << false << false;
    QTest::newRow("sin sesiones, con archivo del password") << false << true;
    QTest::newRow("con una sesión guardada") << true << true;
}

void TstSesiones::servidorDemo()
{
    QFETCH(bool, haySesion);
    QFETCH(bool, conArchivo);
    if (haySesion)
        ingresar("guardado", "3306", "ana", "uno");
    QFile archivo(carpeta.filePath(QStringLiteral("root.pass")));
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    // The trailing newline must not reach the password field.
    archivo.write("demo-secreto\n");
    archivo.close();

    qputenv("BRENLO_DEMO_HOST", "127.0.0.1");
    qputenv("BRENLO_DEMO_PORT", "3312");
    qputenv("BRENLO_DEMO_USER", "root");
    if (conArchivo)
        qputenv("BRENLO_DEMO_PASSWORD_FILE", archivo.fileName().toLocal8Bit());
    tMsgPassword d(false, true);
    d.pCargarSesiones();
    // The variables are unset before the fields are checked, so the dialog must have taken them by
    // the time pCargarSesiones returned; unsetting also keeps them from reaching later test
    // functions.
    for (const char *v : {"BRENLO_DEMO_HOST", "BRENLO_DEMO_PORT", "BRENLO_DEMO_USER",
                          "BRENLO_DEMO_PASSWORD_FILE"})
        qunsetenv(v);

    if (haySesion) {
        // A saved session wins over the demo variables.
        QCOMPARE(d.Ftxtserver->text(), QStringLiteral("guardado"));
        QVERIFY(d.Ftxtpassword->text() == QLatin1String("uno"));
        return;
    }
    QCOMPARE(d.Ftxtserver->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(d.Ftxtpuerto->text(), QStringLiteral("3312"));
    QCOMPARE(d.Ftxtuser->text(), QStringLiteral("root"));
    // Without the file variable the password stays empty.
    QVERIFY(d.Ftxtpassword->text() == (conArchivo ? QLatin1String("demo-secreto") : QLatin1String("")));
}

QTEST_MAIN(TstSesiones)
#include "tst_sesiones.moc"
