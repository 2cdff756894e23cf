#pragma once

#include "db/Executor.h"
#include "db/SqlRun.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QWidget;

namespace db {
class Connection;
class Query;
} // namespace db

namespace dialogs {

// How long a request may take before the wait form appears: quick loads do not flash it.
inline constexpr int waitFormDelayMs = 250;

// Runs `job` on the connection off the GUI thread while the GUI keeps painting (a local
// event loop; user input is held back for waitFormDelayMs). Then the wait form shows
// `prompt`, the elapsed time and "Cancelar" over the window that asked (the one the user's
// last click or key went to) until the job ends: that window alone takes no input, the
// others can be read, scrolled, copied from and edited. "Cancelar" stops the running
// statement on the server. The job's DbError (the server's interruption error after
// "Cancelar") is raised here, on the GUI thread. A connection serves one request at a time:
// while one runs, another one on it is refused at once with "La conexión está ocupada con
// otra petición". The job must not touch widgets or anything views show.
void pEjecutarConEspera(db::Connection &connection, const QString &prompt, db::Executor::Job job);

// Whether `ventana` (or the child window it is part of) waits for a request now; it cannot
// be closed meanwhile.
bool fVentanaEnEspera(const QWidget *ventana);
// Whether any request runs now (the session is busy: closing the database or leaving waits).
bool fHayPeticionEnCurso();
// Whether a request runs on `connection` now: another one would be refused as busy.
bool fConexionOcupada(const db::Connection &connection);

// The same, returning what the job returns.
template <typename Job>
auto fEjecutarConEspera(db::Connection &connection, const QString &prompt, Job job)
    -> std::invoke_result_t<Job &, db::Connection &>
{
    using Result = std::invoke_result_t<Job &, db::Connection &>;
    if constexpr (std::is_void_v<Result>) {
        pEjecutarConEspera(connection, prompt, std::move(job));
    } else {
        std::optional<Result> result;
        pEjecutarConEspera(connection, prompt,
                           [&result, &job](db::Connection &c) { result.emplace(job(c)); });
        return std::move(*result);
    }
}

// Opens the query that way: its rows are read off the GUI thread, then shown (views told,
// afterOpen run) on the GUI thread. The query keeps its old rows when the open fails.
void pAbrirConEspera(db::Query &query, const QString &prompt);

// Several queries of one connection in one run, so that one wait form covers them all;
// `before` runs first in the same run (connecting, for example). The queries read before a
// failure are shown, the others keep their old rows, and the error is raised.
void pAbrirConEspera(const std::vector<db::Query *> &queries, const QString &prompt,
                     const db::Executor::Job &before = {});

// Opens the query as a stream (db::Query::openStream): the wait form (after
// waitFormDelayMs, with the elapsed time and "Cancelar") only until the first rows arrive
// or the statement ends; then this returns and the rest of the rows stream into the query
// while the GUI is free, its views growing batch by batch. The rest is cancelled through
// query.cancelLoad() (the grid's status line offers "Cancelar" while rows arrive); the rows
// read stay, and the query's readNotice() says so.
// A failure before this returns is raised here (the query keeps its old rows when nothing
// had arrived yet); one that comes later keeps the rows read and is shown once through the
// application's error display when it comes (the query's onLoadError and afterLoad are
// told first), unless the query has an onLoadError hook, which then has the showing of it. "Cancelar" before any result came raises the server's interruption error.
void pAbrirEnFlujo(db::Query &query, const QString &prompt);

// db::runSql run that way: the text's statements off the GUI thread behind the wait form,
// whose "Cancelar" stops the running statement and ends the run. What each statement did is
// returned; an error outside the statements (the connection busy with another request) is
// raised.
db::SqlRunResult fEjecutarSqlConEspera(db::Connection &connection, const QString &text, db::RunPolicy policy,
                                       const QString &delimiter = QStringLiteral(";"),
                                       const std::function<bool(QStringView statement)> &keep = {});

// Calls `accion` (on the GUI thread, from the event loop, once) as soon as no request runs
// on `connection`: at the next turn of the event loop when none runs now. Nothing when
// `contexto` is gone by then. For work a window wants done when the connection is free,
// instead of waiting for it in a loop of its own.
void pAlQuedarLibre(const db::Connection &connection, QObject *contexto, std::function<void()> accion);

// Makes queries post and delete records that way (db::setEditRunner): a record locked by
// another session leaves the GUI painting and offers "Cancelar", which ends the post with
// the server's interruption error and the query still in edit mode. Off the GUI thread the
// statements run at once, as without the runner.
void installEditRunner();

} // namespace dialogs
