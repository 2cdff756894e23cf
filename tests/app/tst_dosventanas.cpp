// Two main windows at once, each logged in to its own server (the test server and the server
// without TLS beside it): each one's lists, completion, waits and commands belong to its own
// session and leave the other's alone.
#include "ListasPrueba.h"
#include "Hijos.h"
#include "SecureSetup.h"

#include "db/EsquemaBase.h"
#include "db/SharedOperations.h"
#include "dialogs/MsgSTBase.h"
#include "editor/SqlEditor.h"
#include "editor/TaMdiEdicion.h"
#include "dialogs/FrmWait.h"
#include "dialogs/RunWithWait.h"
#include "forms/CatalogoEsquema.h"
#include "forms/Tamdi.h"
#include "routines/TfST.h"
#include "schema/Tftabla.h"

#include <QElapsedTimer>
#include <QTimer>

#include <optional>

using namespace listasprueba;

namespace {

const QString kBase = QStringLiteral("brenlo_tst_dosventanas");

// The same scratch database on the server without TLS, made empty and dropped at the end.
class EsquemaSinTls {
public:
    EsquemaSinTls()
    {
        const testsupport::ServerParams p = testsupport::plainServerParams();
        m_cx.setServer(p.host);
        m_cx.setPort(p.port);
        m_cx.setUserName(p.user);
        m_cx.setPassword(p.password);
        m_cx.connect();
        m_cx.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(kBase));
        m_cx.execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(kBase));
        m_cx.execute(QStringLiteral("USE `%1`").arg(kBase));
    }
    ~EsquemaSinTls()
    {
        try {
            m_cx.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(kBase));
        } catch (const db::DbError &e) {
            qWarning().noquote() << e.message();
        }
    }
    void exec(const QString &sql) { m_cx.execute(sql); }
    db::Connection &connection() { return m_cx; }

private:
    db::Connection m_cx;
};

bool fElegir(db::Query &q, const QString &campo, const QString &valor)
{
    return q.locate([&](const db::Query &fila) { return fila.fieldByName(campo).asString() == valor; });
}

} // namespace

class TstDosVentanas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void cadaUnaEnSuServidor();
    void eliminarTablaEnUna();
    void completadoPropio_data();
    void completadoPropio();
    void cancelarEnUna();
    void comandoSobreSuSeleccion_data();
    void comandoSobreSuSeleccion();
    void herramientaUnaPorSesion();
    void cerrarPreguntaPorLaSuya();

private:
    Tfmain &ventana(int i) { return i == 0 ? *v->principal : *m_segunda; }
    Td &sesion(int i) { return ventana(i).datos(); }
    static QStringList nombresTablas(Td &datos) { return Ventana::valores(datos.tablas, QStringLiteral("TABLE_NAME")); }
    void abrirBase(Tfmain &m);

    std::unique_ptr<Ventana> v;
    std::optional<EsquemaSinTls> m_sinTls;
    Tfmain *m_segunda = nullptr;
};

void TstDosVentanas::abrirBase(Tfmain &m)
{
    QVERIFY(fElegir(m.datos().qdatabase, QStringLiteral("Database"), kBase));
    m.pAbrirBaseDeDatos();
    QCOMPARE(m.datos().catalogo.baseDatos(), kBase);
}

