/*
 * Dialog for picking a column type: tFrmLista fills a single-selection list from tipos, adds
 * Aceptar and Cancelar result buttons and starts with the list focused. fElegirTipoDato runs it
 * modally and hands back the chosen text only when Aceptar closed it with a row selected.
 */
#include "FrmLista.h"
#include "ModalResult.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

// Built once on first use; sorting is off, so this order is the order shown.
const QStringList &tFrmLista::tipos()
{
    static const QStringList list = {
        QStringLiteral("INT"),        QStringLiteral("BIGINT"),
        QStringLiteral("SMALLINT"),   QStringLiteral("TINYINT"),
        QStringLiteral("DECIMAL(18,2)"), QStringLiteral("FLOAT"),
        QStringLiteral("DOUBLE"),     QStringLiteral("BOOLEAN"),
        QStringLiteral("CHAR(10)"),   QStringLiteral("VARCHAR(255)"),
        QStringLiteral("TEXT"),       QStringLiteral("MEDIUMTEXT"),
        QStringLiteral("LONGTEXT"),   QStringLiteral("DATE"),
        QStringLiteral("DATETIME"),   QStringLiteral("TIMESTAMP"),
        QStringLiteral("TIME"),       QStringLiteral("JSON"),
    };
    return list;
}

tFrmLista::tFrmLista(QWidget *parent)
    : ModalForm(parent)
{
    constexpr int width = 280;
    constexpr int buttonWidth = 110;
    constexpr int buttonHeight = 32;
    setFixedSize(width, 400);
    setFormColour(QColor());

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(false);
    ListBox1->setUniformItemSizes(true);
    for (const QString &tipo : tipos()) {
        auto *item = new QListWidgetItem(tipo, ListBox1);
        item->setSizeHint(QSize(0, 20));
    }

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::NoFrame);
    Panel->setFixedHeight(56);

    btnAceptar = addResultButton(Panel, QStringLiteral("Aceptar"), QStyle::SP_DialogOkButton,
                                 mrOk);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setDefault(true);
    btnCancelar = addResultButton(Panel, QStringLiteral("Cancelar"),
                                  QStyle::SP_DialogCancelButton, mrCancel);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // The two buttons end 16 pixels from the right edge: left = 280 - 2 × 110 - 24 = 36, Cancelar
    // starts at 36 + 110 + 8 = 154 and ends at 264.
    const int left = width - 2 * buttonWidth - 24;
    btnAceptar->setGeometry(left, 12, buttonWidth, buttonHeight);
    btnCancelar->setGeometry(left + buttonWidth + 8, 12, buttonWidth, buttonHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(Panel);
    // The list comes first in the tab order and has the focus.
    setTabOrder(ListBox1, btnAceptar);
    setTabOrder(btnAceptar, btnCancelar);
    ListBox1->setFocus();
}

// Empty when no row is selected; single selection makes the first item the only one.
QString tFrmLista::selectedType() const
{
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// typeName changes only when true is returned; Aceptar with no row selected returns false just
// like Cancelar.
bool fElegirTipoDato(QString &typeName)
{
    tFrmLista form;
    if (form.exec() != mrOk)
        return false;
    const QString chosen = form.selectedType();
    if (chosen.isEmpty())
        return false;
    typeName = chosen;
    return true;
}

} // namespace dialogs
