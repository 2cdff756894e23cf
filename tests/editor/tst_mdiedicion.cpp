/*
 * Drives the editor window base TaMdiEdicion through its text control m1 with real key clicks,
 * drag events and answered modal dialogs, then checks the resulting text, caret, styles, status
 * panels and files. Every window is built on the one shared Td. initTestCase points the
 * process-wide RecoveryStore at a subfolder of the temporary folder m_dir, and must run before
 * recuperacion reads that folder; autoguardado saves its file in the same temporary folder. A
 * modal prompt is answered by a callback that modaldriver::whenModal registers before the action
 * that opens it. Tests that leave edited text either call pMarcarComoGuardado or answer the close
 * prompt before the window goes away.
 */
#include "editor/HistoryPanel.h"
#include "editor/LogPanel.h"
#include "editor/ParamPanel.h"
#include "editor/RecoveryStore.h"
#include "editor/SqlEditor.h"
#include "editor/TaMdiEdicion.h"

#include "dialogs/Beep.h"
#include "forms/Td.h"

#include "../dialogs/ModalDriver.h"
#include "TestServer.h"

#include <Qsci/qscilexersql.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using editor::TaMdiEdicion;

// The editor window base: marks, line commands, typing, drops, autosave, key scope,
// recovery and the script handlers.
class TstMdiEdicion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void marcas_data();
    void marcas();
    void duplicarLinea_data();
    void duplicarLinea();
    void mayusculasAlEscribir_data();
    void mayusculasAlEscribir();
    void nombresEntreComillasInvertidas_data();
    void nombresEntreComillasInvertidas();
    void soltarConAlias_data();
    void soltarConAlias();
    void autoguardado();
    void ctrlAEnSuVentana();
    void textoAEjecutar_data();
    void textoAEjecutar();
    void panelDeTiempos();
    void recuperacion();
    void scriptInformaEnElLog();

private:
    // The single context every TaMdiEdicion here is built on; scriptInformaEnElLog also points its
    // cx at a scratch schema.
    Td m_td;
    // Holds autoguardado.sql and the recovery subfolder, and is removed together with the test
    // object.
    QTemporaryDir m_dir;
};

namespace {

// The file texts the recovery store holds now (this run's lock file aside).
QStringList textosRecuperados(const QString &folder)
{
    // Each remaining file is read whole as UTF-8; a file that cannot be opened is skipped instead
    // of failing, so callers only search texts that could be read.
    QStringList texts;
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString &name : files) {
        // Matching on the suffix skips every lock file, not just one by name, so no lock file's
        // content is ever taken for a recovered text.
        if (name.endsWith(QLatin1String(".lock")))
            continue;
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            texts << QString::fromUtf8(file.readAll());
    }
    return texts;
}

// Gives the caret's 0-based line; the column is read only because getCursorPosition fills both.
int lineaDelCursor(TaMdiEdicion &w)
{
    int line = 0;
    int index = 0;
    w.m1->getCursorPosition(&line, &index);
    return line;
}

} // namespace

void TstMdiEdicion::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before any window exists, so every recovery file these tests cause lands where
    // textosRecuperados looks.
    editor::RecoveryStore::instance().setFolder(m_dir.filePath(QStringLiteral("recovery")));
}

void TstMdiEdicion::marcas_data()
{
    // Lines counted from 1, as the user sees them.
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("beeps");
    // With marks on 3 and 10 and the caret on 12, no mark lies below, so F7 goes round to 3; the
    // Shift rows mirror this upward (caret 2 goes round to 10).
    QTest::newRow("F7 wraps to the first mark") << QList<int>{3, 10} << 12 << int(Qt::NoModifier) << 3 << false;
    QTest::newRow("F7 next mark below") << QList<int>{3, 10} << 4 << int(Qt::NoModifier) << 10 << false;
    QTest::newRow("Shift+F7 wraps to the last mark") << QList<int>{3, 10} << 2 << int(Qt::ShiftModifier) << 10 << false;
    QTest::newRow("Shift+F7 previous mark") << QList<int>{3, 10} << 9 << int(Qt::ShiftModifier) << 3 << false;
    QTest::newRow("no marks beeps and stays") << QList<int>{} << 5 << int(Qt::NoModifier) << 5 << true;
}

