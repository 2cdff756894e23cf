#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;

namespace editor {

// The texts run in the window (`panelHistorico`), oldest first, kept as long as the window
// lives; a click on an entry hands its snapshot back.
class HistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPanel(QWidget *parent = nullptr);

    void pAgregarSqlARecord(const QString &text);   // appends {text, now}
    // The same for a text given in UTF-8.
    void pAgregarSqlARecordUtf8(QByteArrayView utf8);
    // Refills the list, one line per entry (its time in the user's locale), and shows the panel.
    void pActualizarListBoxProc();

    int count() const { return int(m_entries.size()); }
    QString snapshot(int index) const;
    QDateTime hora(int index) const;
    QListWidget *ListBoxHistorico() const { return m_list; }

signals:
    void snapshotChosen(const QString &text);   // a click on an entry (pCargarSTDelist)

private:
    // The text is kept compressed: each run of a long script adds one, for as long as the
    // window lives, and a snapshot is only read back when the user picks it.
    struct TListaProcs {
        QByteArray procedimiento;   // qCompress'ed UTF-8
        QDateTime Hora;
    };

    QLabel *m_label = nullptr;
    QListWidget *m_list = nullptr;
    QList<TListaProcs> m_entries;
};

} // namespace editor
