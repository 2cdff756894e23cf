/*
 * Checks the SQL viewer opened by pVerTexto. The viewer joins the given lines with newlines into a
 * QsciScintilla editor with the SQL lexer, sized 900x600. Its editor ignores typed keys, btnCopiar
 * copies the whole text to the clipboard, and its Cerrar button ends the form with mrCancel.
 */
#include "ModalDriver.h"

#include "dialogs/FrmSynEdit.h"
#include "dialogs/ModalResult.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <QPushButton>
#include <QtTest>

using namespace dialogs;

class TestTextViewer : public QObject {
    Q_OBJECT
private slots:
    void showsLinesReadOnly();
    void copyTakesWholeText();
    void closeButtonEnds();
};

void TestTextViewer::showsLinesReadOnly()
{
    QString shown;
    bool readOnly = false;
    bool sqlLexer = false;
    QSize size;
    modaldriver::whenModal([&](QWidget *form) {
        auto *editor = form->findChild<QsciScintilla *>(QStringLiteral("SynEdit"));
        shown = editor->text();
        readOnly = editor->isReadOnly();
        sqlLexer = qobject_cast<QsciLexerSQL *>(editor->lexer()) != nullptr;
        size = form->size();
        // Typing into the read-only editor must leave its text unchanged; both readings are joined
        // with '|' so that a single comparison checks them.
        QTest::keyClicks(editor, QStringLiteral("zz"));
        shown += QLatin1Char('|') + editor->text();
        form->close();
    });
    pVerTexto(QStringList{"DROP PROCEDURE IF EXISTS p;", " ", "CREATE PROCEDURE p() BEGIN END"});
    // The three lines, including the " " one, are joined with "\n" and have no trailing newline.
    const QString text = QStringLiteral("DROP PROCEDURE IF EXISTS p;\n \nCREATE PROCEDURE p() BEGIN END");
    QCOMPARE(shown, text + QLatin1Char('|') + text);
    QVERIFY(readOnly);
    QVERIFY(sqlLexer);
    QCOMPARE(size, QSize(900, 600));
}

void TestTextViewer::copyTakesWholeText()
{
    // The clipboard is preset so that a copy that did nothing would leave "antes" behind.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    modaldriver::whenModal([](QWidget *form) {
        form->findChild<QPushButton *>(QStringLiteral("btnCopiar"))->click();
        form->close();
    });
    pVerTexto(QStringLiteral("SELECT 1;\nSELECT 2;"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("SELECT 1;\nSELECT 2;"));
}

void TestTextViewer::closeButtonEnds()
{
    tFrmSynEdit form;
    auto *close = form.findChild<QPushButton *>(QStringLiteral("btncerrar"));
    QCOMPARE(close->text(), QStringLiteral("Cerrar"));
    QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("btnCopiar"))->text(),
             QStringLiteral("Copiar"));
    // The form is built directly and run with exec, so the Cerrar button alone decides the result.
    modaldriver::whenModal([close](QWidget *) { close->click(); });
    QCOMPARE(form.exec(), int(mrCancel));
}

QTEST_MAIN(TestTextViewer)
#include "tst_textviewer.moc"