void TstMdiEdicion::marcas()
{
    QFETCH(QList<int>, marked);
    QFETCH(int, caret);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    QFETCH(bool, beeps);

    int beepCount = 0;
    // The beep handler is swapped for a counter and the old one kept; it is put back before the
    // first QCOMPARE, which returns early on failure.
    const dialogs::BeepHandler previous = dialogs::setBeepHandler([&beepCount](int, int) { ++beepCount; });
    TaMdiEdicion w(m_td);
    QStringList lines;
    // Fifteen lines, so every mark and caret in the data rows is a real line.
    for (int i = 1; i <= 15; ++i)
        lines << QStringLiteral("linea %1").arg(i);
    w.m1->setText(lines.join(QLatin1Char('\n')));
    // pAlternarMarca and tieneMarca take 0-based lines, hence line - 1 on the 1-based data.
    for (int line : std::as_const(marked))
        w.pAlternarMarca(line - 1);
    for (int line : std::as_const(marked))
        QVERIFY(w.tieneMarca(line - 1));
    w.m1->setCursorPosition(caret - 1, 3);
    // F7 goes to m1 as a key event, so the window's own key handling picks the target mark.
    QTest::keyClick(w.m1, Qt::Key_F7, Qt::KeyboardModifiers(modifiers));
    dialogs::setBeepHandler(previous);

    QCOMPARE(lineaDelCursor(w) + 1, expected);
    QCOMPARE(beepCount, beeps ? 1 : 0);
    // pQuitarMarcas clears every mark in one call; the same lines that were set are checked again.
    w.pQuitarMarcas();
    for (int line : std::as_const(marked))
        QVERIFY(!w.tieneMarca(line - 1));
}

void TstMdiEdicion::duplicarLinea_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("selection");   // line from, index from, line to, index to; or the caret
    QTest::addColumn<QString>("expected");
    const QString five = QStringLiteral("l1\nl2\nl3\nl4\nl5");
    // (1,0)-(3,0) ends at column 0 of l4, so only l2 and l3 are copied, and the copy goes right
    // after l3.
    QTest::newRow("selection ending at column 1 leaves its last line out")
        << five << QList<int>{1, 0, 3, 0} << QStringLiteral("l1\nl2\nl3\nl2\nl3\nl4\nl5");
    // (1,1)-(2,1) ends inside l3, so l3 counts and the same two lines are copied.
    QTest::newRow("selection inside its last line counts it")
        << five << QList<int>{1, 1, 2, 1} << QStringLiteral("l1\nl2\nl3\nl2\nl3\nl4\nl5");
    QTest::newRow("caret line") << five << QList<int>{1, 1} << QStringLiteral("l1\nl2\nl2\nl3\nl4\nl5");
    // The last line has no newline after it, and its copy must still become a line of its own.
    QTest::newRow("last line") << QStringLiteral("a\nb") << QList<int>{1, 1} << QStringLiteral("a\nb\nb");
}

void TstMdiEdicion::duplicarLinea()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, selection);
    QFETCH(QString, expected);

    TaMdiEdicion w(m_td);
    w.m1->setText(text);
    // Four numbers set a selection, two set only the caret.
    if (selection.size() == 4)
        w.m1->setSelection(selection[0], selection[1], selection[2], selection[3]);
    else
        w.m1->setCursorPosition(selection[0], selection[1]);
    QTest::keyClick(w.m1, Qt::Key_D, Qt::ControlModifier);

    QCOMPARE(w.m1->text(), expected);
    // The caret and the selection stay where they were.
    int l1 = -1, i1 = -1, l2 = -1, i2 = -1;
    if (selection.size() == 4) {
        w.m1->getSelection(&l1, &i1, &l2, &i2);
        // Compared in the order setSelection took the values, so a selection that moved with the
        // inserted copy fails here.
        QCOMPARE((QList<int>{l1, i1, l2, i2}), selection);
    } else {
        w.m1->getCursorPosition(&l1, &i1);
        QCOMPARE((QList<int>{l1, i1}), selection);
    }
}

