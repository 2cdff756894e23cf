// The editor on a long script: what typing, completion, search and the parameter grid do
// at its end, the whole text read back while the buffer's gap lies inside it, the change
// signals the window follows, and the accessible interface with and without an assistive
// technology.
#include "editor/ListaCompletado.h"
#include "editor/ParamPanel.h"
#include "editor/SqlEditor.h"
#include "editor/TfSC.h"

#include "EditorWindowFixture.h"

#include <QAccessible>
#include <QSignalSpy>

using namespace editor;

namespace {

// About 4 MB of statements, each with a comment and a string.
QString fTextoLargo()
{
    QString texto;
    texto.reserve(4'200'000);
    for (int i = 0; i < 40000; ++i)
        texto += QStringLiteral("INSERT INTO clientes (id, nombre) VALUES (%1, 'cliente %1'); -- fila %1\n").arg(i);
    return texto;
}

const QString &textoLargo()
{
    static const QString texto = fTextoLargo();
    return texto;
}

// The caret at the end, shown there (a list opened while the view still scrolls to it
// closes again), as the user gets it after Ctrl+End.
void pAlFinal(SqlEditor *m1)
{
    m1->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    m1->setFocus();
    QTest::qWait(50);
}

} // namespace

class TstTextoLargo : public QObject, private EditorWindowFixture<TfSC> {
    Q_OBJECT
public:
    TstTextoLargo() : EditorWindowFixture(QStringLiteral("brenlo_tst_textolargo")) {}

private slots:
    void initTestCase();
    void completadoAlFinal();
    void mayusculasAlFinal();
    void busquedaAlFinal();
    void parametroAlFinal();
    void textoEnteroConElHuecoDentro_data();
    void textoEnteroConElHuecoDentro();
    void avisosDeCambio_data();
    void avisosDeCambio();
    void accesibilidad();
};

void TstTextoLargo::initTestCase()
{
    abrirSesion();
    if (QTest::currentTestFailed())
        return;
    DB_CHECK(m_esquema.exec("CREATE TABLE pedidos_largos (id INT PRIMARY KEY, total DECIMAL(10,2))"));
}

void TstTextoLargo::completadoAlFinal()
{
    auto w = nuevaVentana();
    w->m1->replaceWholeText(textoLargo());
    pAlFinal(w->m1);
    QTest::keyClicks(w->m1, QStringLiteral("SELECT * FROM pedidos_l"));
    QTest::keyClick(w->m1, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([&w] { return w->listaCompletado()->isVisible(); }, 10000));
    QCOMPARE(w->listaCompletado()->visibles(2), QStringList{QStringLiteral("pedidos_largos")});
    QTest::keyClick(w->m1, Qt::Key_Tab);
    QVERIFY(w->m1->wholeText().endsWith(QStringLiteral("\nSELECT * FROM pedidos_largos")));
    w->pMarcarComoGuardado();
}

void TstTextoLargo::mayusculasAlFinal()
{
    auto w = nuevaVentana();
    w->m1->replaceWholeText(textoLargo());
    pAlFinal(w->m1);
    QTest::keyClicks(w->m1, QStringLiteral("select id from"));
    QTest::keyClick(w->m1, Qt::Key_Space);
    QVERIFY(w->m1->wholeText().endsWith(QStringLiteral("\nSELECT id FROM ")));
    w->pMarcarComoGuardado();
}

void TstTextoLargo::busquedaAlFinal()
{
    auto w = nuevaVentana();
    w->m1->replaceWholeText(textoLargo());
    pAlFinal(w->m1);
    QTest::keyClicks(w->m1, QStringLiteral("-- palabra_buscada"));
    w->m1->setCursorPosition(0, 0);
    w->pBuscar(QStringLiteral("palabra_buscada"), false, true, false);
    int linea = 0, columna = 0;
    w->m1->getCursorPosition(&linea, &columna);
    QCOMPARE(linea, w->m1->lines() - 1);
    QCOMPARE(w->m1->selectedText(), QStringLiteral("palabra_buscada"));
    w->pMarcarComoGuardado();
}

void TstTextoLargo::parametroAlFinal()
{
    auto w = nuevaVentana();
    w->m1->replaceWholeText(textoLargo());
    pAlFinal(w->m1);
    QTest::keyClicks(w->m1, QStringLiteral("SELECT :parametro_final"));
    QTRY_COMPARE_WITH_TIMEOUT(w->paramPanel()->parameterNames(), QStringList{QStringLiteral(":parametro_final")}, 10000);
    w->pMarcarComoGuardado();
}

// An edit leaves the buffer's gap right after it: two insertions at one place leave it
// between the two copies, with a character of the inserted text on each side of it. The
// whole text read in place must not lose or split a character there.
void TstTextoLargo::textoEnteroConElHuecoDentro_data()
{
    QTest::addColumn<QString>("insertado");
    QTest::addColumn<int>("linea");
    QTest::newRow("ascii en medio") << QStringLiteral("abc") << 20000;
    QTest::newRow("ñ en medio") << QStringLiteral("ñ") << 20000;
    QTest::newRow("euro y emoji en medio") << QStringLiteral("€😀") << 20000;
    QTest::newRow("al principio") << QStringLiteral("ü") << 0;
    QTest::newRow("al final") << QStringLiteral("😀") << 40000;
}

