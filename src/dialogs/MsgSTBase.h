#pragma once

#include "ModalForm.h"

#include <QFlags>
#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dialogs {

// What the program's message box shows: its buttons and its kind. As a byte the flags are
// the bits 1, 2, 4 ... 128 in this order.
enum tDialogo {
    dtAceptar = 0x01,
    dtCancelar = 0x02,
    dtSi = 0x04,
    dtNo = 0x08,
    dtError = 0x10,
    dtInformacion = 0x20,
    dtPregunta = 0x40,
    dtExito = 0x80
};
Q_DECLARE_FLAGS(stDialogo, tDialogo)
Q_DECLARE_OPERATORS_FOR_FLAGS(stDialogo)

// The program's own message box: a read-only text over a white button bar. The bar and its
// buttons are built from the flags the first time the box is shown.
class tMsgSTBase : public ModalForm {
    Q_OBJECT
public:
    explicit tMsgSTBase(QWidget *parent = nullptr);

    stDialogo TipoForm() const { return FTipoForm; }
    void setTipoForm(stDialogo tipo) { FTipoForm = tipo; }
    const QString &Texto() const { return FTexto; }
    void setTexto(const QString &texto) { FTexto = texto; }
    const QString &Info() const { return FInfo; }
    void setInfo(const QString &info) { FInfo = info; }

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

    QPlainTextEdit *dtMemo = nullptr;
    QFrame *dtPanel = nullptr;
    QLabel *FInfoLabel = nullptr;
    QPushButton *dtBtnAceptar = nullptr;
    QPushButton *dtBtnCancel = nullptr;
    QPushButton *dtBtnSi = nullptr;
    QPushButton *dtBtnNo = nullptr;
    stDialogo FTipoForm;
    QString FTexto;
    QString FInfo;

private:
    void buildLayout();
    QPushButton *addBarButton(const QString &name, const QString &caption,
                              QStyle::StandardPixmap icon, int result);
};

} // namespace dialogs