void TstMdiEdicion::mayusculasAlEscribir_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("keyword") << "select " << "SELECT ";
    // select2 is another word, not the keyword, and stays lower case.
    QTest::newRow("keyword with digits") << "select2 " << "select2 ";
    // After an opened quote the word is inside a string and keeps its case.
    QTest::newRow("inside quotes") << "x = 'select " << "x = 'select ";
    QTest::newRow("two keywords") << "select a from " << "SELECT a FROM ";
    // The same input as the keyword row; its tag alone makes the test put styled text below the
    // typing point.
    QTest::newRow("above styled text") << "select " << "SELECT ";
}

void TstMdiEdicion::mayusculasAlEscribir()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    TaMdiEdicion w(m_td);
    // Typed at the top of a script whose lines below are styled already.
    const QString below = QTest::currentDataTag() == QByteArray("above styled text")
        ? QStringLiteral("\n-- ñandú 😀\nSELECT 'x';\n").repeated(50) : QString();
    w.m1->setText(below);
    // SCI_COLOURISE from 0 to -1 styles the whole document at once, so the text below is styled
    // before the first key arrives.
    w.m1->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    w.m1->setCursorPosition(0, 0);
    QTest::keyClicks(w.m1, typed);
    // Comparing with expected + below shows only the typed word changed case and nothing below
    // moved or changed.
    QCOMPARE(w.m1->text(), expected + below);
    // The caret stays after the typed blank.
    QCOMPARE(w.m1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), long(expected.size()));
}

void TstMdiEdicion::nombresEntreComillasInvertidas_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quote inside") << "SELECT * FROM `o'neil` LIMIT 10";
    QTest::newRow("double quote inside") << "SELECT * FROM `say\"hi` LIMIT 10";
    // A doubled backquote does not end the name, so the single quote after it is still inside the
    // name.
    QTest::newRow("doubled backquote") << "SELECT * FROM `a``b'c` LIMIT 10";
}

void TstMdiEdicion::nombresEntreComillasInvertidas()
{
    QFETCH(QString, text);
    TaMdiEdicion w(m_td);
    w.m1->setText(text);
    w.m1->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    // The first backquote opens the name, so nombre + 1 is the name's first character.
    const qsizetype nombre = text.indexOf(QLatin1Char('`'));
    const qsizetype limit = text.indexOf(QStringLiteral("LIMIT"));
    const auto estilo = [&w](qsizetype at) {
        return int(w.m1->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
    };
    // The name must be styled QuotedIdentifier and LIMIT after it must still be a Keyword; a quote
    // inside the name that opened a string running to the end would fail the second check.
    QCOMPARE(estilo(nombre + 1), int(QsciLexerSQL::QuotedIdentifier));
    QCOMPARE(estilo(limit), int(QsciLexerSQL::Keyword));
    // Marks the text as saved, so the window destroyed at scope end has no unsaved text.
    w.pMarcarComoGuardado();
}

void TstMdiEdicion::soltarConAlias_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("answer");   // empty: the prompt is cancelled
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("clipboardAfter");
    QTest::newRow("alias") << "SELECT * FROM clientes" << "c" << "SELECT * FROM clientes c" << "";
    // Column prefixes equal to the table name are rewritten to the alias: clientes.id becomes
    // c.id.
    QTest::newRow("qualified columns")
        << "SELECT clientes.id FROM clientes" << "c" << "SELECT c.id FROM clientes c" << "";
    // Cancelled: the editor stays empty and the clipboard keeps the statement.
    QTest::newRow("cancelled") << "SELECT * FROM clientes" << "" << "" << "SELECT * FROM clientes";
    // Without FROM no prompt may appear; the text goes in unchanged and the clipboard ends empty.
    QTest::newRow("no table") << "nombre, apellido" << "" << "nombre, apellido" << "";
}

