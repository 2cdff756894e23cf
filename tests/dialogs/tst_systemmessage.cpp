/*
 * Checks the message box and input helpers. fMsgSistema turns a style word into QMessageBox
 * buttons, an icon and a default button, and returns an integer code for the button that ended the
 * box. showMessage and showInformation show a single Aceptar box. inputQuery and inputBox wrap
 * QInputDialog. Each test hooks the modal dialog through modaldriver, records its caption, text,
 * buttons and icon, ends it with a gesture or a click, and compares what the helper returned.
 * applicationTitle supplies the caption of every box and follows the application name.
 */
#include "ModalDriver.h"

#include "dialogs/InputHelper.h"
#include "dialogs/SystemMessage.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace dialogs;
using modaldriver::Gesture;

namespace {

// Sorting makes the comparison independent of the order QMessageBox lays buttons out in, which
// depends on the platform style.
QStringList buttonTexts(QMessageBox *box)
{
    QStringList texts;
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons)
        texts << button->text();
    texts.sort();
    return texts;
}

// Returns the first button whose text matches exactly, or nullptr; the caller's QVERIFY turns a
// miss into a test failure instead of a crash.
QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestSystemMessage : public QObject {
    Q_OBJECT
private slots:
    void applicationTitleFallsBack();
    void flagWords_data();
    void flagWords();
    void buttonCodes_data();
    void buttonCodes();
    void plainMessages();
    void inputQuery_data();
    void inputQuery();
    void inputBoxCancelled();
};

void TestSystemMessage::applicationTitleFallsBack()
{
    // applicationTitle follows QCoreApplication's name: after it is set to "Otra", the title is
    // "Otra".
    QCOMPARE(applicationTitle(), QStringLiteral("Brenlo Admin"));
    QCoreApplication::setApplicationName(QStringLiteral("Otra"));
    QCOMPARE(applicationTitle(), QStringLiteral("Otra"));
    // The name is restored because the later tests compare captions against applicationTitle.
    QCoreApplication::setApplicationName(QStringLiteral("Brenlo Admin"));
}

// For each style word: the buttons and icon shown, and what Enter, Esc and the close box
// answer (0: refused, the box stays open).
void TestSystemMessage::flagWords_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("enter");
    QTest::addColumn<int>("escape");
    QTest::addColumn<int>("closeBox");

    const int none = QMessageBox::NoIcon;
    // The low values pick the button set and the icon value is added on top. For example, 33 = 32
    // (question) + 1 (ok/cancel), and 36 = 32 + 4 (yes/no).
    QTest::newRow("0 ok") << 0 << QStringList{"Aceptar"} << none << 1 << 1 << 1;
    QTest::newRow("1 ok cancel") << 1 << QStringList{"Aceptar", "Cancelar"} << none << 1 << 2 << 2;
    // Abort/Retry/Ignore has no cancelling button, so Esc and the close box are refused, and Enter
    // answers 3 (Anular, the default).
    QTest::newRow("2 abort retry ignore")
        << 2 << QStringList{"Anular", "Omitir", "Reintentar"} << none << 3 << 0 << 0;
    QTest::newRow("3 yes no cancel") << 3 << QStringList{"Cancelar", "No", "Sí"} << none << 6 << 2 << 2;
    // Yes/No likewise refuses Esc and the close box; Enter picks Sí, code 6.
    QTest::newRow("4 yes no") << 4 << QStringList{"No", "Sí"} << none << 6 << 0 << 0;
    QTest::newRow("5 retry cancel") << 5 << QStringList{"Cancelar", "Reintentar"} << none << 4 << 2 << 2;
    QTest::newRow("16 ok error")
        << 16 << QStringList{"Aceptar"} << int(QMessageBox::Critical) << 1 << 1 << 1;
    QTest::newRow("33 ok cancel question")
        << 33 << QStringList{"Aceptar", "Cancelar"} << int(QMessageBox::Question) << 1 << 2 << 2;
    QTest::newRow("36 yes no question")
        << 36 << QStringList{"No", "Sí"} << int(QMessageBox::Question) << 6 << 0 << 0;
    QTest::newRow("48 warning") << 48 << QStringList{"Aceptar"} << int(QMessageBox::Warning) << 1 << 1 << 1;
    QTest::newRow("64 information")
        << 64 << QStringList{"Aceptar"} << int(QMessageBox::Information) << 1 << 1 << 1;
    // 0x100 and 0x200 move the default to the second or third button. 0x104 is yes/no with No as
    // default, so Enter gives 7. 0x203 is yes/no/cancel with Cancelar as default, so Enter gives
    // 2.
    QTest::newRow("yes no, second default") << 0x104 << QStringList{"No", "Sí"} << none << 7 << 0 << 0;
    QTest::newRow("yes no cancel, third default")
        << 0x203 << QStringList{"Cancelar", "No", "Sí"} << none << 2 << 2 << 2;
}

