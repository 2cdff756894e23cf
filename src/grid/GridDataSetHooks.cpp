/*
 * Replaces a query's four after-event functions with Hook objects that keep the previous function.
 * Each firing restarts that event's single-shot timer, and on expiry the saved previous handler
 * runs once on the query, followed by the grid's follow-up. soltar stops the timers and puts back
 * only those previous functions whose slot still holds this object's Hook.
 */
#include "GridDataSetHooks.h"

#include "TcustomDBGrid7.h"

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QTimer>

namespace grid {

GridDataSetHooks::GridDataSetHooks(TcustomDBGrid7 *grid) : m_grid(grid)
{
    for (int e = 0; e < Eventos; ++e) {
        auto *t = new QTimer(this);
        t->setSingleShot(true);
        t->setInterval(TcustomDBGrid7::IntervaloEventos);
        // Each lambda captures its event number, so one timer per kind routes its expiry to
        // vencido.
        connect(t, &QTimer::timeout, this, [this, e] { vencido(Evento(e)); });
        m_timers[size_t(e)] = t;
    }
}

GridDataSetHooks::~GridDataSetHooks()
{
    soltar();
}

// AfterRefresh, and any value outside the enum, falls through to afterRefresh, so a reference is
// always returned.
std::function<void(db::Query &)> &GridDataSetHooks::hookOf(db::Query &query, Evento evento) const
{
    switch (evento) {
    case AfterOpen:
        return query.afterOpen;
    case AfterPost:
        return query.afterPost;
    case AfterDelete:
        return query.afterDelete;
    case AfterRefresh:
        break;
    }
    return query.afterRefresh;
}

void GridDataSetHooks::enganchar(db::Query *query)
{
    // A null query or an existing take-over ends here; another query is ignored until soltar.
    if (!query || m_query)
        return;
    m_query = query;
    for (int e = 0; e < Eventos; ++e) {
        std::function<void(db::Query &)> &hook = hookOf(*query, Evento(e));
        m_previos[size_t(e)] = hook;
        // The Hook holds a QPointer, so after this object is destroyed, a hook left in the query
        // only calls the previous function.
        hook = Hook{QPointer<GridDataSetHooks>(this), Evento(e), hook};
    }
}

void GridDataSetHooks::soltar()
{
    for (QTimer *t : m_timers)
        t->stop();
    if (!m_query)
        return;
    // The query may be gone: it is alive only while the grid's data source still shows it.
    db::Query *q = m_grid->DataSource() ? m_grid->DataSource()->dataSet() : nullptr;
    if (q == m_query) {
        for (int e = 0; e < Eventos; ++e) {
            std::function<void(db::Query &)> &hook = hookOf(*q, Evento(e));
            const Hook *mine = hook.target<Hook>();
            // A hook replaced by someone after us is left in place, so their chain survives.
            if (mine && mine->hooks == this)
                hook = mine->previo;
        }
    }
    m_query = nullptr;
    FPublicDataset = nullptr;
}

void GridDataSetHooks::Hook::operator()(db::Query &query) const
{
    if (hooks) {
        hooks->disparado(evento, query);
    } else if (previo) {
        // The grid is gone but someone chained over it: the chain goes on.
        previo(query);
    }
}

void GridDataSetHooks::disparado(Evento evento, db::Query &query)
{
    if (m_grid->isLoading() || m_grid->isDestroying())
        return;
    // Restarting rather than starting: several firings of one kind within the interval give a
    // single expiry.
    m_timers[size_t(evento)]->start();
    FPublicDataset = &query;
}

void GridDataSetHooks::vencido(Evento evento)
{
    db::Query *q = FPublicDataset;
    // The last query seen is used only if the grid's data source still shows it; either way the
    // grid's follow-up runs.
    const bool vivo = q && m_grid->DataSource() && m_grid->DataSource()->dataSet() == q;
    if (vivo && m_previos[size_t(evento)]) {
        try {
            // A DbError from the previous handler is shown, not propagated, so the follow-up still
            // runs.
            m_previos[size_t(evento)](*q);
        } catch (const db::DbError &e) {
            db::showError(e);
        }
    }
    m_grid->pTrasEventoDataSet(int(evento));
}

} // namespace grid
