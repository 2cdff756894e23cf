// A server error is read whole and points at its line: the log wraps long messages, and
// "at line N" marks that line of the statement in the editor, with the caret on it. The
// line numbers' margin fits every digit, and the program's own times are Spanish also on a
// system without a language.
#include "editor/LocaleTime.h"
#include "editor/LogPanel.h"
#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"
#include "editor/TfSC.h"

#include "EditorWindowFixture.h"
#include "Hijos.h"

#include <QAction>
#include <QtTest>

using editor::TfQuery;

// Inheriting the fixture privately gives every slot its helpers (abrirSesion, nuevaVentana, m_td)
// over the scratch database named in the constructor, without making them part of the test
// object's public face.
class TstErrorEnLinea : public QObject, private EditorWindowFixture<TfQuery> {
    Q_OBJECT

public:
    TstErrorEnLinea() : EditorWindowFixture(QStringLiteral("brenlo_tst_errorenlinea")) {}

private slots:
    void initTestCase();
    void lineaDelError_data();
    void lineaDelError();
    void scriptMarcaLaLinea_data();
    void scriptMarcaLaLinea();
    void margenCreceConLasLineas_data();
    void margenCreceConLasLineas();
    void horasEnCastellano_data();
    void horasEnCastellano();
};

void TstErrorEnLinea::initTestCase()
{
    // initTestCase runs once before the first slot, so every row of every data-driven slot shares
    // the one session opened here.
    abrirSesion();
}

void TstErrorEnLinea::lineaDelError_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("seleccionDesde");   // -1: no selection, the whole text runs
    // Zero-based editor line that must carry the error marker and the caret once the run fails.
    QTest::addColumn<int>("marcada");
    QTest::newRow("todo el texto") << "SELECT 1,\n  2\nFROM dual\nWHERE WHERE" << -1 << 3;
    QTest::newRow("selección desde la línea 3")
        << "-- otra cosa\nSELECT 5;\nSELECT 1,\n  2\nFROM dual\nWHERE WHERE" << 2 << 5;
}

void TstErrorEnLinea::lineaDelError()
{
    QFETCH(QString, texto);
    QFETCH(int, seleccionDesde);
    QFETCH(int, marcada);
    auto w = nuevaVentana();
    w->m1->setText(texto);
    // The caret starts at 0,0, so the caret check further down can only pass if the failed run
    // moved it to the marked line.
    w->m1->setCursorPosition(0, 0);
    if (seleccionDesde >= 0)
        w->m1->setSelection(seleccionDesde, 0, w->m1->lines() - 1, w->m1->text(w->m1->lines() - 1).size());
    hijo<QAction>(*w, "acAplicarSql")->trigger();
    // The action returns while the query still runs; qWaitFor spins the event loop for up to 60 s
    // until loading stops.
    QVERIFY(QTest::qWaitFor([&w] { return !w->q.isLoading(); }, 60000));

    const QString log = w->logPanel()->text();
    QVERIFY2(log.contains(QStringLiteral("at line ")), qPrintable(log));
    for (int linea = 0; linea < w->m1->lines(); ++linea)
        QCOMPARE(bool(w->m1->markersAtLine(linea) & (1 << TfQuery::marcaError)), linea == marcada);
    int linea = -1, columna = -1;
    w->m1->getCursorPosition(&linea, &columna);
    QCOMPARE(linea, marcada);

    // The log shows long messages wrapped.
    auto *vista = w->logPanel()->findChild<QsciScintilla *>(QStringLiteral("memoLogs"));
    QVERIFY(vista);
    QCOMPARE(vista->wrapMode(), QsciScintilla::WrapWord);

    // The next run takes the mark away.
    w->m1->setText(QStringLiteral("SELECT 1"));
    hijo<QAction>(*w, "acAplicarSql")->trigger();
    QVERIFY(QTest::qWaitFor([&w] { return !w->q.isLoading(); }, 60000));
    QCOMPARE(w->m1->markerFindNext(0, 1 << TfQuery::marcaError), -1);
    w->pMarcarComoGuardado();
}

