#pragma once

#include "RecoveryStore.h"
#include "forms/Tadia2.h"

#include <QList>

class QTableWidget;

namespace editor {

// "Recuperar textos no guardados": the texts a crash or a kill left behind, one row each
// (caption, time, first line); the chosen ones are restored in windows of their kind or
// discarded.
class TfRecuperarTextos : public Tadia2 {
    Q_OBJECT
public:
    explicit TfRecuperarTextos(const QList<RecoveryStore::Entry> &entries, QWidget *parent = nullptr);

    QTableWidget *lista() const { return m_lista; }
    // The entries still listed.
    const QList<RecoveryStore::Entry> &pendientes() const { return m_entries; }

    // Restores / discards the checked rows and drops them from the list.
    void pRestaurarMarcados();
    void pDescartarMarcados();

private:
    void pLlenar();
    QList<int> fMarcados() const;

    QTableWidget *m_lista = nullptr;
    QList<RecoveryStore::Entry> m_entries;
};

// Offers the texts left behind by an earlier run, if any (called once after the main window
// is shown).
void pOfrecerTextosRecuperados(QWidget *parent);

} // namespace editor
