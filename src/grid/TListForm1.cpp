/*
 * Builds the fixed-size list chooser, with a list above an OK button and a Cancel button at fixed
 * pixel positions. init() copies the caller's caption and items into the window.
 */
#include "TListForm1.h"

#include "dialogs/ModalResult.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

namespace grid {

TListForm1::TListForm1(QWidget *parent) : dialogs::ModalForm(parent)
{
    setObjectName(QStringLiteral("ListForm1"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // The geometry below uses absolute pixels inside this 400x200 area, so a new size means moving
    // each widget by hand.
    setFixedSize(400, 200);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);

    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(8, 8, 372, 115);

    // The two buttons carry the platform's own captions of OK and Cancel.
    QDialogButtonBox estandar;
    const QString textoOk = estandar.addButton(QDialogButtonBox::Ok)->text();
    const QString textoCancel = estandar.addButton(QDialogButtonBox::Cancel)->text();
    BitBtn1 = addResultButton(this, textoOk, QStyle::SP_DialogOkButton, dialogs::mrOk);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(8, 129, 97, 25);
    BitBtn2 = addResultButton(this, textoCancel, QStyle::SP_DialogCancelButton, dialogs::mrCancel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(288, 129, 92, 25);
}

void TListForm1::init()
{
    setWindowTitle(lvsCaption);
    // init replaces the list instead of adding to it, so a second call shows only the latest
    // lvoIdems.
    ListBox1->clear();
    ListBox1->addItems(lvoIdems);
}

} // namespace grid
