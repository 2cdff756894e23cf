/*
 * Tests the find-next routine pBuscarSiguiente on a Scintilla editor holding mixed-case text with
 * letters outside ASCII. Each test gets a fresh editor, shown in init and deleted in cleanup. The
 * found cases search repeatedly from the start and check each selection in turn, then that focus
 * is back on the editor. The not-found cases have whenModal answer the message box with Enter,
 * then check its text and that the selection was left as it was.
 */
#include "ModalDriver.h"

#include "dialogs/EditorSearch.h"

#include <Qsci/qsciscintilla.h>

#include <QMessageBox>
#include <QTest>

using dialogs::pBuscarSiguiente;

class TestEditorSearch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findsInTurn_data();
    void findsInTurn();
    void notFound_data();
    void notFound();

private:
    QsciScintilla *m_editor = nullptr;
};

void TestEditorSearch::init()
{
    m_editor = new QsciScintilla;
    m_editor->setUtf8(true);
    // Letters outside ASCII take two bytes in the editor and one character in the search.
    m_editor->setText(QStringLiteral("SELECT ñandú FROM a;\nselect x from b ñ\nÑANDÚ"));
    m_editor->show();
    // The editor must be exposed, or the focus check at the end of findsInTurn could not pass.
    QVERIFY(QTest::qWaitForWindowExposed(m_editor));
}

void TestEditorSearch::cleanup()
{
    delete m_editor;
}

void TestEditorSearch::findsInTurn_data()
{
    QTest::addColumn<QString>("buscado");
    QTest::addColumn<QStringList>("hallados");   // the selection after each search
    // Each call goes on from the previous match and ignores case: "From" selects "FROM" on the
    // first line, then "from" on the second.
    QTest::newRow("any case") << "From" << QStringList{"FROM", "from"};
    QTest::newRow("letters beyond ascii") << "ÑANDú" << QStringList{"ñandú", "ÑANDÚ"};
}

void TestEditorSearch::findsInTurn()
{
    QFETCH(QString, buscado);
    QFETCH(QStringList, hallados);
    // Moving the cursor to the start makes every data row search from the beginning.
    m_editor->setCursorPosition(0, 0);
    for (const QString &hallado : hallados) {
        pBuscarSiguiente(m_editor, buscado);
        QCOMPARE(m_editor->selectedText(), hallado);
    }
    // QTRY_VERIFY keeps the event loop running, so focus handed back through later events is still
    // seen.
    QTRY_VERIFY(m_editor->hasFocus());
}

void TestEditorSearch::notFound_data()
{
    QTest::addColumn<QString>("buscado");
    QTest::newRow("after the last one") << "select";
    QTest::newRow("absent") << "WHERE";
    QTest::newRow("empty") << "";
}

void TestEditorSearch::notFound()
{
    QFETCH(QString, buscado);
    // The search starts after the selection: here, after the second "select".
    m_editor->setSelection(1, 0, 1, 6);
    QString mensaje;
    // The action is set up before the call, because pBuscarSiguiente blocks in the message box's
    // own event loop.
    modaldriver::whenModal([&](QWidget *box) {
        if (auto *m = qobject_cast<QMessageBox *>(box))
            mensaje = m->text();
        modaldriver::pressKey(box, Qt::Key_Return);
    });
    pBuscarSiguiente(m_editor, buscado);
    QCOMPARE(mensaje, QStringLiteral("No hay más coincidencias."));
    // A failed search keeps the selection where it was.
    QCOMPARE(m_editor->selectedText(), QStringLiteral("select"));
}

QTEST_MAIN(TestEditorSearch)
#include "tst_editorsearch.moc"
