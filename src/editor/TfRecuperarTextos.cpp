/*
 * Shows a modal dialog that lists recovered texts, one checkable row each, checked by default, and
 * lets the user reopen or drop the checked ones. Restoring passes each checked entry and the
 * session that m_sesionDe gives for its server to fRestaurarTexto. Discarding removes the checked
 * entries from RecoveryStore after a confirmation. Both actions rebuild m_entries from the rows
 * that stay, refill the table, and close the dialog with mrOk once nothing is left.
 * pOfrecerTextosRecuperados opens the dialog only when the store holds entries.
 */
#include "TfRecuperarTextos.h"

#include "LocaleTime.h"
#include "RecoveryFactories.h"

#include "dialogs/ModalResult.h"
#include "dialogs/MsgST.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace editor {

namespace {

// Column indexes of the three-column table; the check box that fMarcados reads sits in colVentana.
enum Column { colVentana = 0, colHora, colPrimeraLinea };

// Returns the first line that is not blank, trimmed and cut to 120 characters; e.g. "\n   SELECT
// 1\nFROM t" gives "SELECT 1", and empty or all-blank text gives an empty string.
QString fPrimeraLinea(const QString &text)
{
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed.left(120).toString();
    }
    return {};
}

} // namespace

// Table row i always shows m_entries[i]; pLlenar keeps this after every change, and fMarcados
// relies on it.
TfRecuperarTextos::TfRecuperarTextos(const QList<RecoveryStore::Entry> &entries, SesionDe sesionDe,
                                     QWidget *parent)
    : Tadia2(parent), m_entries(entries), m_sesionDe(std::move(sesionDe))
{
    setObjectName(QStringLiteral("fRecuperarTextos"));
    setWindowTitle(QStringLiteral("Recuperar textos no guardados"));

    auto *aviso = new QLabel(QStringLiteral("Estos textos quedaron sin guardar cuando el programa terminó de "
                                            "forma inesperada. Marque los que desea restaurar o descartar."),
                             pnlContenido);
    aviso->setWordWrap(true);

    // Starts with no rows; pLlenar sets the count from m_entries.
    m_lista = new QTableWidget(0, 3, pnlContenido);
    m_lista->setObjectName(QStringLiteral("lista"));
    m_lista->setHorizontalHeaderLabels(
        {QStringLiteral("Ventana"), QStringLiteral("Hora"), QStringLiteral("Primera linea")});
    m_lista->verticalHeader()->hide();
    m_lista->horizontalHeader()->setStretchLastSection(true);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setColumnWidth(colVentana, 200);
    m_lista->setColumnWidth(colHora, 150);

    auto *layout = new QVBoxLayout(pnlContenido);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(aviso);
    layout->addWidget(m_lista, 1);

    sBitBtn1->setText(QStringLiteral("Restaurar"));
    sBitBtn2->setText(QStringLiteral("Mas tarde"));
    auto *descartar = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Descartar"),
                                      pnlBotones);
    descartar->setObjectName(QStringLiteral("btnDescartar"));
    descartar->setFixedSize(150, 29);
    // The button is inserted at index 2 only when the button panel has a horizontal layout;
    // otherwise it is parented to pnlBotones but not laid out.
    if (auto *buttons = qobject_cast<QHBoxLayout *>(pnlBotones->layout()))
        buttons->insertWidget(2, descartar);

    // Restoring is the default answer: what the user wrote should come back.
    disconnect(sBitBtn1, &QPushButton::clicked, this, nullptr);
    // The base dialog's handler for this button was removed first, so a click runs only the
    // restore, and the dialog stays open until no entries remain.
    connect(sBitBtn1, &QPushButton::clicked, this, &TfRecuperarTextos::pRestaurarMarcados);
    connect(descartar, &QPushButton::clicked, this, [this] {
        // With nothing checked no question is asked; any answer but OK leaves every entry in
        // place.
        if (!fMarcados().isEmpty()
            && dialogs::fMsgPregunta(QStringLiteral("Los textos marcados se perderán. ¿Desea descartarlos?"))
                   == dialogs::mrOk)
            pDescartarMarcados();
    });

    resize(760, 360);
    pLlenar();
}