void TstDosVentanas::initTestCase()
{
    v = std::make_unique<Ventana>(kBase);
    DB_CHECK(m_sinTls.emplace());
    DB_CHECK({
        v->esquema.exec(QStringLiteral("CREATE TABLE comun (a INT)"));
        v->esquema.exec(QStringLiteral("CREATE TABLE solo_prueba (a INT)"));
        v->esquema.exec(QStringLiteral("CREATE PROCEDURE p_prueba() SELECT 1"));
        m_sinTls->exec(QStringLiteral("CREATE TABLE comun (a INT)"));
        m_sinTls->exec(QStringLiteral("CREATE TABLE solo_plano (a INT)"));
        m_sinTls->exec(QStringLiteral("CREATE PROCEDURE p_plano() SELECT 2"));
    });

    QVERIFY(v->ingresar());
    abrirBase(*v->principal);

    // "Nueva ventana" opens a second main window that asks for a login of its own.
    const int antes = int(Tfmain::fVentanasPrincipales().size());
    pIngresarCon(testsupport::plainServerParams());
    hijo<QAction>(*v->principal, "acNuevaVentana")->trigger();
    const QList<Tfmain *> ventanas = Tfmain::fVentanasPrincipales();
    QCOMPARE(int(ventanas.size()), antes + 1);
    m_segunda = ventanas.last();
    QVERIFY(m_segunda != v->principal.get());
    QVERIFY(&m_segunda->datos() != &v->principal->datos());
    QVERIFY(m_segunda->datos().cx.isConnected());
    abrirBase(*m_segunda);
}

void TstDosVentanas::cleanupTestCase()
{
    delete m_segunda;
    m_segunda = nullptr;
    v.reset();
    m_sinTls.reset();
}

void TstDosVentanas::cleanup()
{
    for (int i = 0; i < 2; ++i)
        ventana(i).pCerrarTodasLasVentanas();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each window shows its own server: the port in its strip, its own tables in its list.
void TstDosVentanas::cadaUnaEnSuServidor()
{
    const testsupport::ServerParams prueba = testsupport::serverParams();
    const testsupport::ServerParams plano = testsupport::plainServerParams();
    QCOMPARE(sesion(0).cx.port(), prueba.port);
    QCOMPARE(sesion(1).cx.port(), plano.port);
    QVERIFY(hijo<QLineEdit>(ventana(0), "txtport")->text().contains(QString::number(prueba.port)));
    QVERIFY(hijo<QLineEdit>(ventana(1), "txtport")->text().contains(QString::number(plano.port)));
    QVERIFY(nombresTablas(sesion(0)).contains(QStringLiteral("solo_prueba")));
    QVERIFY(!nombresTablas(sesion(0)).contains(QStringLiteral("solo_plano")));
    QVERIFY(nombresTablas(sesion(1)).contains(QStringLiteral("solo_plano")));
    QVERIFY(!nombresTablas(sesion(1)).contains(QStringLiteral("solo_prueba")));
}

// A table dropped through one window goes from that window's list only; the other server's
// table of the same name, and the other window's list, stay.
void TstDosVentanas::eliminarTablaEnUna()
{
    QVERIFY(nombresTablas(sesion(1)).contains(QStringLiteral("comun")));
    QVERIFY(fElegir(sesion(0).tablas, QStringLiteral("TABLE_NAME"), QStringLiteral("comun")));
    auto vistos = std::make_shared<QStringList>();
    responder(vistos, {pulsar(QMessageBox::Ok), pulsar(QMessageBox::Yes)});
    hijo<QAction>(ventana(0), "eliminar_tabla")->trigger();
    QCOMPARE(vistos->size(), 2);
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));

    QVERIFY(!v->existeTabla(QStringLiteral("comun")));
    QVERIFY(!nombresTablas(sesion(0)).contains(QStringLiteral("comun")));
    QVERIFY(nombresTablas(sesion(1)).contains(QStringLiteral("comun")));
    QCOMPARE(db::fFilas(m_sinTls->connection(),
                        QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_NAME = 'comun'"),
                        {QString()})
                 .front()
                 .value(0),
             QStringLiteral("1"));
}

void TstDosVentanas::completadoPropio_data()
{
    QTest::addColumn<int>("cual");
    QTest::addColumn<QString>("propia");
    QTest::addColumn<QString>("ajena");
    QTest::newRow("servidor de pruebas") << 0 << "solo_prueba" << "solo_plano";
    QTest::newRow("servidor sin TLS") << 1 << "solo_plano" << "solo_prueba";
}

