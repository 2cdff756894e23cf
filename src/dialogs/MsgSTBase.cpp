/*
 * A message box whose contents depend on a type bitmask. The constructor only sets up the window;
 * setVisible builds the layout on the first show and reads FTipoForm, FTexto and FInfo at that
 * moment. Each flag either adds a button that ends the form with its modal result, or changes the
 * colour, beep and title. keyPressEvent decides Enter and Esc itself, so focus never turns a
 * button into the default.
 */
#include "MsgSTBase.h"
#include "Beep.h"
#include "ModalResult.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

tMsgSTBase::tMsgSTBase(QWidget *parent)
    : ModalForm(parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setSizeGripEnabled(true);
    setFormColour(QColor());
    setWindowTitle(QStringLiteral("Mensaje"));
    // Placed at a fixed spot near the top left corner, not centred.
    move(50, 50);
    resize(600, 350);
}

void tMsgSTBase::setVisible(bool visible)
{
    // dtPanel stays null until buildLayout runs, so the layout is made once, at the first show,
    // and later shows reuse it.
    if (visible && !dtPanel)
        buildLayout();
    ModalForm::setVisible(visible);
}

QPushButton *tMsgSTBase::addBarButton(const QString &name, const QString &caption,
                                      QStyle::StandardPixmap icon, int result)
{
    QPushButton *button = addResultButton(dtPanel, caption, icon, result);
    button->setObjectName(name);
    // Enter is routed by keyPressEvent; no button may become the default by accident.
    button->setAutoDefault(false);
    button->setFixedWidth(100);
    // Expanding vertically lets each button fill the height of the 40-pixel bar inside its
    // margins.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

void tMsgSTBase::buildLayout()
{
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);

    dtPanel = new QFrame(this);
    dtPanel->setObjectName(QStringLiteral("dtPanel"));
    dtPanel->setFixedHeight(40);
    dtPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QPalette barPalette = dtPanel->palette();
    barPalette.setColor(QPalette::Window, Qt::white);
    dtPanel->setPalette(barPalette);
    dtPanel->setAutoFillBackground(true);
    auto *bar = new QHBoxLayout(dtPanel);
    bar->setContentsMargins(3, 3, 3, 3);
    bar->setSpacing(3);

    // Buttons go in left to right as CANCELAR, ACEPTAR, NO, SI, whatever order the flags were
    // combined in.
    if (FTipoForm & dtCancelar) {
        dtBtnCancel = addBarButton(QStringLiteral("dtBtnCancel"), QStringLiteral("CANCELAR"),
                                   QStyle::SP_DialogCancelButton, mrCancel);
        bar->addWidget(dtBtnCancel);
    }

    FInfoLabel = new QLabel(dtPanel);
    FInfoLabel->setObjectName(QStringLiteral("FInfoLabel"));
    // An empty info leaves the label blank instead of showing a bare prefix.
    FInfoLabel->setText(FInfo.isEmpty() ? QString() : QStringLiteral("INFO: ") + FInfo);

    if (FTipoForm & dtAceptar) {
        dtBtnAceptar = addBarButton(QStringLiteral("dtBtnAceptar"), QStringLiteral("ACEPTAR"),
                                    QStyle::SP_DialogOkButton, mrOk);
        // setDefault gives ACEPTAR the default look; Enter itself is routed in keyPressEvent.
        dtBtnAceptar->setDefault(true);
        bar->addWidget(dtBtnAceptar);
    }
    if (FTipoForm & dtNo) {
        dtBtnNo = addBarButton(QStringLiteral("dtBtnNo"), QStringLiteral("NO"),
                               QStyle::SP_DialogNoButton, mrNo);
        bar->addWidget(dtBtnNo);
    }
    if (FTipoForm & dtSi) {
        dtBtnSi = addBarButton(QStringLiteral("dtBtnSi"), QStringLiteral("SI"),
                               QStyle::SP_DialogYesButton, mrYes);
        bar->addWidget(dtBtnSi);
    }
    // The stretch pushes the info label to the right end of the bar.
    bar->addStretch(1);
    bar->addWidget(FInfoLabel);

    dtMemo = new QPlainTextEdit(this);
    dtMemo->setObjectName(QStringLiteral("dtMemo"));
    QFont memoFont = dtMemo->font();
    memoFont.setPointSize(12);
    dtMemo->setFont(memoFont);
    dtMemo->setPlainText(FTexto);
    dtMemo->setReadOnly(true);
    // Tab moves on and Enter reaches the form, so Enter presses ACEPTAR.
    dtMemo->setTabChangesFocus(true);
    dtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dtMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *memoBox = new QVBoxLayout;
    memoBox->setContentsMargins(5, 5, 0, 5);
    memoBox->addWidget(dtMemo);
    formLayout->addLayout(memoBox, 1);
    formLayout->addWidget(dtPanel);
    dtMemo->setFocus();

    // Later titles overwrite earlier ones; for example, dtError with dtPregunta gives a red form
    // titled PREGUNTA.
    if (FTipoForm & dtError) {
        setFormColour(Qt::red);
        beep(600, 400);
        setWindowTitle(QStringLiteral("ERROR"));
    }
    if (FTipoForm & dtInformacion) {
        beep(1000, 250);
        setWindowTitle(QStringLiteral("INFORMACION"));
    }
    if (FTipoForm & dtPregunta)
        setWindowTitle(QStringLiteral("PREGUNTA"));
}

void tMsgSTBase::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with any modifier besides the keypad one, such as Shift+Enter, goes to the base
        // class instead.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        // A focused button takes Enter itself; otherwise it belongs to ACEPTAR alone.
        if (auto *focused = qobject_cast<QPushButton *>(focusWidget()))
            focused->click();
        else if (dtBtnAceptar)
            dtBtnAceptar->click();
        // Returning skips ModalForm::keyPressEvent, so QDialog's own Enter handling never runs for
        // a plain Enter.
        return;
    case Qt::Key_Escape:
        if (event->modifiers() != Qt::NoModifier)
            break;
        // Esc presses a Cancel-type button (CANCELAR before NO); without one it does nothing.
        if (dtBtnCancel)
            dtBtnCancel->click();
        else if (dtBtnNo)
            dtBtnNo->click();
        // A plain Esc with neither CANCELAR nor NO is swallowed here, so such a box stays open.
        return;
    default:
        break;
    }
    ModalForm::keyPressEvent(event);
}

} // namespace dialogs
