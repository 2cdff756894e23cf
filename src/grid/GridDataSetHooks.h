#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QTimer;

namespace db {
class Query;
}

namespace grid {

class TcustomDBGrid7;

// The grid's take-over of its dataset's after-open, after-post, after-delete and
// after-refresh hooks. A burst of events restarts one 750 ms timer per kind; when it
// expires, the handler the dataset had before runs once, then the grid's own follow-up.
// A query holds one function per hook, so the grid keeps the earlier one and chains to it.
class GridDataSetHooks : public QObject {
    Q_OBJECT
public:
    enum Evento { AfterOpen, AfterPost, AfterDelete, AfterRefresh };
    static constexpr int Eventos = 4;

    explicit GridDataSetHooks(TcustomDBGrid7 *grid);
    ~GridDataSetHooks() override;

    // Takes the hooks of `query` over (once; a second call does nothing).
    void enganchar(db::Query *query);
    // Gives the dataset its own handlers back when they are still the grid's.
    void soltar();

    bool enganchado() const { return m_query != nullptr; }
    QTimer *timer(Evento evento) const { return m_timers[size_t(evento)]; }
    db::Query *FPublicDataset = nullptr;

private:
    struct Hook {
        QPointer<GridDataSetHooks> hooks;
        Evento evento;
        std::function<void(db::Query &)> previo;
        void operator()(db::Query &query) const;
    };

    std::function<void(db::Query &)> &hookOf(db::Query &query, Evento evento) const;
    void disparado(Evento evento, db::Query &query);
    void vencido(Evento evento);

    TcustomDBGrid7 *m_grid;
    db::Query *m_query = nullptr;
    // FOldAfterOpen, FOldAfterPost, FOldAfterDelete, FOldAfterRefresh
    std::array<std::function<void(db::Query &)>, Eventos> m_previos;
    std::array<QTimer *, Eventos> m_timers{};
};

} // namespace grid
