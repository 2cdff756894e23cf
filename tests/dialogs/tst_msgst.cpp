/*
 * Tests the message box fMsgST, its dialog class tMsgST and the fMsgExito, fMsgError and
 * fMsgPregunta wrappers. The checks cover which buttons each flag set shows, what Enter, Esc, the
 * close box and clicks return, and the caption, background and beeps of each kind. They also cover
 * the info label and the fixed layout. init routes beeps to a handler that records "hertz/ms"
 * strings in m_tones, and cleanup removes it. Blocking calls are driven by modaldriver::whenModal,
 * set up before each call. tMsgST boxes are also built directly and shown, since its kind only
 * takes effect on show.
 */
#include "ModalDriver.h"

#include "dialogs/Beep.h"
#include "dialogs/ModalResult.h"
#include "dialogs/MsgST.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace dialogs;
using modaldriver::Gesture;

namespace {

// Object names of the four buttons, in the order buttonsShown reports them; the expected caption
// lists follow this order.
const QStringList kButtonNames = {QStringLiteral("dtBtnAceptar"), QStringLiteral("dtBtnCancel"),
                                  QStringLiteral("dtBtnSi"), QStringLiteral("dtBtnNo")};

// Collects the captions of the buttons that exist and are visible, skipping hidden or missing
// ones.
QStringList buttonsShown(QWidget *box)
{
    QStringList shown;
    for (const QString &name : kButtonNames) {
        if (auto *button = box->findChild<QPushButton *>(name); button && button->isVisible())
            shown << button->text();
    }
    return shown;
}

} // namespace

class TestMsgST : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttonsAndKeys_data();
    void buttonsAndKeys();
    void buttonClicks_data();
    void buttonClicks();
    void kinds_data();
    void kinds();
    void infoLabel_data();
    void infoLabel();
    void formLayout();
    void wrappers_data();
    void wrappers();

private:
    QStringList m_tones;
};

void TestMsgST::init()
{
    m_tones.clear();
    // Tones are recorded rather than played, so the kinds and wrappers tests can compare the exact
    // sequence.
    setBeepHandler([this](int hertz, int ms) { m_tones << QStringLiteral("%1/%2").arg(hertz).arg(ms); });
}

void TestMsgST::cleanup()
{
    // Replaces the handler that holds `this` with an empty one once each test is over.
    setBeepHandler({});
}

// Every combination of the four button flags: the buttons shown, and what Enter, Esc and
// the close box answer (0: the key is ignored and the box stays open).
void TestMsgST::buttonsAndKeys_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("enter");
    QTest::addColumn<int>("escape");

    const QString A = QStringLiteral("ACEPTAR"), C = QStringLiteral("CANCELAR"),
                  S = QStringLiteral("SI"), N = QStringLiteral("NO");
    // Enter gives 1 only when ACEPTAR is shown. Esc gives 2 when CANCELAR is shown, otherwise 7
    // when NO is shown, otherwise nothing. So "aceptar+no" expects 1 and 7, "cancelar+no" expects
    // 0 and 2, and SI never answers a key.
    QTest::newRow("none") << 0 << QStringList{} << 0 << 0;
    QTest::newRow("aceptar") << int(dtAceptar) << QStringList{A} << 1 << 0;
    QTest::newRow("cancelar") << int(dtCancelar) << QStringList{C} << 0 << 2;
    QTest::newRow("aceptar+cancelar") << int(dtAceptar | dtCancelar) << QStringList{A, C} << 1 << 2;
    QTest::newRow("si") << int(dtSi) << QStringList{S} << 0 << 0;
    QTest::newRow("aceptar+si") << int(dtAceptar | dtSi) << QStringList{A, S} << 1 << 0;
    QTest::newRow("cancelar+si") << int(dtCancelar | dtSi) << QStringList{C, S} << 0 << 2;
    QTest::newRow("aceptar+cancelar+si")
        << int(dtAceptar | dtCancelar | dtSi) << QStringList{A, C, S} << 1 << 2;
    QTest::newRow("no") << int(dtNo) << QStringList{N} << 0 << 7;
    QTest::newRow("aceptar+no") << int(dtAceptar | dtNo) << QStringList{A, N} << 1 << 7;
    QTest::newRow("cancelar+no") << int(dtCancelar | dtNo) << QStringList{C, N} << 0 << 2;
    QTest::newRow("aceptar+cancelar+no")
        << int(dtAceptar | dtCancelar | dtNo) << QStringList{A, C, N} << 1 << 2;
    QTest::newRow("si+no") << int(dtSi | dtNo) << QStringList{S, N} << 0 << 7;
    QTest::newRow("aceptar+si+no") << int(dtAceptar | dtSi | dtNo) << QStringList{A, S, N} << 1 << 7;
    QTest::newRow("cancelar+si+no")
        << int(dtCancelar | dtSi | dtNo) << QStringList{C, S, N} << 0 << 2;
    QTest::newRow("all buttons")
        << int(dtAceptar | dtCancelar | dtSi | dtNo) << QStringList{A, C, S, N} << 1 << 2;
}

