/*
 * Drives the text prompt, number prompt and text confirmation dialogs through their modal runs.
 * Each test hands modaldriver::whenModal a callback that receives the form once it is shown. The
 * callback records what the form displays, types input, and ends the form with a key, a button or
 * the close box. The test then calls the blocking helper and checks both its return value and the
 * variable it was given. TextPrompt is also built directly, without running it, to check its echo
 * mode, size and background colour.
 */
#include "ModalDriver.h"

#include "dialogs/NumberPrompt.h"
#include "dialogs/TextConfirmation.h"
#include "dialogs/TextPrompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace dialogs;

class TestPrompts : public QObject {
    Q_OBJECT
private slots:
    void pedirTexto_data();
    void pedirTexto();
    void pedirTextoPassword();
    void pedirTextoColour();
    void pedirNumero_data();
    void pedirNumero();
    void confirmarTexto_data();
    void confirmarTexto();
};

// How the prompt is ended: 0 Enter, 1 "Aceptar", 2 "Cancelar", 3 Esc, 4 close box.
void TestPrompts::pedirTexto_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("ending");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("value");
    // The typed text equals the example in the prompt, so accepted rows prove that the edit's
    // content is written back into the variable.
    QTest::newRow("enter") << "root@%" << 0 << true << "root@%";
    QTest::newRow("aceptar") << "root@%" << 1 << true << "root@%";
    // Accepting an empty edit still returns true and overwrites the variable with "", so empty
    // input is not treated as a cancel.
    QTest::newRow("aceptar empty") << "" << 1 << true << "";
    QTest::newRow("cancelar") << "root@%" << 2 << false << "antes";
    QTest::newRow("escape") << "root@%" << 3 << false << "antes";
    QTest::newRow("close box") << "root@%" << 4 << false << "antes";
}

void TestPrompts::pedirTexto()
{
    QFETCH(QString, typed);
    QFETCH(int, ending);
    QFETCH(bool, result);
    QFETCH(QString, value);

    // These are filled inside the callback and compared only after the helper returns, when the
    // form is already gone.
    QString caption, prompt, shown;
    modaldriver::whenModal([&](QWidget *form) {
        caption = form->windowTitle();
        prompt = form->findChild<QLabel *>(QStringLiteral("prompt"))->text();
        auto *edit = form->findChild<QLineEdit *>(QStringLiteral("edit"));
        shown = edit->text();
        // The edit opens showing the variable's current value; clearing it first makes the typed
        // text replace that value instead of adding to it.
        edit->clear();
        QTest::keyClicks(edit, typed);
        switch (ending) {
        case 0: modaldriver::pressKey(form, Qt::Key_Return); break;
        case 1: form->findChild<QPushButton *>(QStringLiteral("btnAceptar"))->click(); break;
        case 2: form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click(); break;
        case 3: modaldriver::pressKey(form, Qt::Key_Escape); break;
        default: form->close(); break;
        }
    });
    // This starting value is what the form must show, and it is what survives every cancelled row.
    QString text = QStringLiteral("antes");
    QCOMPARE(fPedirTexto(QStringLiteral("DEFINER"), QStringLiteral("Ejemplo: root@%"), text), result);
    QCOMPARE(text, value);
    QCOMPARE(caption, QStringLiteral("DEFINER"));
    QCOMPARE(prompt, QStringLiteral("Ejemplo: root@%"));
    QCOMPARE(shown, QStringLiteral("antes"));
}

void TestPrompts::pedirTextoPassword()
{
    for (bool password : {false, true}) {
        TextPrompt form(QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("secreto"),
                        QColor(), password);
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("edit"));
        QCOMPARE(edit->echoMode(), password ? QLineEdit::Password : QLineEdit::Normal);
        // The password flag changes only the echo mode; the form is 450x300 either way.
        QCOMPARE(form.size(), QSize(450, 300));
    }
}

void TestPrompts::pedirTextoColour()
{
    TextPrompt standard(QStringLiteral("c"), QStringLiteral("p"), QString(), QColor(), false);
    // With an invalid QColor the form keeps the stock palette, read here as Window equal to
    // Button; a valid colour becomes the Window colour.
    QCOMPARE(standard.palette().color(QPalette::Window),
             standard.palette().color(QPalette::Button));
    TextPrompt coloured(QStringLiteral("c"), QStringLiteral("p"), QString(), Qt::yellow, false);
    QCOMPARE(coloured.palette().color(QPalette::Window), QColor(Qt::yellow));
}

void TestPrompts::pedirNumero_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("number");
    QTest::newRow("accepted") << "250" << true << true << 250;
    // A leading minus sign is accepted, so -12 comes back exactly as typed.
    QTest::newRow("negative") << "-12" << true << true << -12;
    // The same digits are typed but Esc ends the form, so the value must stay at its initial 7.
    QTest::newRow("cancelled") << "250" << false << false << 7;
}

void TestPrompts::pedirNumero()
{
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(bool, result);
    QFETCH(int, number);

    int shown = -1;
    modaldriver::whenModal([&](QWidget *form) {
        auto *edit = form->findChild<QSpinBox *>(QStringLiteral("edit"));
        shown = edit->value();
        // The spin box shows the current 7; selecting it first makes the typed digits replace it
        // rather than join it.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        modaldriver::pressKey(form, accept ? Qt::Key_Return : Qt::Key_Escape);
    });
    int value = 7;
    QCOMPARE(fPedirNumero(QStringLiteral("Filas"), QStringLiteral("Cantidad"), value), result);
    QCOMPARE(value, number);
    QCOMPARE(shown, 7);
}

void TestPrompts::confirmarTexto_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("result");
    // The confirmation returns an int: 1 for Enter or Aceptar, and 2 for Cancelar, Esc or the
    // close box. Only one row passes a non-empty title, checking that the heading shows exactly
    // what was passed, empty included.
    QTest::newRow("enter") << "" << 0 << 1;
    QTest::newRow("aceptar") << "Titulo" << 1 << 1;
    QTest::newRow("cancelar") << "" << 2 << 2;
    QTest::newRow("escape") << "" << 3 << 2;
    QTest::newRow("close box") << "" << 4 << 2;
}

void TestPrompts::confirmarTexto()
{
    QFETCH(QString, title);
    QFETCH(int, ending);
    QFETCH(int, result);

    const QString sql = QStringLiteral("alter table t drop column c");
    QString caption, heading, memoText;
    bool editable = false;
    modaldriver::whenModal([&](QWidget *form) {
        caption = form->windowTitle();
        heading = form->findChild<QLabel *>(QStringLiteral("title"))->text();
        auto *memo = form->findChild<QPlainTextEdit *>(QStringLiteral("memo"));
        memoText = memo->toPlainText();
        // The SQL text must be shown unchanged in a memo that stays editable.
        editable = !memo->isReadOnly();
        switch (ending) {
        case 0: modaldriver::pressKey(form, Qt::Key_Return); break;
        case 1: form->findChild<QPushButton *>(QStringLiteral("btnAceptar"))->click(); break;
        case 2: form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click(); break;
        case 3: modaldriver::pressKey(form, Qt::Key_Escape); break;
        default: form->close(); break;
        }
    });
    QCOMPARE(fConfirmarTexto(sql, title), result);
    // The caption is always "Dialogo"; the title argument goes only to the heading label.
    QCOMPARE(caption, QStringLiteral("Dialogo"));
    QCOMPARE(heading, title);
    QCOMPARE(memoText, sql);
    QVERIFY(editable);
}

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
