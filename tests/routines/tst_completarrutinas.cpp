// The completion list in the procedure, function, trigger and event editors: one that
// opened by itself never types a template in when the user presses Enter.
#include "routines/TFEV.h"
#include "routines/TfFT.h"
#include "routines/TfST.h"
#include "routines/TfTG.h"

#include "editor/ListaCompletado.h"
#include "editor/SqlEditor.h"

#include "../editor/EditorWindowFixture.h"

using namespace routines;

class TstCompletarRutinas : public QObject, private EditorWindowFixture<TfST> {
    Q_OBJECT
public:
    TstCompletarRutinas() : EditorWindowFixture(QStringLiteral("brenlo_tst_completarrutinas")) {}

private slots:
    void initTestCase() { abrirSesion(); }
    void enterConListaAutomatica_data();
    void enterConListaAutomatica();
};

void TstCompletarRutinas::enterConListaAutomatica_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("procedimiento") << int(TipoObjeto::Procedimiento);
    QTest::newRow("funcion") << int(TipoObjeto::Funcion);
    QTest::newRow("trigger") << int(TipoObjeto::Trigger);
    QTest::newRow("evento") << int(TipoObjeto::Evento);
}

void TstCompletarRutinas::enterConListaAutomatica()
{
    QFETCH(int, tipo);
    std::unique_ptr<TaEditorRutina> w;
    switch (TipoObjeto(tipo)) {
    case TipoObjeto::Procedimiento:
        w = std::make_unique<TfST>(m_td);
        break;
    case TipoObjeto::Funcion:
        w = std::make_unique<TfFT>(m_td);
        break;
    case TipoObjeto::Trigger:
        w = std::make_unique<TfTG>(m_td);
        break;
    default:
        w = std::make_unique<TFEV>(m_td);
        break;
    }
    w->resize(900, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->m1->setText(QString());
    w->m1->setFocus();
    // A "2" and a pause open the templates by themselves; Enter is still the new line.
    QTest::keyClicks(w->m1, QStringLiteral("SELECT 1 LIMIT 2"));
    QVERIFY(QTest::qWaitFor([&w] { return w->listaCompletado()->isVisible(); }, 2000));
    QTest::keyClick(w->m1, Qt::Key_Return);
    QCOMPARE(w->m1->text(), QStringLiteral("SELECT 1 LIMIT 2\n"));
    QVERIFY(!w->listaCompletado()->isVisible());
    // After ";" nothing opens.
    QTest::keyClicks(w->m1, QStringLiteral("SELECT 'v2' AS total;"));
    QTest::qWait(800);
    QVERIFY(!w->listaCompletado()->isVisible());
    w->pMarcarComoGuardado();
}

QTEST_MAIN(TstCompletarRutinas)
#include "tst_completarrutinas.moc"