// What completion offers in each window is read from that window's own server.
void TstDosVentanas::completadoPropio()
{
    QFETCH(int, cual);
    QFETCH(QString, propia);
    QFETCH(QString, ajena);
    CatalogoEsquema &catalogo = CatalogoEsquema::de(sesion(cual), kBase);
    QVERIFY(&catalogo != &CatalogoEsquema::de(sesion(1 - cual), kBase));
    catalogo.pPedir();
    QVERIFY(catalogo.fEsperar(20000));
    QVERIFY2(catalogo.ultimoError().isEmpty(), qPrintable(catalogo.ultimoError()));
    const std::shared_ptr<const db::EsquemaBase> esquema = catalogo.esquema();
    QVERIFY(esquema);
    QVERIFY(esquema->fTabla(propia));
    QVERIFY(!esquema->fTabla(ajena));
}

// "Cancelar" in one window stops that window's statement only: the other window's statement,
// running meanwhile on the other server, ends by itself with its own result.
void TstDosVentanas::cancelarEnUna()
{
    std::optional<QString> resultadoPlano;
    std::optional<QString> resultadoPrueba;
    QString errorPrueba;
    qint64 msPlano = -1;

    // While the plain server's window waits for its statement, the test server's window
    // starts one of its own and the user cancels that one.
    QTimer::singleShot(300, this, [&] {
        QTimer vigia;
        vigia.setInterval(10);
        connect(&vigia, &QTimer::timeout, &vigia, [&vigia] {
            const QList<dialogs::tFrmWait *> formas = dialogs::tFrmWait::all();
            for (dialogs::tFrmWait *f : formas) {
                if (f->isVisible() && f->prompt().contains(QStringLiteral("prueba"))) {
                    vigia.stop();
                    f->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
                    return;
                }
            }
        });
        vigia.start();
        try {
            dialogs::pEjecutarConEspera(sesion(0).cx, QStringLiteral("prueba"), [&](db::Connection &c) {
                resultadoPrueba = db::fFilas(c, QStringLiteral("SELECT SLEEP(30)"), {QString()}).front().value(0);
            });
        } catch (const db::DbError &e) {
            errorPrueba = e.message();
        }
    });
    QElapsedTimer reloj;
    reloj.start();
    DB_CHECK(dialogs::pEjecutarConEspera(sesion(1).cx, QStringLiteral("plano"), [&](db::Connection &c) {
        resultadoPlano = db::fFilas(c, QStringLiteral("SELECT SLEEP(2)"), {QString()}).front().value(0);
    }));
    msPlano = reloj.elapsed();

    // The cancelled one was stopped early (interrupted SLEEP gives 1, or the run reports it).
    QVERIFY(errorPrueba.size() > 0 || resultadoPrueba == QStringLiteral("1"));
    // The other one ran its whole course: SLEEP was not interrupted.
    QVERIFY(resultadoPlano);
    QCOMPARE(*resultadoPlano, QStringLiteral("0"));
    QVERIFY2(msPlano >= 1900, qPrintable(QString::number(msPlano)));
    QVERIFY(sesion(0).cx.isConnected());
    QVERIFY(sesion(1).cx.isConnected());
}

void TstDosVentanas::comandoSobreSuSeleccion_data()
{
    QTest::addColumn<int>("cual");
    QTest::addColumn<QString>("accion");
    QTest::addColumn<QString>("objeto");
    QTest::newRow("tabla, servidor de pruebas") << 0 << "estructura_tabla" << "solo_prueba";
    QTest::newRow("tabla, servidor sin TLS") << 1 << "estructura_tabla" << "solo_plano";
    QTest::newRow("procedimiento, servidor de pruebas") << 0 << "acEDITST" << "p_prueba";
    QTest::newRow("procedimiento, servidor sin TLS") << 1 << "acEDITST" << "p_plano";
}