void TstMdiEdicion::soltarConAlias()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    QFETCH(QString, clipboardAfter);

    TaMdiEdicion w(m_td);
    // The clipboard, not the dragged data, supplies what the drop inserts.
    QApplication::clipboard()->setText(clipboard);
    QString prompted;
    // Only texts with FROM get a dialog answerer, because the others must drop without any prompt.
    if (clipboard.contains(QLatin1String("FROM"))) {
        modaldriver::whenModal([&](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>();
            // Kept as "title|text" so one comparison checks both the prompt's title and the table
            // name it proposes.
            prompted = dialog->windowTitle() + QLatin1Char('|') + (edit ? edit->text() : QString());
            if (answer.isEmpty()) {
                // Escape cancels the prompt, so nothing is inserted.
                modaldriver::pressKey(dialog, Qt::Key_Escape);
                return;
            }
            // The answer replaces the proposed text before Return accepts it.
            edit->setText(answer);
            modaldriver::pressKey(dialog, Qt::Key_Return);
        });
    }
    QMimeData drag;
    // Dragged text that must never appear in the editor, showing that the clipboard is what gets
    // inserted.
    drag.setText(QStringLiteral("ignored"));
    // As a drag from the main window's lists arrives: it enters, then drops.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.m1->viewport(), &enter);
    // In Qt a widget receives a drop only after accepting the drag enter, so the enter must be
    // accepted.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.m1->viewport(), &drop);

    if (clipboard.contains(QLatin1String("FROM")))
        QCOMPARE(prompted, QStringLiteral("ALIAS|clientes"));
    QCOMPARE(w.m1->text(), expected);
    QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
}

void TstMdiEdicion::autoguardado()
{
    const QString path = m_dir.filePath(QStringLiteral("autoguardado.sql"));
    // Heap-allocated and tracked with QPointer, because the window is closed through close() at
    // the end and not at scope exit.
    QPointer<TaMdiEdicion> w = new TaMdiEdicion(m_td);
    w->m1->setText(QStringLiteral("CREATE PROCEDURE p_auto() BEGIN END"));
    // The save dialog is answered by choosing the temporary path; the checks inside run in the
    // callback while the dialog is shown.
    modaldriver::whenModal([path](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(files);
        QCOMPARE(files->windowTitle(), QStringLiteral("Guardar Archivo SQL"));
        files->selectFile(path);
        static_cast<QDialog *>(files)->accept();   // as the dialog's "Guardar" does
    });
    // Triggering acSaveFile opens the dialog modally; the callback registered above answers it.
    w->findChild<QAction *>(QStringLiteral("acSaveFile"))->trigger();
    QCOMPARE(w->archivo(), path);
    // The title becomes the procedure name from the CREATE PROCEDURE text, not the file name.
    QCOMPARE(w->windowTitle(), QStringLiteral("p_auto"));

    w->m1->setCursorPosition(0, 0);
    // One keystroke after saving shows the pending message at once in status panel 0.
    QTest::keyClick(w->m1, Qt::Key_X);
    QCOMPARE(w->textoPanel(0), QStringLiteral("Grabando archivo si existe ..."));
    auto fileText = [path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // Waited for up to 6 s: the file catches up with the editor after the keystroke, not during
    // it.
    QTRY_COMPARE_WITH_TIMEOUT(fileText(), w->m1->text(), 6000);
    QTRY_COMPARE_WITH_TIMEOUT(w->textoPanel(0), QStringLiteral("Listo !!!"), 6000);

    // Deleted on disk: the next ticks skip it silently.
    QVERIFY(QFile::remove(path));
    QTest::keyClick(w->m1, Qt::Key_Y);
    QCOMPARE(w->textoPanel(0), QStringLiteral("Grabando archivo si existe ..."));
    QTRY_COMPARE_WITH_TIMEOUT(w->textoPanel(0), QStringLiteral("Listo !!!"), 6000);
    // A deleted file is not written again, and no dialog asks about it.
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QApplication::activeModalWidget());

    modaldriver::whenModal([](QWidget *dialog) {
        // The lookup tolerates a dialog without dtBtnNo; when the button is there, clicking it
        // discards the unsaved text.
        if (auto *descartar = dialog->findChild<QPushButton *>(QStringLiteral("dtBtnNo")))
            descartar->click();
    });
    QVERIFY(w->close());
}

