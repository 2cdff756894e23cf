/*
 * Lays out one ribbon group as a vertical layout holding a row of buttons above a centred caption
 * label. addLarge appends a tall button to the row and ends the current column of small buttons.
 * addSmall stacks buttons in a vertical column and opens a new column in the row when there is
 * none or the current one already holds kFilasPequenos. Both make their buttons through
 * nuevoBoton, which takes the action as the button's default action.
 */
#include "TRibbonGrupo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kFilasPequenos = 3;

// A long caption goes on two lines under a large image, split at the blank nearest the
// middle, as ribbons do.
QString fEnDosLineas(const QString &texto)
{
    // Captions of up to 12 characters stay on one line.
    if (texto.size() <= 12)
        return texto;
    const int medio = int(texto.size()) / 2;
    int mejor = -1;
    for (int i = 0; i < texto.size(); ++i) {
        // Ties keep the first blank. For "Crear Tabla Nueva" (17 characters, middle 8), the blanks
        // at 5 and 11 are both 3 away, so the result is "Crear" over "Tabla Nueva".
        if (texto.at(i) == QLatin1Char(' ') && (mejor < 0 || qAbs(i - medio) < qAbs(mejor - medio)))
            mejor = i;
    }
    if (mejor < 0)
        return texto;
    return texto.left(mejor) + QLatin1Char('\n') + texto.mid(mejor + 1);
}

} // namespace

TRibbonGrupo::TRibbonGrupo(const QString &caption, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ribbonGrupo"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 1);
    layout->setSpacing(1);

    FBotones = new QHBoxLayout;
    FBotones->setSpacing(2);
    FBotones->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(FBotones, 1);

    FCaption = new QLabel(caption, this);
    FCaption->setObjectName(QStringLiteral("ribbonGrupoCaption"));
    FCaption->setAlignment(Qt::AlignCenter);
    layout->addWidget(FCaption);
}

QString TRibbonGrupo::caption() const
{
    return FCaption->text();
}

QToolButton *TRibbonGrupo::nuevoBoton(QAction *action)
{
    auto *boton = new QToolButton(this);
    boton->setDefaultAction(action);
    boton->setAutoRaise(true);
    boton->setFocusPolicy(Qt::NoFocus);
    boton->setObjectName(QStringLiteral("btn_") + action->objectName());
    return boton;
}

QToolButton *TRibbonGrupo::addLarge(QAction *action)
{
    // Clearing the column makes the next addSmall start a new column to the right of this button.
    FColumnaPequenos = nullptr;
    // Only an icon text still equal to the text is rewritten; an icon text set separately is kept.
    if (action->iconText() == action->text())
        action->setIconText(fEnDosLineas(action->text()));
    QToolButton *boton = nuevoBoton(action);
    boton->setProperty("grande", true);
    boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    boton->setIconSize(QSize(32, 32));
    boton->setMinimumWidth(56);
    boton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    FBotones->addWidget(boton);
    return boton;
}

QToolButton *TRibbonGrupo::addSmall(QAction *action)
{
    if (!FColumnaPequenos || FColumnaPequenos->count() >= kFilasPequenos) {
        FColumnaPequenos = new QVBoxLayout;
        FColumnaPequenos->setSpacing(0);
        FColumnaPequenos->setAlignment(Qt::AlignTop);
        FBotones->addLayout(FColumnaPequenos);
    }
    QToolButton *boton = nuevoBoton(action);
    boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    boton->setIconSize(QSize(16, 16));
    boton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FColumnaPequenos->addWidget(boton);
    return boton;
}
