#pragma once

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
    // Refills the list, one line per entry (its time in the user's locale), and shows the panel.
    void pActualizarListBoxProc();

    int count() const { return int(m_entries.size()); }
    QString snapshot(int index) const;
    QDateTime hora(int index) const;
    QListWidget *ListBoxHistorico() const { return m_list; }

signals:
    void snapshotChosen(const QString &text);   // a click on an entry (pCargarSTDelist)

private:
    struct TListaProcs {
        QString procedimiento;
        QDateTime Hora;
    };

    QLabel *m_label = nullptr;
    QListWidget *m_list = nullptr;
    QList<TListaProcs> m_entries;
};

} // namespace editor