// Rebuilds every row from m_entries. setRowCount drops surplus rows, and setItem replaces the old
// items, so after each restore or discard the remaining rows come back checked. The window's
// caption falls back to the entry's kind when it is empty.
void TfRecuperarTextos::pLlenar()
{
    const QLocale locale = fLocalePrograma();
    m_lista->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row) {
        const RecoveryStore::Entry &entry = m_entries.at(row);
        auto *ventana = new QTableWidgetItem(entry.caption.isEmpty() ? entry.kind : entry.caption);
        ventana->setFlags(ventana->flags() | Qt::ItemIsUserCheckable);
        ventana->setCheckState(Qt::Checked);
        m_lista->setItem(row, colVentana, ventana);
        m_lista->setItem(row, colHora, new QTableWidgetItem(locale.toString(entry.time, QLocale::ShortFormat)));
        m_lista->setItem(row, colPrimeraLinea, new QTableWidgetItem(fPrimeraLinea(entry.text)));
    }
}

// Indexes of the checked rows in ascending order, which are also indexes into m_entries.
QList<int> TfRecuperarTextos::fMarcados() const
{
    QList<int> rows;
    for (int row = 0; row < m_lista->rowCount(); ++row) {
        if (m_lista->item(row, colVentana)->checkState() == Qt::Checked)
            rows.append(row);
    }
    return rows;
}

// Unchecked entries stay. Checked entries that reopen are removed from the store. Checked entries
// that fail stay and are named in the error. E.g. with three entries, rows 0 and 2 checked and row
// 2 failing, entries 1 and 2 remain and the message lists entry 2.
void TfRecuperarTextos::pRestaurarMarcados()
{
    QList<RecoveryStore::Entry> quedan;
    QStringList fallidos;
    const QList<int> marcados = fMarcados();
    for (int row = 0; row < m_entries.size(); ++row) {
        const RecoveryStore::Entry &entry = m_entries.at(row);
        if (!marcados.contains(row)) {
            quedan.append(entry);
        } else if (fRestaurarTexto(m_sesionDe(entry.server), entry)) {
            // The window keeps its own entry from now on.
            RecoveryStore::instance().discard(entry);
        } else {
            quedan.append(entry);
            fallidos.append(entry.caption.isEmpty() ? entry.kind : entry.caption);
        }
    }
    m_entries = quedan;
    pLlenar();
    if (!fallidos.isEmpty())
        dialogs::fMsgError(QStringLiteral("No se pudo abrir una ventana para estos textos; quedan guardados para "
                                          "recuperarlos más tarde."),
                           fallidos.join(u'\n'));
    if (m_entries.isEmpty())
        done(dialogs::mrOk);
}

// Asks nothing: the confirmation lives only in the Descartar button's handler, so a direct call
// discards at once.
void TfRecuperarTextos::pDescartarMarcados()
{
    QList<RecoveryStore::Entry> quedan;
    const QList<int> marcados = fMarcados();
    for (int row = 0; row < m_entries.size(); ++row) {
        if (marcados.contains(row))
            RecoveryStore::instance().discard(m_entries.at(row));
        else
            quedan.append(m_entries.at(row));
    }
    m_entries = quedan;
    pLlenar();
    if (m_entries.isEmpty())
        done(dialogs::mrOk);
}

// Reads the store once and shows nothing when it is empty; exec blocks until the dialog closes.
void pOfrecerTextosRecuperados(QWidget *parent, const TfRecuperarTextos::SesionDe &sesionDe)
{
    const QList<RecoveryStore::Entry> entries = RecoveryStore::instance().entries();
    if (entries.isEmpty())
        return;
    TfRecuperarTextos dialog(entries, sesionDe, parent);
    dialog.exec();
}

} // namespace editor