void TestMsgST::buttonsAndKeys()
{
    QFETCH(int, flags);
    QFETCH(QStringList, buttons);
    QFETCH(int, enter);
    QFETCH(int, escape);

    // The close box is expected to return mrCancel for every flag set, even "none", where both
    // keys are ignored.
    const QList<QPair<Gesture, int>> gestures = {
        {Gesture::Enter, enter}, {Gesture::Escape, escape}, {Gesture::CloseBox, mrCancel}};
    for (const auto &[gesture, expected] : gestures) {
        QStringList shown;
        bool ignored = false;
        // A fresh whenModal is needed for each gesture: every fMsgST call opens a new box, and the
        // driver stops after one dialog.
        modaldriver::whenModal([&](QWidget *box) {
            shown = buttonsShown(box);
            modaldriver::perform(box, gesture, &ignored);
        });
        // fMsgST returns even for an ignored key, because perform then ends the box with the
        // abandoned code.
        const int result = fMsgST(QStringLiteral("texto"), stDialogo::fromInt(flags));
        QCOMPARE(shown, buttons);
        // An expected 0 means the key was ignored; the result is not compared then, since it is
        // only the abandoned code.
        if (expected == 0) {
            QVERIFY2(ignored, "the key should leave the box open");
        } else {
            QVERIFY(!ignored);
            QCOMPARE(result, expected);
        }
    }
}

void TestMsgST::buttonClicks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("ACEPTAR") << QStringLiteral("dtBtnAceptar") << 1;
    QTest::newRow("CANCELAR") << QStringLiteral("dtBtnCancel") << 2;
    QTest::newRow("SI") << QStringLiteral("dtBtnSi") << 6;
    QTest::newRow("NO") << QStringLiteral("dtBtnNo") << 7;
}

void TestMsgST::buttonClicks()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    modaldriver::whenModal([&](QWidget *box) {
        auto *pushButton = box->findChild<QPushButton *>(button);
        QVERIFY(pushButton);
        QTest::mouseClick(pushButton, Qt::LeftButton);
    });
    // All four buttons are shown, so each click is checked against its own code: ACEPTAR 1,
    // CANCELAR 2, SI 6, NO 7.
    QCOMPARE(fMsgST(QStringLiteral("texto"), dtAceptar | dtCancelar | dtSi | dtNo), result);
}

void TestMsgST::kinds_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QStringList>("tones");

    // Error paints the box red and beeps 600 Hz for 400 ms; information beeps 1000 Hz for 250 ms.
    // With error, the information or question caption replaces ERROR but the red stays. The error
    // tone comes before the information tone.
    QTest::newRow("plain") << int(dtAceptar) << "Mensaje" << false << QStringList{};
    QTest::newRow("exito") << int(dtAceptar | dtExito) << "Mensaje" << false << QStringList{};
    QTest::newRow("error") << int(dtAceptar | dtError) << "ERROR" << true << QStringList{"600/400"};
    QTest::newRow("informacion")
        << int(dtAceptar | dtInformacion) << "INFORMACION" << false << QStringList{"1000/250"};
    QTest::newRow("pregunta")
        << int(dtAceptar | dtCancelar | dtPregunta) << "PREGUNTA" << false << QStringList{};
    QTest::newRow("error+informacion")
        << int(dtAceptar | dtError | dtInformacion) << "INFORMACION" << true
        << QStringList{"600/400", "1000/250"};
    QTest::newRow("error+pregunta")
        << int(dtAceptar | dtError | dtPregunta) << "PREGUNTA" << true << QStringList{"600/400"};
}