void TstTextoLargo::textoEnteroConElHuecoDentro()
{
    QFETCH(QString, insertado);
    QFETCH(int, linea);
    SqlEditor m1;
    m1.setUtf8(true);
    m1.replaceWholeText(textoLargo());
    m1.insertAt(insertado, linea, 0);
    m1.insertAt(insertado, linea, 0);
    const long inicio = m1.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(linea));
    QCOMPARE(m1.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION), inicio + insertado.toUtf8().size());
    const QString esperado = m1.text();
    QVERIFY(esperado.contains(insertado + insertado));
    QCOMPARE(m1.wholeText(), esperado);
    QCOMPARE(m1.wholeBytes(), esperado.toUtf8());
}

// The window follows textChanged() (parameter scan, recovery copy) and linesChanged()
// (width of the line numbers): a keystroke's change is told once, after it is done, and so
// is a change made through the API.
void TstTextoLargo::avisosDeCambio_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<bool>("masLineas");
    QTest::newRow("letra") << "letra" << false;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("borrar") << "borrar" << false;
    QTest::newRow("Ctrl+Z") << "ctrl+z" << false;
    QTest::newRow("deshacer por la API") << "deshacer" << false;
    QTest::newRow("texto nuevo por la API") << "texto" << true;
}

void TstTextoLargo::avisosDeCambio()
{
    QFETCH(QString, accion);
    QFETCH(bool, masLineas);
    auto w = nuevaVentana();
    w->m1->replaceWholeText(QStringLiteral("SELECT 1;\nSELECT 2;"));
    pAlFinal(w->m1);
    QTest::keyClick(w->m1, Qt::Key_X);
    const int lineas = w->m1->lines();
    QSignalSpy texto(w->m1, &QsciScintilla::textChanged);
    QSignalSpy lineasSpy(w->m1, &QsciScintilla::linesChanged);
    QString textoAlAvisar;
    connect(w->m1, &QsciScintilla::textChanged, w.get(), [&textoAlAvisar, &w] { textoAlAvisar = w->m1->text(); });

    const bool pulsacion = accion != "deshacer" && accion != "texto";
    if (accion == "letra")
        QTest::keyClick(w->m1, Qt::Key_A);
    else if (accion == "enter")
        QTest::keyClick(w->m1, Qt::Key_Return);
    else if (accion == "borrar")
        QTest::keyClick(w->m1, Qt::Key_Backspace);
    else if (accion == "ctrl+z")
        QTest::keyClick(w->m1, Qt::Key_Z, Qt::ControlModifier);
    else if (accion == "deshacer")
        w->m1->undo();
    else
        w->m1->setText(QStringLiteral("SELECT 3;\nSELECT 4;\nSELECT 5;"));

    // Told at once, without waiting for the event loop.
    if (pulsacion)
        QCOMPARE(texto.count(), 1);
    else
        QVERIFY(texto.count() >= 1);
    QCOMPARE(textoAlAvisar, w->m1->text());
    QCOMPARE(w->m1->lines() > lineas, masLineas);
    QCOMPARE(lineasSpy.count() > 0, masLineas);
    if (pulsacion)
        QCOMPARE(lineasSpy.count(), masLineas ? 1 : 0);
    w->pMarcarComoGuardado();
}

// Without an assistive technology the editor's accessible interface is a plain one, which
// costs nothing per keystroke; once one is active it reads the text as the component does,
// and the change signals keep coming once each.
void TstTextoLargo::accesibilidad()
{
    auto w = nuevaVentana();
    w->m1->replaceWholeText(QStringLiteral("SELECT 'añb'"));
    QAccessibleInterface *plano = QAccessible::queryAccessibleInterface(w->m1);
    QVERIFY(plano);
    QVERIFY(!plano->textInterface());

    QAccessible::setActive(true);
    const auto apagar = qScopeGuard([] { QAccessible::setActive(false); });
    QAccessibleInterface *completo = QAccessible::queryAccessibleInterface(w->m1);
    QVERIFY(completo && completo->textInterface());
    QCOMPARE(completo->textInterface()->characterCount(), 12);
    QCOMPARE(completo->textInterface()->text(8, 11), QStringLiteral("añb"));

    QSignalSpy texto(w->m1, &QsciScintilla::textChanged);
    pAlFinal(w->m1);
    QTest::keyClick(w->m1, Qt::Key_X);
    QCoreApplication::processEvents();
    QCOMPARE(texto.count(), 1);
    QCOMPARE(completo->textInterface()->characterCount(), 13);

    QAccessible::setActive(false);
    QAccessibleInterface *deNuevo = QAccessible::queryAccessibleInterface(w->m1);
    QVERIFY(deNuevo && !deNuevo->textInterface());
    w->pMarcarComoGuardado();
}

QTEST_MAIN(TstTextoLargo)
#include "tst_textolargo.moc"
