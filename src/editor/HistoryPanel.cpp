/*
 * Keeps each text it is given as a compressed entry stamped with the current time, and lists those
 * entries in a panel that stays hidden until pActualizarListBoxProc fills it. Appending does not
 * touch the list, so list rows match entries by index only after a refresh. A click maps its row
 * back to an entry and emits that entry's decompressed text.
 */
#include "HistoryPanel.h"

#include "LocaleTime.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace editor {

HistoryPanel::HistoryPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("panelHistorico"));
    setFixedWidth(100);

    m_label = new QLabel(QStringLiteral("HISTORICO"), this);
    m_label->setObjectName(QStringLiteral("LabelDatosGuardados"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBoxHistorico"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(m_list, 1);

    // A clicked row outside the entries emits nothing.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        if (row >= 0 && row < m_entries.size())
            emit snapshotChosen(snapshot(row));
    });
    hide();
}

void HistoryPanel::pAgregarSqlARecord(const QString &text)
{
    pAgregarSqlARecordUtf8(text.toUtf8());
}

void HistoryPanel::pAgregarSqlARecordUtf8(QByteArrayView utf8)
{
    // The quickest level: scripts shrink several times over even so, and the run waits for it.
    m_entries.append({qCompress(reinterpret_cast<const uchar *>(utf8.data()), utf8.size(), 1),
                      QDateTime::currentDateTime()});
}

void HistoryPanel::pActualizarListBoxProc()
{
    // The list is rebuilt from scratch on every call, one item per entry in entry order, so row n
    // is entry n.
    m_list->clear();
    for (const TListaProcs &entry : std::as_const(m_entries))
        m_list->addItem(fHoraLocal(entry.Hora.time()));
    show();
}

QString HistoryPanel::snapshot(int index) const
{
    // An out-of-range index gives an empty string, just as hora gives an invalid QDateTime.
    return index >= 0 && index < m_entries.size() ? QString::fromUtf8(qUncompress(m_entries.at(index).procedimiento))
                                                   : QString();
}

QDateTime HistoryPanel::hora(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).Hora : QDateTime();
}

} // namespace editor