void TstMdiEdicion::ctrlAEnSuVentana()
{
    QMainWindow main;
    int logins = 0;
    auto *login = new QAction(QStringLiteral("Conectar con servidor"), &main);
    // A Ctrl+A action on the main window, to show which widget's focus lets it fire.
    login->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    main.addAction(login);
    connect(login, &QAction::triggered, &main, [&logins] { ++logins; });
    auto *central = new QWidget(&main);
    auto *layout = new QVBoxLayout(central);
    auto *button = new QPushButton(QStringLiteral("lista"), central);
    auto *area = new QMdiArea(central);
    layout->addWidget(button);
    layout->addWidget(area);
    main.setCentralWidget(central);
    auto *w = new TaMdiEdicion(m_td);
    area->addSubWindow(w);
    w->m1->setText(QStringLiteral("SELECT 1"));
    main.show();
    // Shortcuts only reach an active window, so activation is waited for before any key.
    QVERIFY(QTest::qWaitForWindowActive(&main));

    w->m1->setFocus();
    QTRY_VERIFY(w->m1->hasFocus());
    // Inside the editor Ctrl+A selects all text and must not reach the main window's action.
    QTest::keyClick(w->m1, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w->m1->selectedText(), QStringLiteral("SELECT 1"));
    QCOMPARE(logins, 0);

    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    // From a widget outside the editor the same keys fire the action exactly once.
    QTest::keyClick(button, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(logins, 1);
    w->pMarcarComoGuardado();
}

void TstMdiEdicion::textoAEjecutar_data()
{
    QTest::addColumn<QString>("typed");      // typed over the whole text, selected first
    QTest::addColumn<bool>("selectTail");    // then select from "FROM" to the end
    QTest::addColumn<QString>("expected");
    QTest::newRow("selection typed over") << "SELECT 3" << false << "SELECT 3";
    QTest::newRow("selection erased") << "" << false << "";
    // After typing "SELECT a FROM t", FROM starts at index 9 and the size is 15, so the new
    // selection is "FROM t".
    QTest::newRow("new selection") << "SELECT a FROM t" << true << "FROM t";
}

void TstMdiEdicion::textoAEjecutar()
{
    QFETCH(QString, typed);
    QFETCH(bool, selectTail);
    QFETCH(QString, expected);

    TaMdiEdicion w(m_td);
    w.m1->setText(QStringLiteral("SELECT * FROM clientes"));
    // Everything selected, so typing or Delete replaces the whole text.
    w.m1->selectAll(true);
    if (typed.isEmpty())
        QTest::keyClick(w.m1, Qt::Key_Delete);
    else
        QTest::keyClicks(w.m1, typed);
    if (selectTail)
        w.m1->setSelection(0, typed.indexOf(QStringLiteral("FROM")), 0, int(typed.size()));
    // A selection replaced by typing leaves nothing selected: the run takes the whole text.
    QCOMPARE(w.fCambiarParametros(w.m1), expected);
    w.pMarcarComoGuardado();
}

void TstMdiEdicion::panelDeTiempos()
{
    TaMdiEdicion w(m_td);
    // A window wide enough that the status bar has room for the timing panel.
    w.resize(1100, 600);
    const QString timing = QStringLiteral("Inicio: 10:04:05.120 - Final: 10:04:06.372 - Duración: 1.252 segundos");
    w.setTextoPanel(2, timing);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The last panel is wide enough for the whole timing text of a run.
    const QList<QLabel *> labels = w.findChild<QStatusBar *>(QStringLiteral("stbar"))->findChildren<QLabel *>();
    QLabel *panel = nullptr;
    for (QLabel *label : labels) {
        if (label->text() == timing)
            panel = label;
    }
    QVERIFY(panel);
    // Retried until layout settles after the window is exposed, since widths can change after
    // showing.
    QTRY_VERIFY(panel->width() >= panel->fontMetrics().horizontalAdvance(timing));
    w.pMarcarComoGuardado();
}

void TstMdiEdicion::recuperacion()
{
    // The folder set in initTestCase.
    const QString folder = editor::RecoveryStore::instance().folder();
    QPointer<TaMdiEdicion> w = new TaMdiEdicion(m_td);
    const QString texto = QStringLiteral("SELECT 'nunca guardado'");
    // Typed text reaches the store within 5 s with no save or store call from the test.
    QTest::keyClicks(w->m1, texto);
    QTRY_VERIFY_WITH_TIMEOUT(textosRecuperados(folder).join(QString()).contains(texto), 5000);

    QString asked;
    modaldriver::whenModal([&asked](QWidget *dialog) {
        // The discard button's text is recorded before clicking it.
        asked = dialog->findChild<QPushButton *>(QStringLiteral("dtBtnNo"))->text();
        dialog->findChild<QPushButton *>(QStringLiteral("dtBtnNo"))->click();
    });
    QVERIFY(w->close());
    QCOMPARE(asked, QStringLiteral("DESCARTAR"));
    // Discarding on close removes the window's text from the store.
    QVERIFY(!textosRecuperados(folder).join(QString()).contains(texto));

    // Cancelled, the window stays and so does its text.
    QPointer<TaMdiEdicion> w2 = new TaMdiEdicion(m_td);
    w2->m1->setText(texto);
    // Writes the text to the store at once, so nothing has to be waited for here.
    w2->pGuardarRecuperacion();
    modaldriver::whenModal([](QWidget *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("dtBtnCancel"))->click();
    });
    // Cancel makes close() return false and leaves the recovery text in place.
    QVERIFY(!w2->close());
    QVERIFY(textosRecuperados(folder).join(QString()).contains(texto));
    // Once marked as saved, close() succeeds and the recovery text is removed.
    w2->pMarcarComoGuardado();
    QVERIFY(w2->close());
    QVERIFY(!textosRecuperados(folder).join(QString()).contains(texto));
}

