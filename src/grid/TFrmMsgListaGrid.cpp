/*
 * Provides list and text prompts. tFrmMsgLista is a modal form with a title label, a
 * single-selection list, and Aceptar and Cancelar buttons returning mrOk and mrCancel.
 * fElegirDeLista fills it, centres it on the primary screen, and on OK writes the selected row
 * back. fIngresarTexto runs a TextPrompt over the active window with its text selected, and writes
 * the edited value back only on OK.
 */
#include "TFrmMsgListaGrid.h"

#include "dialogs/ModalResult.h"
#include "dialogs/TextPrompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace grid {

tFrmMsgLista::tFrmMsgLista(QWidget *parent) : ModalForm(parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Dialogo de opciones ..."));
    // This position is only a default; fElegirDeLista recentres the form before showing it.
    move(50, 50);
    resize(360, 300);

    fLabelTitulo = new QLabel(QStringLiteral("Seleccione una opción por favor ..."), this);
    fLabelTitulo->setObjectName(QStringLiteral("fLabelTitulo"));
    QFont titulo = fLabelTitulo->font();
    titulo.setPointSize(12);
    titulo.setBold(true);
    fLabelTitulo->setFont(titulo);
    fLabelTitulo->setAlignment(Qt::AlignCenter);

    fLista = new QListWidget(this);
    fLista->setObjectName(QStringLiteral("fLista"));
    fLista->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont lista = fLista->font();
    lista.setPointSize(14);
    fLista->setFont(lista);
    // A double click closes the dialog as if Aceptar were pressed, so the clicked item becomes the
    // answer.
    connect(fLista, &QListWidget::itemDoubleClicked, this, [this] { done(dialogs::mrOk); });

    btnok = addResultButton(this, QStringLiteral("Aceptar"), QStyle::SP_DialogOkButton, dialogs::mrOk);
    btnok->setObjectName(QStringLiteral("btnok"));
    btnok->setDefault(true);
    btncancel = addResultButton(this, QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton,
                                dialogs::mrCancel);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    for (QPushButton *button : {btnok, btncancel})
        button->setFixedSize(75, 30);

    auto *botones = new QHBoxLayout;
    botones->addWidget(btnok);
    botones->addStretch(1);
    botones->addWidget(btncancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(fLabelTitulo);
    layout->addWidget(fLista, 1);
    layout->addLayout(botones);
    // Setting focus before the form is shown makes the list the widget that receives focus when it
    // appears.
    fLista->setFocus();
}

void tFrmMsgLista::setPrompt(const QString &prompt)
{
    fLabelTitulo->setText(prompt);
    // Long prompts wrap and stay at the top, leaving the list the stretching space.
    fLabelTitulo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    fLabelTitulo->setWordWrap(true);
}

void tFrmMsgLista::setItems(const QStringList &items, int index)
{
    fLista->clear();
    fLista->addItems(items);
    // An index outside the list leaves no current row, and selectedIndex then returns -1 unless
    // the user picks one.
    if (index >= 0 && index < fLista->count())
        fLista->setCurrentRow(index);
}

int tFrmMsgLista::selectedIndex() const
{
    const QList<QListWidgetItem *> selected = fLista->selectedItems();
    return selected.isEmpty() ? -1 : fLista->row(selected.first());
}

bool fElegirDeLista(const QString &caption, const QString &prompt, int &index, const QStringList &items)
{
    tFrmMsgLista form;
    form.setWindowTitle(caption);
    form.setPrompt(prompt);
    // An index below 0 or above 5000 starts at row 0; for example -1 becomes 0, while 3 with only
    // two items leaves no row selected.
    form.setItems(items, (index < 0 || index > 5000) ? 0 : index);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    if (form.exec() != dialogs::mrOk)
        return false;
    // This can be -1 when Aceptar is pressed with nothing selected, so callers must check for -1
    // even after true.
    index = form.selectedIndex();
    return true;
}

bool fIngresarTexto(const QString &caption, const QString &prompt, QString &text)
{
    dialogs::TextPrompt form(caption, prompt, text, QColor(), false, QApplication::activeWindow());
    // When a line edit named "edit" is found, its text is selected so that typing replaces it.
    if (auto *edit = form.findChild<QLineEdit *>(QStringLiteral("edit")))
        edit->selectAll();
    if (form.exec() != dialogs::mrOk)
        return false;
    // The caller's text changes only on OK; on cancel it keeps the value passed in.
    text = form.value();
    return true;
}

} // namespace grid
