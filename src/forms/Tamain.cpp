/*
 * Gives every form a 688 by 343 size, the button-colour background and an 11-pixel Tahoma font.
 */
#include "Tamain.h"

#include <QFont>
#include <QPalette>

Tamain::Tamain(QWidget *parent)
    : QDialog(parent)
{
    resize(688, 343);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
}
