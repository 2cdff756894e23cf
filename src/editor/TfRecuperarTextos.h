#pragma once

#include "RecoveryStore.h"
#include "forms/Tadia2.h"

#include <QList>

#include <functional>

class QTableWidget;
class Td;

namespace editor {

// "Recuperar textos no guardados": the texts a crash or a kill left behind, one row each
// (caption, time, first line); the chosen ones are restored in windows of their kind or
// discarded. `sesionDe` gives the session a text reopens on from the server it was written
// for ("user@server:port").
class TfRecuperarTextos : public Tadia2 {
    Q_OBJECT
public:
    using SesionDe = std::function<Td &(const QString &servidor)>;

    TfRecuperarTextos(const QList<RecoveryStore::Entry> &entries, SesionDe sesionDe, QWidget *parent = nullptr);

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
    SesionDe m_sesionDe;
};

// Offers the texts left behind by an earlier run, if any (called once after the main window
// is shown); each restored text opens on the session `sesionDe` gives for its server.
void pOfrecerTextosRecuperados(QWidget *parent, const TfRecuperarTextos::SesionDe &sesionDe);

} // namespace editor
