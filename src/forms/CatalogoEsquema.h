#pragma once

#include "db/EsquemaBase.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;
class Td;

// The tables, views, columns and routines of one database of the session, shared by every
// editor that completes names. It loads on first use, on a short-lived connection of its
// own opened with the session's settings and on a thread of its own: it never waits behind
// a statement the user runs on the session, never makes one wait, and never holds the GUI.
// It loads again when the main window's lists reload or anything in the program changes an
// object (CatalogoObjetos), and after an editor ran DDL. A load that fails (a server gone,
// a login refused) keeps what the last one read.
class CatalogoEsquema : public QObject {
    Q_OBJECT
public:
    // The catalogue of `base` on the session of `datos`, made on first ask. Catalogues of
    // another server or user than the session's now are let go. Each session keeps its own.
    static CatalogoEsquema &de(Td &datos, const QString &base);
    // Every catalogue the session of `datos` made so far loads again (see pRecargar).
    static void pRecargarTodos(Td &datos);

    ~CatalogoEsquema() override;

    const QString &base() const { return m_base; }
    // What the last good load read; nullptr before the first one ended.
    std::shared_ptr<const db::EsquemaBase> esquema() const { return m_esquema; }
    // Starts the first load, unless it ran or is running.
    void pPedir();
    // Loads again soon; requests that come together make one load, and one that comes
    // while a load runs makes one more after it.
    void pRecargar();
    bool cargando() const { return m_hilo != nullptr; }
    // The server's message of the last load when it failed; empty after a good one.
    const QString &ultimoError() const { return m_error; }
    // Blocks the calling thread until the running load ended and its outcome is taken in
    // (for programs that measure or check a load); false when `msecs` passed first.
    bool fEsperar(int msecs);

signals:
    // A load ended, well or not; esquema() holds what is known now.
    void cargado();

private:
    CatalogoEsquema(Td &datos, const QString &base, QObject *parent);
    void pIniciar();
    void pTerminar(std::shared_ptr<const db::EsquemaBase> esquema, const QString &error);

    Td &m_datos;
    QString m_base;
    std::shared_ptr<const db::EsquemaBase> m_esquema;
    QString m_error;
    QThread *m_hilo = nullptr;
    bool m_pedido = false;       // a load ran or runs
    bool m_otraVez = false;      // load again once the running one ends
    bool m_programada = false;   // a reload waits for the event loop

    friend class CatalogosEsquema;
};
