/*
 * A modal list chooser. The constructor fills a fixed-size form with a bold heading, a
 * single-selection list and Aceptar/Cancelar buttons. fElegir runs it, optionally in the compact
 * form, and copies the selection back into the caller's index only when the form ends with mrOk.
 * Aceptar and a double click on an item both end it with mrOk; Cancelar, Esc and the close box end
 * it with mrCancel through ModalForm. pFormaCompacta must run after construction and before exec,
 * since it undoes the fixed sizes the constructor set.
 */
#include "FrmMsgLista.h"
#include "ModalResult.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace dialogs {

tFrmMsgLista::tFrmMsgLista(const QString &caption, const QString &title,
                           const QStringList &items, int index, QWidget *parent)
    : ModalForm(parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(700, 400);
    setFormColour(QColor());
    setWindowTitle(caption);

    fLabelTitulo = new QLabel(title, this);
    fLabelTitulo->setObjectName(QStringLiteral("fLabelTitulo"));
    QFont titleFont = fLabelTitulo->font();
    titleFont.setBold(true);
    titleFont.setPointSize(12);
    fLabelTitulo->setFont(titleFont);
    fLabelTitulo->setAlignment(Qt::AlignCenter);
    fLabelTitulo->setWordWrap(true);

    fLista = new QListWidget(this);
    fLista->setObjectName(QStringLiteral("fLista"));
    fLista->setFixedHeight(308);
    fLista->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont listFont = fLista->font();
    listFont.setPointSize(14);
    fLista->setFont(listFont);
    fLista->addItems(items);
    // An index outside the list leaves no row current, so with start 0 and an empty list nothing
    // is preselected and selectedIndex reports -1.
    if (index >= 0 && index < fLista->count())
        fLista->setCurrentRow(index);
    // Ends the form exactly as Aceptar does, so fElegir treats a double click as acceptance.
    connect(fLista, &QListWidget::itemDoubleClicked, this, [this] { done(mrOk); });

    btnok = addResultButton(this, QStringLiteral("Aceptar"), QStyle::SP_DialogOkButton, mrOk);
    btnok->setObjectName(QStringLiteral("btnok"));
    btnok->setDefault(true);
    btncancel = addResultButton(this, QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton,
                                mrCancel);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    for (QPushButton *button : {btnok, btncancel})
        button->setFixedSize(75, 30);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(30, 0, 30, 0);
    buttons->addWidget(btnok);
    buttons->addStretch(1);
    buttons->addWidget(btncancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 10);
    layout->addWidget(fLabelTitulo);
    layout->addWidget(fLista);
    layout->addStretch(1);
    layout->addLayout(buttons);
    fLista->setFocus();
}

int tFrmMsgLista::selectedIndex() const
{
    const QList<QListWidgetItem *> selected = fLista->selectedItems();
    // Asks the selection, not the current row, so the answer is -1 whenever no item is selected.
    return selected.isEmpty() ? -1 : fLista->row(selected.first());
}

void tFrmMsgLista::pFormaCompacta()
{
    // setFixedSize in the constructor pinned both the minimum and the maximum size; resetting them
    // makes the form resizable again before it is resized to 360 by 300.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    fLista->setMinimumHeight(0);
    fLista->setMaximumHeight(QWIDGETSIZE_MAX);
    layout()->setContentsMargins(8, 8, 8, 8);
    fLabelTitulo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    resize(360, 300);
    // Centres by moving the form's own centre onto the centre of the available area; for example,
    // a 1920 by 1040 area puts the 360 by 300 form's top left corner at 780, 370.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

namespace {

bool fElegir(const QString &caption, const QString &title, const QStringList &list, int &index, bool compacta)
{
    // Out-of-range indexes become 0, so -1 or 6000 preselect the first item; an index within
    // 0..5000 but past the end of the list preselects nothing.
    const int start = (index < 0 || index > 5000) ? 0 : index;
    tFrmMsgLista form(caption, title, list, start);
    if (compacta)
        form.pFormaCompacta();
    if (form.exec() != mrOk)
        return false;
    // On acceptance the index is always overwritten, holding -1 when nothing is selected.
    index = form.selectedIndex();
    return true;
}

} // namespace

bool fElegirOpcion(const QString &caption, const QString &title, const QStringList &list,
                   int &index)
{
    return fElegir(caption, title, list, index, false);
}

bool fElegirOpcionCompacta(const QString &caption, const QString &title, const QStringList &list,
                           int &index)
{
    return fElegir(caption, title, list, index, true);
}

} // namespace dialogs
