// Stands in for the program when ./run.sh is tested: run.sh asks for the login at start
// (--conectar), which comes up by itself filled in from what run.sh hands over
// (BRENLO_DEMO_*), is accepted as it is, and must reach the demo database.
#include "app/CommandLine.h"
#include "app/Inicio.h"
#include "app/SessionStore.h"
#include "app/Tfmain.h"
#include "app/tMsgPassword.h"
#include "editor/RecoveryStore.h"
#include "forms/Td.h"
#include "grid/tDBGrid7.h"

#include "../dialogs/ModalDriver.h"
#include "../support/Hijos.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <vector>

namespace {
bool conectarPedido = false;
} // namespace

class TstIngresoDemo : public QObject {
    Q_OBJECT

private slots:
    void ingresoConLoQueDaRunSh();
};

void TstIngresoDemo::ingresoConLoQueDaRunSh()
{
    QVERIFY2(conectarPedido, "run.sh no pidió el ingreso al iniciar (--conectar)");
    const QString puerto = qEnvironmentVariable("BRENLO_DEMO_PORT");
    QVERIFY2(!puerto.isEmpty(), "run.sh no pasó el puerto del servidor de demostración");

    // Nothing saved yet, as for a user who starts the demo for the first time.
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(SessionStore::format(), QSettings::UserScope, carpeta.path());
    QCoreApplication::setApplicationName(QStringLiteral("Brenlo Admin"));
    editor::RecoveryStore::instance().setFolder(carpeta.filePath(QStringLiteral("recovery")));

    Tfmain principal;
    Td &datos = principal.datos();
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));

    auto puertoDelDialogo = std::make_shared<QString>();
    auto mensaje = std::make_shared<QString>();
    modaldriver::whenModal([puertoDelDialogo, mensaje](QWidget *w) {
        auto *d = qobject_cast<tMsgPassword *>(w);
        QVERIFY(d);
        *puertoDelDialogo = d->Ftxtpuerto->text();
        modaldriver::whenModal([mensaje](QWidget *caja) {
            if (auto *box = qobject_cast<QMessageBox *>(caja))
                *mensaje = box->text();
            // A failed login leaves the dialog open: it is given up then.
            modaldriver::whenModal([](QWidget *dialogo) { modaldriver::pressKey(dialogo, Qt::Key_Escape); });
            modaldriver::pressKey(caja, Qt::Key_Return);
        });
        modaldriver::pressKey(d, Qt::Key_Return);
    });
    // As the program does once its main window is up.
    pTrasMostrarPrincipal(principal, conectarPedido);
    QTest::qWait(50);

    QVERIFY2(mensaje->isEmpty(), qPrintable(*mensaje));
    QCOMPARE(*puertoDelDialogo, puerto);
    QVERIFY(datos.cx.isConnected());
    QStringList bases;
    QAbstractItemModel *modelo = hijo<grid::tDBGrid7>(principal, "GBases")->model();
    for (int i = 0; i < modelo->rowCount(); ++i)
        bases << modelo->index(i, 0).data().toString();
    QVERIFY2(bases.contains(QStringLiteral("demo")), qPrintable(bases.join(QLatin1Char(','))));
}

// The program's own option is taken out before QtTest reads the rest.
int main(int argc, char **argv)
{
    conectarPedido = fConectarAlIniciar(argc, argv);
    std::vector<char *> resto;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--conectar") != 0)
            resto.push_back(argv[i]);
    }
    int n = int(resto.size());
    resto.push_back(nullptr);
    QApplication app(n, resto.data());
    TstIngresoDemo prueba;
    return QTest::qExec(&prueba, n, resto.data());
}
#include "tst_ingresodemo.moc"