void TstErrorEnLinea::scriptMarcaLaLinea_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("marcada");
    QTest::newRow("segunda sentencia") << "SELECT 1;\n\nSELECT 2,\n  3\nFROM dual\nWHERE WHERE;\nSELECT 4;" << 5;
    QTest::newRow("primera sentencia") << "\nSELECT\n  1 1 1;\nSELECT 2;" << 2;
}

void TstErrorEnLinea::scriptMarcaLaLinea()
{
    QFETCH(QString, texto);
    QFETCH(int, marcada);
    // The script window is built straight on the fixture's m_td and shown, so its editor is laid
    // out like a real one.
    editor::TfSC w(m_td);
    w.resize(900, 700);
    w.show();
    w.m1->setText(texto);
    // A false return reports that the script failed; the marker and caret checks below depend on
    // that failure.
    QVERIFY(!w.fEjecutarComoScript());
    for (int linea = 0; linea < w.m1->lines(); ++linea)
        QCOMPARE(bool(w.m1->markersAtLine(linea) & (1 << TfQuery::marcaError)), linea == marcada);
    int linea = -1, columna = -1;
    w.m1->getCursorPosition(&linea, &columna);
    QCOMPARE(linea, marcada);
    w.pMarcarComoGuardado();
}

void TstErrorEnLinea::margenCreceConLasLineas_data()
{
    QTest::addColumn<int>("lineas");
    QTest::addColumn<QString>("ultima");
    QTest::newRow("10") << 10 << "10";
    QTest::newRow("10000") << 10000 << "10000";
    QTest::newRow("123456") << 123456 << "123456";
}

void TstErrorEnLinea::margenCreceConLasLineas()
{
    QFETCH(int, lineas);
    QFETCH(QString, ultima);
    auto w = nuevaVentana();
    // n - 1 newlines make n lines: 9 newlines give 10 lines, so the widest number the margin must
    // show is exactly ultima.
    w->m1->setText(QString(lineas - 1, QLatin1Char('\n')));
    QCOMPARE(w->m1->lines(), lineas);
    // Margin 0 is the line-number margin; its width is in pixels.
    const long ancho = w->m1->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, 0UL);
    const QByteArray digitos = ultima.toLatin1();
    // SCI_TEXTWIDTH measures the digits in the line-number style, and the margin must be strictly
    // wider, e.g. 123456 needs all six digits plus room.
    const long necesario = w->m1->SendScintilla(QsciScintilla::SCI_TEXTWIDTH, QsciScintilla::STYLE_LINENUMBER,
                                                digitos.constData());
    QVERIFY2(ancho > necesario, qPrintable(QStringLiteral("%1 <= %2").arg(ancho).arg(necesario)));
    w->pMarcarComoGuardado();
}

void TstErrorEnLinea::horasEnCastellano_data()
{
    QTest::addColumn<QLocale>("sistema");
    QTest::addColumn<QString>("esperado");
    // 6 May 2024 shows as "6/5/24" under C as under Spanish, while German keeps its own
    // "06.05.24": only a locale without a language falls back to Spanish.
    QTest::newRow("C") << QLocale::c() << "6/5/24 15:04:05";
    QTest::newRow("es_ES") << QLocale(QLocale::Spanish, QLocale::Spain) << "6/5/24 15:04:05";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "06.05.24 15:04:05";
}

void TstErrorEnLinea::horasEnCastellano()
{
    QFETCH(QLocale, sistema);
    QFETCH(QString, esperado);
    // A default-built QLocale is the current default; restoring it before QCOMPARE matters because
    // a failing compare leaves the slot, and the test locale would otherwise stay for later rows.
    const QLocale antes;
    QLocale::setDefault(sistema);
    const QString dicho = editor::fFechaHoraLocal(QDateTime(QDate(2024, 5, 6), QTime(15, 4, 5)));
    QLocale::setDefault(antes);
    QCOMPARE(dicho, esperado);
}

QTEST_MAIN(TstErrorEnLinea)
#include "tst_errorenlinea.moc"
