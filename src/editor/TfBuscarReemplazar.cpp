/*
 * Builds a modeless dialog that serves both as the find dialog and as the replace dialog, and
 * holds no search logic of its own. Each button only emits the matching signal: buscar, reemplazar
 * or reemplazarTodo. The owner then reads the search options through texto, reemplazo, matchCase,
 * wholeWord and haciaArriba. pAbrir switches the dialog between its two forms before showing it,
 * by hiding or showing the replace row, that row's label and the two replace buttons.
 */
#include "TfBuscarReemplazar.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace editor {

TfBuscarReemplazar::TfBuscarReemplazar(QWidget *parent)
    : QDialog(parent)
{
    // The dialog is modeless so that the editor stays usable while the dialog is open.
    setModal(false);

    auto *campos = m_campos = new QFormLayout;
    edBuscar = new QLineEdit(this);
    campos->addRow(QStringLiteral("Buscar:"), edBuscar);
    // The replace field sits in a widget of its own so that pAbrir can hide the whole row with one
    // call.
    m_filaReemplazo = new QWidget(this);
    auto *fila = new QHBoxLayout(m_filaReemplazo);
    fila->setContentsMargins(0, 0, 0, 0);
    edReemplazar = new QLineEdit(m_filaReemplazo);
    fila->addWidget(edReemplazar);
    campos->addRow(QStringLiteral("Reemplazar con:"), m_filaReemplazo);

    m_chkPalabra = new QCheckBox(QStringLiteral("Solo palabras completas"), this);
    m_chkMayusculas = new QCheckBox(QStringLiteral("Coincidir mayúsculas y minúsculas"), this);
    auto *direccion = new QGroupBox(QStringLiteral("Dirección"), this);
    auto *dirLayout = new QHBoxLayout(direccion);
    m_rbArriba = new QRadioButton(QStringLiteral("Arriba"), direccion);
    auto *abajo = new QRadioButton(QStringLiteral("Abajo"), direccion);
    // Down is the default direction, and only the Up button is kept as a member because
    // haciaArriba needs only that one; the two buttons share a group box, so they exclude each
    // other.
    abajo->setChecked(true);
    dirLayout->addWidget(m_rbArriba);
    dirLayout->addWidget(abajo);

    auto *opciones = new QVBoxLayout;
    opciones->addLayout(campos);
    opciones->addWidget(m_chkPalabra);
    opciones->addWidget(m_chkMayusculas);
    opciones->addWidget(direccion);
    opciones->addStretch();

    btnBuscar = new QPushButton(QStringLiteral("Buscar siguiente"), this);
    // As the default button, "Buscar siguiente" is pressed when the user hits Enter in either
    // field.
    btnBuscar->setDefault(true);
    btnReemplazar = new QPushButton(QStringLiteral("Reemplazar"), this);
    btnReemplazarTodo = new QPushButton(QStringLiteral("Reemplazar todo"), this);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    auto *botones = new QVBoxLayout;
    for (QPushButton *b : {btnBuscar, btnReemplazar, btnReemplazarTodo, cancelar})
        botones->addWidget(b);
    botones->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(opciones, 1);
    layout->addLayout(botones);

    connect(btnBuscar, &QPushButton::clicked, this, &TfBuscarReemplazar::buscar);
    connect(btnReemplazar, &QPushButton::clicked, this, &TfBuscarReemplazar::reemplazar);
    connect(btnReemplazarTodo, &QPushButton::clicked, this, &TfBuscarReemplazar::reemplazarTodo);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfBuscarReemplazar::pAbrir(bool reemplazar, const QString &texto)
{
    m_reemplazar = reemplazar;
    setWindowTitle(reemplazar ? QStringLiteral("Reemplazar") : QStringLiteral("Buscar"));
    m_filaReemplazo->setVisible(reemplazar);
    // The form layout made this label from the string in addRow, and it has to be hidden apart
    // from the field.
    if (QWidget *etiqueta = m_campos->labelForField(m_filaReemplazo))
        etiqueta->setVisible(reemplazar);
    btnReemplazar->setVisible(reemplazar);
    btnReemplazarTodo->setVisible(reemplazar);
    edBuscar->setText(texto);
    // The prefilled text is selected so that typing replaces it.
    edBuscar->selectAll();
    // The dialog shrinks or grows to fit the row that was just hidden or shown.
    adjustSize();
    show();
    // These calls bring the dialog forward when pAbrir is called again while the dialog is already
    // open.
    raise();
    activateWindow();
    edBuscar->setFocus();
}

QString TfBuscarReemplazar::texto() const
{
    return edBuscar->text();
}

QString TfBuscarReemplazar::reemplazo() const
{
    return edReemplazar->text();
}

bool TfBuscarReemplazar::matchCase() const
{
    return m_chkMayusculas->isChecked();
}

bool TfBuscarReemplazar::wholeWord() const
{
    return m_chkPalabra->isChecked();
}

bool TfBuscarReemplazar::haciaArriba() const
{
    return m_rbArriba->isChecked();
}

} // namespace editor