// A command fired from a window's list opens its object in that window, on that window's
// session, and nothing in the other one.
void TstDosVentanas::comandoSobreSuSeleccion()
{
    QFETCH(int, cual);
    QFETCH(QString, accion);
    QFETCH(QString, objeto);
    Tfmain &m = ventana(cual);
    const bool esTabla = accion == QLatin1String("estructura_tabla");
    QVERIFY(esTabla ? fElegir(m.datos().tablas, QStringLiteral("TABLE_NAME"), objeto)
                    : fElegir(m.datos().proc, QStringLiteral("ROUTINE_NAME"), objeto));
    auto *a = m.findChild<QAction *>(accion);
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    a->trigger();
    QCoreApplication::processEvents();

    const QList<Tamdi *> propias = m.fVentanasHijas();
    QCOMPARE(propias.size(), 1);
    QCOMPARE(&propias.first()->datos(), &m.datos());
    if (esTabla) {
        auto *t = qobject_cast<schema::Tftabla *>(propias.first());
        QVERIFY(t);
        QCOMPARE(t->tabla(), objeto);
        QCOMPARE(Tamdi::fVentanasDeObjeto(m.datos(), TipoObjeto::Tabla, objeto), propias);
    } else {
        auto *p = qobject_cast<routines::TfST *>(propias.first());
        QVERIFY(p);
        QVERIFY2(p->m1->text().contains(objeto), qPrintable(p->m1->text()));
    }
    QVERIFY(ventana(1 - cual).fVentanasHijas().isEmpty());
    QVERIFY2(v->errores.isEmpty(), qPrintable(v->errores.join('\n')));
}

// A tool window exists once per session: each main window has its own, and asking again
// shows the one already open.
void TstDosVentanas::herramientaUnaPorSesion()
{
    hijo<QAction>(ventana(0), "ac2tablas")->trigger();
    hijo<QAction>(ventana(1), "ac2tablas")->trigger();
    hijo<QAction>(ventana(0), "ac2tablas")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(ventana(0).fVentanasHijas().size(), 1);
    QCOMPARE(ventana(1).fVentanasHijas().size(), 1);
    QVERIFY(ventana(0).fVentanasHijas().first() != ventana(1).fVentanasHijas().first());
    QCOMPARE(&ventana(1).fVentanasHijas().first()->datos(), &sesion(1));
}

// Closing one main window asks about its own unsaved texts only; the other window's text is
// not named, and a refused close leaves both as they were.
void TstDosVentanas::cerrarPreguntaPorLaSuya()
{
    QList<editor::TaMdiEdicion *> editores;
    for (int i = 0; i < 2; ++i) {
        auto *e = new editor::TaMdiEdicion(sesion(i));
        e->setWindowTitle(QStringLiteral("Texto de la ventana %1").arg(i));
        e->show();
        QTest::keyClicks(e->m1, QStringLiteral("SELECT %1").arg(i));
        editores << e;
    }
    QCoreApplication::processEvents();

    auto vistos = std::make_shared<QStringList>();
    auto textos = std::make_shared<QStringList>();
    responder(vistos, {[textos](QWidget *w) {
                  auto *box = qobject_cast<dialogs::tMsgSTBase *>(w);
                  QVERIFY(box);
                  *textos << box->Texto();
                  auto *boton = w->findChild<QPushButton *>(QStringLiteral("dtBtnCancel"));
                  QVERIFY(boton);
                  boton->click();
              }});
    QVERIFY(!ventana(1).close());
    QCOMPARE(textos->size(), 1);
    QVERIFY2(textos->first().contains(QStringLiteral("Texto de la ventana 1")), qPrintable(textos->first()));
    QVERIFY2(!textos->first().contains(QStringLiteral("Texto de la ventana 0")), qPrintable(textos->first()));
    QVERIFY(ventana(1).isVisible());
    QCOMPARE(ventana(0).fVentanasHijas().size(), 1);
    QCOMPARE(ventana(1).fVentanasHijas().size(), 1);
    for (editor::TaMdiEdicion *e : std::as_const(editores))
        e->pMarcarComoGuardado();
}

QTEST_MAIN(TstDosVentanas)
#include "tst_dosventanas.moc"