void TestSystemMessage::flagWords()
{
    QFETCH(int, flags);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);
    QFETCH(int, enter);
    QFETCH(int, escape);
    QFETCH(int, closeBox);

    // Each gesture ends the box, so the box is opened once per gesture.
    const QList<QPair<Gesture, int>> gestures = {
        {Gesture::Enter, enter}, {Gesture::Escape, escape}, {Gesture::CloseBox, closeBox}};
    for (const auto &[gesture, expected] : gestures) {
        QString caption, text;
        QStringList shown;
        int shownIcon = -1;
        // Passed to modaldriver::perform; when it reports a refused gesture, the returned code is
        // not compared.
        bool ignored = false;
        modaldriver::whenModal([&](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            shown = buttonTexts(box);
            shownIcon = box->icon();
            modaldriver::perform(box, gesture, &ignored);
        });
        const int result = fMsgSistema(QStringLiteral("¿Seguro?"), flags);
        QCOMPARE(caption, applicationTitle());
        QCOMPARE(text, QStringLiteral("¿Seguro?"));
        QCOMPARE(shown, buttons);
        QCOMPARE(shownIcon, icon);
        if (expected == 0) {
            QVERIFY2(ignored, "the box should refuse this gesture");
        } else {
            QVERIFY(!ignored);
            QCOMPARE(result, expected);
        }
    }
}

void TestSystemMessage::buttonCodes_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    // The codes are 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes and 7 No; Cancelar gives 2
    // in whichever set it appears.
    QTest::newRow("OK") << 1 << "Aceptar" << 1;
    QTest::newRow("Cancel") << 1 << "Cancelar" << 2;
    QTest::newRow("Abort") << 2 << "Anular" << 3;
    QTest::newRow("Retry") << 2 << "Reintentar" << 4;
    QTest::newRow("Ignore") << 2 << "Omitir" << 5;
    QTest::newRow("Yes") << 3 << "Sí" << 6;
    QTest::newRow("No") << 3 << "No" << 7;
    QTest::newRow("Cancel of yes no cancel") << 3 << "Cancelar" << 2;
}

void TestSystemMessage::buttonCodes()
{
    QFETCH(int, flags);
    QFETCH(QString, button);
    QFETCH(int, code);
    modaldriver::whenModal([&](QWidget *widget) {
        QAbstractButton *target = buttonWithText(qobject_cast<QMessageBox *>(widget), button);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
    });
    QCOMPARE(fMsgSistema(QStringLiteral("texto"), flags), code);
}

void TestSystemMessage::plainMessages()
{
    QString caption;
    QStringList buttons;
    int icon = -1;
    // One callback serves both boxes; Return presses their only button, Aceptar.
    auto look = [&](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        QVERIFY(box);
        caption = box->windowTitle();
        buttons = buttonTexts(box);
        icon = box->icon();
        modaldriver::pressKey(box, Qt::Key_Return);
    };
    modaldriver::whenModal(look);
    showMessage(QStringLiteral("Selecciona campos primero."));
    QCOMPARE(caption, applicationTitle());
    QCOMPARE(buttons, QStringList{"Aceptar"});
    // showMessage shows no icon, while showInformation shows the Information icon.
    QCOMPARE(icon, int(QMessageBox::NoIcon));

    // The callback is registered again for the second box.
    modaldriver::whenModal(look);
    showInformation(QStringLiteral("Listo"));
    QCOMPARE(buttons, QStringList{"Aceptar"});
    QCOMPARE(icon, int(QMessageBox::Information));
}

void TestSystemMessage::inputQuery_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("value");
    // Accepting returns true and "clientes" replaces the variable; cancelling returns false and
    // keeps "inicial".
    QTest::newRow("accepted") << true << true << "clientes";
    QTest::newRow("cancelled") << false << false << "inicial";
}

void TestSystemMessage::inputQuery()
{
    QFETCH(bool, accept);
    QFETCH(bool, result);
    QFETCH(QString, value);

    QString caption, prompt, shownValue;
    modaldriver::whenModal([&](QWidget *widget) {
        auto *dialog = qobject_cast<QInputDialog *>(widget);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        prompt = dialog->labelText();
        auto *edit = dialog->findChild<QLineEdit *>();
        shownValue = edit->text();
        // The line edit opens with the variable's value; selecting it makes the typed name replace
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("clientes"));
        modaldriver::pressKey(dialog, accept ? Qt::Key_Return : Qt::Key_Escape);
    });
    QString text = QStringLiteral("inicial");
    QCOMPARE(dialogs::inputQuery(QStringLiteral("Cambiar nombre tabla"),
                                 QStringLiteral("Ingrese el nombre de la tabla"), text),
             result);
    QCOMPARE(text, value);
    QCOMPARE(caption, QStringLiteral("Cambiar nombre tabla"));
    QCOMPARE(prompt, QStringLiteral("Ingrese el nombre de la tabla"));
    QCOMPARE(shownValue, QStringLiteral("inicial"));
}

void TestSystemMessage::inputBoxCancelled()
{
    // inputBox returns a string: with an empty default, Esc gives an empty string even after "x"
    // was typed, and Enter returns the typed text.
    modaldriver::whenModal([](QWidget *dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), QStringLiteral("x"));
        modaldriver::pressKey(dialog, Qt::Key_Escape);
    });
    QCOMPARE(inputBox(QStringLiteral("Campo a procesar ..."),
                      QStringLiteral("Ingrese el nombre del campo"), QString()),
             QString());
    modaldriver::whenModal([](QWidget *dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), QStringLiteral("id"));
        modaldriver::pressKey(dialog, Qt::Key_Return);
    });
    QCOMPARE(inputBox(QStringLiteral("Campo a procesar ..."),
                      QStringLiteral("Ingrese el nombre del campo"), QString()),
             QStringLiteral("id"));
}

QTEST_MAIN(TestSystemMessage)
#include "tst_systemmessage.moc"
