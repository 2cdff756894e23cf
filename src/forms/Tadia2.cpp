/*
 * Builds a dialog from two stacked panels: a content panel that takes all spare height, and a
 * fixed button bar whose Aceptar and Cancelar buttons end the dialog with the OK and Cancel
 * results. The buttons, Esc and the close box all leave through done(). The dialog recentres
 * itself on its screen each time it is shown.
 */
#include "Tadia2.h"

#include "dialogs/ModalResult.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

Tadia2::Tadia2(QWidget *parent)
    : Tadia(parent)
{
    pnlContenido = new QWidget(this);
    pnlContenido->setObjectName(QStringLiteral("pnlContenido"));

    pnlBotones = new QWidget(this);
    pnlBotones->setObjectName(QStringLiteral("pnlBotones"));
    // The 41 pixels hold the 29-pixel buttons plus the 6-pixel margins above and below.
    pnlBotones->setFixedHeight(41);

    sBitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                               QStringLiteral("Aceptar"), pnlBotones);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1->setFixedSize(150, 29);
    sBitBtn1->setDefault(true);
    connect(sBitBtn1, &QPushButton::clicked, this, [this] { done(dialogs::mrOk); });

    sBitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                               QStringLiteral("Cancelar"), pnlBotones);
    sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
    sBitBtn2->setFixedSize(150, 29);
    connect(sBitBtn2, &QPushButton::clicked, this, [this] { done(dialogs::mrCancel); });

    auto *buttons = new QHBoxLayout(pnlBotones);
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->setSpacing(6);
    buttons->addWidget(sBitBtn1);
    buttons->addWidget(sBitBtn2);
    // The stretch keeps both buttons packed at the left.
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlContenido, 1);
    layout->addWidget(pnlBotones);
}

void Tadia2::reject()
{
    // Esc and the close box give the Cancel result, as the Cancel button does.
    done(dialogs::mrCancel);
}

void Tadia2::showEvent(QShowEvent *event)
{
    // The frame geometry, title bar included, is centred on the available area, which leaves out
    // taskbars.
    if (QScreen *screen = this->screen()) {
        QRect area = frameGeometry();
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
    Tadia::showEvent(event);
}