void TestMsgST::kinds()
{
    QFETCH(int, flags);
    QFETCH(QString, caption);
    QFETCH(bool, red);
    QFETCH(QStringList, tones);

    tMsgST box;
    box.setTipoForm(stDialogo::fromInt(flags));
    box.setTexto(QStringLiteral("texto"));
    // Before show() the title is still "Mensaje", so caption, colour and tones are only checked
    // after showing.
    QCOMPARE(box.windowTitle(), QStringLiteral("Mensaje"));
    box.show();
    QCOMPARE(box.windowTitle(), caption);
    QCOMPARE(box.palette().color(QPalette::Window) == QColor(Qt::red), red);
    QVERIFY(box.autoFillBackground());
    // m_tones was emptied in init, so only this box's tones are compared.
    QCOMPARE(m_tones, tones);
}

void TestMsgST::infoLabel_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("label");
    // Empty info leaves the label empty instead of showing "INFO: " with nothing after it.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("given") << "3 filas" << "INFO: 3 filas";
}

void TestMsgST::infoLabel()
{
    QFETCH(QString, info);
    QFETCH(QString, label);
    tMsgST box;
    box.setTipoForm(dtAceptar);
    box.setInfo(info);
    box.show();
    auto *infoLabel = box.findChild<QLabel *>(QStringLiteral("FInfoLabel"));
    QVERIFY(infoLabel);
    QCOMPARE(infoLabel->text(), label);
}

void TestMsgST::formLayout()
{
    tMsgST box;
    box.setTipoForm(dtAceptar | dtCancelar);
    box.setTexto(QStringLiteral("línea 1\nlínea 2"));
    box.show();
    // The box opens at a fixed position and size, whatever the text.
    QCOMPARE(box.pos(), QPoint(50, 50));
    QCOMPARE(box.size(), QSize(600, 350));
    QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);

    auto *memo = box.findChild<QPlainTextEdit *>(QStringLiteral("dtMemo"));
    QVERIFY(memo);
    QCOMPARE(memo->toPlainText(), QStringLiteral("línea 1\nlínea 2"));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->font().pointSize(), 12);
    // The memo takes the focus, so pressKey sends Enter and Esc to the memo, not to a button.
    QCOMPARE(box.focusWidget(), memo);

    auto *bar = box.findChild<QWidget *>(QStringLiteral("dtPanel"));
    QVERIFY(bar);
    QCOMPARE(bar->height(), 40);
    QCOMPARE(bar->palette().color(QPalette::Window), QColor(Qt::white));
    // The white 40-pixel bar is docked at the bottom edge of the box.
    QCOMPARE(bar->geometry().bottom(), box.rect().bottom());
    for (const QString &name : {QStringLiteral("dtBtnAceptar"), QStringLiteral("dtBtnCancel")})
        QCOMPARE(box.findChild<QPushButton *>(name)->width(), 100);
    QVERIFY(box.findChild<QPushButton *>(QStringLiteral("dtBtnAceptar"))->isDefault());
}

void TestMsgST::wrappers_data()
{
    QTest::addColumn<int>("wrapper");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("tones");
    QTest::newRow("fMsgExito") << 0 << "Mensaje" << QStringList{"ACEPTAR"} << QStringList{};
    QTest::newRow("fMsgError") << 1 << "ERROR" << QStringList{"ACEPTAR"} << QStringList{"600/400"};
    QTest::newRow("fMsgPregunta")
        << 2 << "PREGUNTA" << QStringList{"ACEPTAR", "CANCELAR"} << QStringList{};
}

void TestMsgST::wrappers()
{
    QFETCH(int, wrapper);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, tones);

    QString shownCaption, shownText, shownInfo;
    QStringList shownButtons;
    modaldriver::whenModal([&](QWidget *box) {
        shownCaption = box->windowTitle();
        shownText = box->findChild<QPlainTextEdit *>(QStringLiteral("dtMemo"))->toPlainText();
        shownInfo = box->findChild<QLabel *>(QStringLiteral("FInfoLabel"))->text();
        shownButtons = buttonsShown(box);
        modaldriver::pressKey(box, Qt::Key_Return);
    });
    const QString text = QStringLiteral("Hecho");
    const QString info = QStringLiteral("detalle");
    // The same text and info go to the wrapper picked by the row's index: 0, 1 or 2.
    const int result = wrapper == 0 ? fMsgExito(text, info)
                     : wrapper == 1 ? fMsgError(text, info)
                                    : fMsgPregunta(text, info);
    // Enter returns mrOk for each wrapper, including fMsgPregunta, which also shows CANCELAR.
    QCOMPARE(result, int(mrOk));
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownText, text);
    // Each wrapper passes its info through, shown with the "INFO: " prefix.
    QCOMPARE(shownInfo, QStringLiteral("INFO: detalle"));
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(m_tones, tones);
}

QTEST_MAIN(TestMsgST)
#include "tst_msgst.moc"
