// Faults of the main window and of the saved logins, each kept from coming back.
#include "ListasPrueba.h"

#include "app/PasswordCipher.h"
#include "Hijos.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTimer>
#include <QtEndian>

using namespace listasprueba;

namespace {

QJsonObject primeraSesion()
{
    return QJsonDocument::fromJson(SessionStore::savedSessions().toUtf8()).array().first().toObject();
}

} // namespace

class TstFallas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cerrarBDSinBaseAbierta();
    void eliminarEnListaVacia_data();
    void eliminarEnListaVacia();
    void passwordFallidoNoReemplazaAlGuardado();
    void almacenSoloParaElDueno();
    void cuentaDeIteraciones_data();
    void cuentaDeIteraciones();

private:
    // Logs in through the dialog with `password`; when `falla`, the failure message that
    // follows is answered.
    bool ingresarCon(const QString &password, bool falla);

    std::unique_ptr<Ventana> v;
};

void TstFallas::initTestCase()
{
    v = std::make_unique<Ventana>(QStringLiteral("brenlo_tst_fallas"));
}

bool TstFallas::ingresarCon(const QString &password, bool falla)
{
    const testsupport::ServerParams p = testsupport::serverParams();
    modaldriver::whenModal([p, password, falla](QWidget *w) {
        auto *d = qobject_cast<tMsgPassword *>(w);
        QVERIFY(d);
        d->Ftxtserver->setText(p.host);
        d->Ftxtpuerto->setText(QString::number(p.port));
        d->Ftxtuser->setText(p.user);
        d->Ftxtpassword->setText(password);
        // A failed login leaves the dialog open once its message is answered: then it is cancelled.
        if (falla)
            modaldriver::whenModal([](QWidget *caja) {
                modaldriver::whenModal([](QWidget *dialogo) { modaldriver::pressKey(dialogo, Qt::Key_Escape); });
                modaldriver::pressKey(caja, Qt::Key_Return);
            });
        modaldriver::pressKey(d, Qt::Key_Return);
    });
    v->principal->pConectar();
    return v->datos->cx.isConnected();
}

// Before any login "Cerrar BD" has nothing to close: the user must still be able to log in.
void TstFallas::cerrarBDSinBaseAbierta()
{
    Tfmain &m = *v->principal;
    QList<bool> antes;
    const QList<QAction *> acciones = hijo<QActionGroup>(m, "ac1")->actions();
    for (QAction *a : acciones)
        antes << a->isEnabled();
    QVERIFY(hijo<QAction>(m, "ac2conectar")->isEnabled());

    hijo<QAction>(m, "acSalirBaseDeDatos")->trigger();

    QList<bool> despues;
    for (QAction *a : acciones)
        despues << a->isEnabled();
    QCOMPARE(despues, antes);
    QVERIFY(hijo<QAction>(m, "ac2conectar")->isEnabled());
}

void TstFallas::eliminarEnListaVacia_data()
{
    QTest::addColumn<QString>("comando");
    QTest::newRow("procedimiento") << "acDELST";
    QTest::newRow("función") << "acDELFT";
    QTest::newRow("trigger") << "acDELTG";
    QTest::newRow("evento") << "acDELEV";
    QTest::newRow("tabla") << "eliminar_tabla";
}

// An empty database: no confirmation is asked and nothing is sent.
void TstFallas::eliminarEnListaVacia()
{
    QFETCH(QString, comando);
    if (!v->datos->cx.isConnected()) {
        QVERIFY(v->ingresar());
        QVERIFY(v->elegirBase(v->esquema.name()));
        v->principal->pAbrirBaseDeDatos();
    }
    QCOMPARE(hijo<QStackedWidget>(*v->principal, "listas")->currentWidget(), hijo<QWidget>(*v->principal, "pag2"));

    v->errores.clear();
    // A confirmation, were one asked, is counted and refused; the watch ends with the row.
    int preguntas = 0;
    QTimer vigia;
    vigia.setInterval(5);
    connect(&vigia, &QTimer::timeout, this, [&preguntas] {
        if (auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++preguntas;
            dialogo->reject();
        }
    });
    vigia.start();
    v->principal->findChild<QAction *>(comando)->trigger();
    QCOMPARE(v->errores, QStringList{QStringLiteral("No hay ningun registro seleccionado ...")});
    QCOMPARE(preguntas, 0);
}

void TstFallas::passwordFallidoNoReemplazaAlGuardado()
{
    const QString correcto = testsupport::serverParams().password;
    QVERIFY(ingresarCon(correcto, false));
    QString guardado;
    QVERIFY(PasswordCipher::fDescifrar(primeraSesion().value("password").toString(), guardado));
    QCOMPARE(guardado, correcto);

    QVERIFY(!ingresarCon(QStringLiteral("mal-escrito"), true));
    // The failed login saved nothing: the one that works is still there, alone.
    const QJsonObject primera = primeraSesion();
    QCOMPARE(primera.value("user").toString(), testsupport::serverParams().user);
    QVERIFY(PasswordCipher::fDescifrar(primera.value("password").toString(), guardado));
    QCOMPARE(guardado, correcto);
    QCOMPARE(QJsonDocument::fromJson(SessionStore::savedSessions().toUtf8()).array().size(), 1);
}

void TstFallas::almacenSoloParaElDueno()
{
    RegistroGuardarClave(SessionStore::sessionsKey(), QStringLiteral("prueba"), QStringLiteral("x"));
    const QString archivo = SessionStore::open(SessionStore::sessionsKey())->fileName();
    QVERIFY(QFileInfo::exists(archivo));
    const QFileDevice::Permissions permisos = QFileInfo(archivo).permissions();
    QVERIFY(permisos & QFileDevice::ReadOwner);
    QVERIFY(permisos & QFileDevice::WriteOwner);
    const QFileDevice::Permissions ajenos = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(permisos & ajenos, QFileDevice::Permissions());
}

void TstFallas::cuentaDeIteraciones_data()
{
    QTest::addColumn<quint32>("cuenta");
    QTest::addColumn<bool>("descifra");
    QTest::newRow("la del programa") << quint32(PasswordCipher::iterations) << true;
    QTest::newRow("diez millones") << quint32(10000000) << false;
    QTest::newRow("una") << quint32(1) << false;
}

// The count travels in the stored text; only the one the program writes is accepted.
void TstFallas::cuentaDeIteraciones()
{
    QFETCH(quint32, cuenta);
    QFETCH(bool, descifra);
    QByteArray datos = QByteArray::fromBase64(PasswordCipher::fCifrar(QStringLiteral("secreto")).toLatin1());
    QVERIFY(datos.size() > 21);
    qToBigEndian<quint32>(cuenta, datos.data() + 1 + 16);
    QString password;
    QCOMPARE(PasswordCipher::fDescifrar(QString::fromLatin1(datos.toBase64()), password), descifra);
    QCOMPARE(password, descifra ? QStringLiteral("secreto") : QString());
}

QTEST_MAIN(TstFallas)
#include "tst_fallas.moc"