void TstMdiEdicion::scriptInformaEnElLog()
{
    // A scratch schema for this test alone; the window runs its statements on m_td.cx connected to
    // it.
    testsupport::ScratchSchema schema(QStringLiteral("brenlo_tst_mdiedicion"));
    DB_CHECK(testsupport::connectTo(m_td.cx, schema.name()));
    TaMdiEdicion w(m_td);

    // Two statements separated by $$; the first creates t1 and the second names a missing table.
    w.m1->setText(QStringLiteral("CREATE TABLE t1 (id INT)$$\nINSERT INTO tabla_que_no_existe VALUES (1)$$"));
    QVERIFY(!w.fEjecutarComoScript());
    QVERIFY(w.logPanel()->text().contains(QStringLiteral("ERROR: ")));
    QVERIFY(w.logPanel()->text().contains(QStringLiteral("tabla_que_no_existe")));
    QCOMPARE(w.logPanel()->btnresultado8()->text(), QStringLiteral("Error !!!"));
    // A failed script does not enter the history.
    QCOMPARE(w.historyPanel()->count(), 0);

    // A later successful run reports again, and enters the history.
    w.m1->setText(QStringLiteral("insert into t1 values (:id)"));
    // Scanned and given :id = 7 before the run, as the panel would be after the user fills it in.
    w.paramPanel()->pEscanear(w.m1->text());
    w.paramPanel()->setValue(QStringLiteral(":id"), QStringLiteral("7"));
    QVERIFY(w.fEjecutarComoScript());
    QVERIFY(w.logPanel()->text().contains(QStringLiteral("EXITO: ")));
    QCOMPARE(w.logPanel()->btnresultado8()->text(), QStringLiteral("Exito !!!"));
    QCOMPARE(w.historyPanel()->count(), 1);
    // The editor text comes back with its keywords upper-cased; t1 and :id keep their case.
    QCOMPARE(w.m1->text(), QStringLiteral("INSERT INTO t1 VALUES (:id)"));
    // A separate query checks that the value from the panel reached the server.
    db::Query check(&m_td.cx);
    check.setSql(QStringLiteral("SELECT COUNT(*) AS n FROM t1 WHERE id = 7"));
    DB_CHECK(check.open());
    QCOMPARE(check.fieldByName(QStringLiteral("n")).asInteger(), 1);
    w.pMarcarComoGuardado();
}

QTEST_MAIN(TstMdiEdicion)
#include "tst_mdiedicion.moc"
