/*
 * A wizard dialog: a stack of pages with Previous, Next, Cancel and Finish buttons, where Cancel
 * rejects and Finish accepts. Showing the dialog and each move between pages follow the same
 * steps: set the current page, call pPaginaMostrada with its index and whether it was reached
 * going forward, then call pActualizarBotones.
 */
#include "TaAsisBase.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace schema {

TaAsisBase::TaAsisBase(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Asistente"));
    resize(520, 420);
    paginas = new QStackedWidget(this);
    paginas->setObjectName(QStringLiteral("paginas"));
    const auto boton = [this](const char *nombre, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        // With auto-default off on every button, only btnSiguiente, made the default below,
        // answers Enter.
        b->setAutoDefault(false);
        return b;
    };
    btnSiguiente = boton("btnSiguiente", QStringLiteral("Siguiente"));
    btnSiguiente->setDefault(true);
    btnAnterior = boton("btnAnterior", QStringLiteral("Anterior"));
    btnCancelar = boton("btnCancelar", QStringLiteral("Cancelar"));
    btnFinalizar = boton("btnFinalizar", QStringLiteral("Finalizar"));
    auto *fila = new QHBoxLayout;
    fila->addStretch(1);
    for (QPushButton *b : {btnAnterior, btnSiguiente, btnCancelar, btnFinalizar})
        fila->addWidget(b);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(paginas, 1);
    columna->addLayout(fila);
    connect(btnSiguiente, &QPushButton::clicked, this, &TaAsisBase::pSiguiente);
    connect(btnAnterior, &QPushButton::clicked, this, &TaAsisBase::pAnterior);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFinalizar, &QPushButton::clicked, this, &QDialog::accept);
}

void TaAsisBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    paginas->setCurrentIndex(0);
    // Each time the dialog is shown it starts over at the first page, counted as reached going
    // forward.
    pPaginaMostrada(0, true);
    pActualizarBotones();
}

void TaAsisBase::pSiguiente()
{
    // Checking the enabled state also stops a direct call when Next is disabled.
    if (paginas->currentIndex() + 1 >= paginas->count() || !btnSiguiente->isEnabled())
        return;
    paginas->setCurrentIndex(paginas->currentIndex() + 1);
    pPaginaMostrada(paginas->currentIndex(), true);
    // This runs after pPaginaMostrada, so Next's enabled state is set from the page index alone.
    pActualizarBotones();
}

void TaAsisBase::pAnterior()
{
    if (paginas->currentIndex() <= 0)
        return;
    paginas->setCurrentIndex(paginas->currentIndex() - 1);
    pPaginaMostrada(paginas->currentIndex(), false);
    pActualizarBotones();
}

void TaAsisBase::pActualizarBotones()
{
    const int i = paginas->currentIndex();
    // With no pages, i is -1 and count() - 1 is -1, so this is true: Finish on, Next off.
    const bool ultima = i == paginas->count() - 1;
    btnAnterior->setEnabled(i > 0);
    btnSiguiente->setEnabled(!ultima);
    btnFinalizar->setEnabled(ultima);
}

void TaAsisBase::pPaginaMostrada(int, bool)
{
}

} // namespace schema
