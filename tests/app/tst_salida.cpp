// Leaving the program and closing the database with editors whose text is not saved: one
// question names them all; CANCELAR changes nothing, DESCARTAR closes them, and an exit the
// user chose leaves no text behind to be offered as after a crash.
#include "ListasPrueba.h"

#include "dialogs/MsgSTBase.h"
#include "editor/RecoveryStore.h"
#include "editor/SqlEditor.h"
#include "editor/TaMdiEdicion.h"
#include "Hijos.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>

using namespace listasprueba;

namespace {

// Presses the named button of the program's message box and keeps the box's text.
Paso pulsarBoton(const QString &nombre, std::shared_ptr<QStringList> textos)
{
    return [nombre, textos](QWidget *w) {
        auto *box = qobject_cast<dialogs::tMsgSTBase *>(w);
        QVERIFY(box);
        *textos << box->Texto();
        auto *boton = w->findChild<QPushButton *>(nombre);
        QVERIFY(boton);
        boton->click();
    };
}

// Outlives the recovery store, which takes its lock out of the folder at the very end.
QTemporaryDir recuperacion;

} // namespace

class TstSalida : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cerrarConTextosSinGuardar_data();
    void cerrarConTextosSinGuardar();

private:
    QList<editor::TaMdiEdicion *> editores() const;
    // Recovery copies this run holds on disk.
    int copias() const;

    std::unique_ptr<Ventana> v;
};

void TstSalida::initTestCase()
{
    editor::RecoveryStore::instance().setFolder(recuperacion.path());
    v = std::make_unique<Ventana>(QStringLiteral("brenlo_tst_salida"));
    QVERIFY(v->ingresar());
}

void TstSalida::init()
{
    Tfmain &m = *v->principal;
    m.show();
    hijo<QStackedWidget>(m, "listas")->setCurrentWidget(hijo<QWidget>(m, "pag1"));
    QVERIFY(v->elegirBase(v->esquema.name()));
    m.pAbrirBaseDeDatos();
    QCOMPARE(hijo<QStackedWidget>(m, "listas")->currentWidget(), hijo<QWidget>(m, "pag2"));
    // Two editors with typed text and one with none.
    int n = 0;
    for (const QString &texto : {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2"), QString()}) {
        auto *e = new editor::TaMdiEdicion(*v->datos);
        e->setWindowTitle(QStringLiteral("Texto %1").arg(++n));
        e->show();
        if (!texto.isEmpty())
            QTest::keyClicks(e->m1, texto);
        e->pGuardarRecuperacion();
    }
    QCOMPARE(editores().size(), 3);
}

void TstSalida::cleanup()
{
    for (editor::TaMdiEdicion *e : editores())
        e->pMarcarComoGuardado();
    v->principal->pCerrarTodasLasVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<editor::TaMdiEdicion *> TstSalida::editores() const
{
    QList<editor::TaMdiEdicion *> lista;
    for (Tamdi *ventana : v->principal->fVentanasHijas()) {
        if (auto *e = qobject_cast<editor::TaMdiEdicion *>(ventana))
            lista << e;
    }
    return lista;
}

int TstSalida::copias() const
{
    return int(QDir(recuperacion.path()).entryList({QStringLiteral("*.sqlrec")}, QDir::Files).size());
}

void TstSalida::cerrarConTextosSinGuardar_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<bool>("cierra");
    QTest::newRow("salir, cancelar") << "ac3salir" << "dtBtnCancel" << false;
    QTest::newRow("cerrar BD, cancelar") << "acSalirBaseDeDatos" << "dtBtnCancel" << false;
    QTest::newRow("cerrar BD, descartar") << "acSalirBaseDeDatos" << "dtBtnNo" << true;
    QTest::newRow("salir, descartar") << "ac3salir" << "dtBtnNo" << true;
}

void TstSalida::cerrarConTextosSinGuardar()
{
    QFETCH(QString, comando);
    QFETCH(QString, boton);
    QFETCH(bool, cierra);
    Tfmain &m = *v->principal;
    const QString cabecera = hijo<QLineEdit>(m, "txtdatabase")->text();
    QVERIFY(cabecera.startsWith(QStringLiteral("DATABASE: ")));
    const QList<editor::TaMdiEdicion *> antes = editores();
    const QString lista = QStringLiteral("Los textos de estas ventanas no están guardados:\n    %1\n    %2\n\n"
                                         "¿Desea guardarlos antes de cerrar?")
                              .arg(antes.at(0)->windowTitle(), antes.at(1)->windowTitle());
    const int copiasAntes = copias();
    QVERIFY(copiasAntes > 0);

    auto vistos = std::make_shared<QStringList>();
    auto textos = std::make_shared<QStringList>();
    responder(vistos, {pulsarBoton(boton, textos)});
    m.findChild<QAction *>(comando)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Asked once, naming the two windows with text.
    QCOMPARE(*textos, QStringList{lista});
    if (!cierra) {
        QCOMPARE(editores(), antes);
        QCOMPARE(hijo<QStackedWidget>(m, "listas")->currentWidget(), hijo<QWidget>(m, "pag2"));
        QCOMPARE(hijo<QLineEdit>(m, "txtdatabase")->text(), cabecera);
        QVERIFY(m.isVisible());
        QCOMPARE(copias(), copiasAntes);
        return;
    }
    QVERIFY(editores().isEmpty());
    QCOMPARE(copias(), 0);
    if (comando == QLatin1String("acSalirBaseDeDatos")) {
        QCOMPARE(hijo<QStackedWidget>(m, "listas")->currentWidget(), hijo<QWidget>(m, "pag1"));
        QVERIFY(hijo<QLineEdit>(m, "txtdatabase")->text().isEmpty());
    } else {
        QVERIFY(!m.isVisible());
    }
}

QTEST_MAIN(TstSalida)
#include "tst_salida.moc"
