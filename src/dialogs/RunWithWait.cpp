#include "RunWithWait.h"

#include "FrmWait.h"
#include "TextoEspera.h"
#include "WaitingWindows.h"

#include "db/Connection.h"
#include "db/EditRunner.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "db/QueryLoad.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace dialogs {

namespace {

// Requests in progress per connection: a second one on a connection is refused as busy.
QHash<const db::Connection *, int> &runsInProgress()
{
    static QHash<const db::Connection *, int> runs;
    return runs;
}

// What waits for a connection to be free (pAlQuedarLibre).
struct WhenFree {
    QPointer<QObject> context;
    std::function<void()> action;
};
QHash<const db::Connection *, std::vector<WhenFree>> &pendingWhenFree()
{
    static QHash<const db::Connection *, std::vector<WhenFree>> pending;
    return pending;
}

// Posts what waited for `connection`: it runs from the event loop, after the request that
// held the connection has wholly returned.
void releaseWaiting(const db::Connection *connection)
{
    const std::vector<WhenFree> waiting = pendingWhenFree().take(connection);
    for (const WhenFree &w : waiting) {
        if (w.context)
            QMetaObject::invokeMethod(w.context.data(), w.action, Qt::QueuedConnection);
    }
}

// Holds `connection` for one request, refusing it when another request has it.
class ConnectionInUse {
public:
    explicit ConnectionInUse(const db::Connection &connection) : m_connection(&connection)
    {
        if (runsInProgress().value(m_connection) > 0)
            throw db::DbError(QStringLiteral("La conexión está ocupada con otra petición"));
        ++runsInProgress()[m_connection];
    }
    ~ConnectionInUse()
    {
        if (--runsInProgress()[m_connection] <= 0) {
            runsInProgress().remove(m_connection);
            releaseWaiting(m_connection);
        }
    }
    ConnectionInUse(const ConnectionInUse &) = delete;
    ConnectionInUse &operator=(const ConnectionInUse &) = delete;

private:
    const db::Connection *m_connection;
};

// The window that waits takes no input until the request is over.
class BlockedWindow {
public:
    explicit BlockedWindow(QWidget *window) : m_window(window) { WaitingWindows::instance().block(window); }
    ~BlockedWindow() { WaitingWindows::instance().release(m_window); }
    BlockedWindow(const BlockedWindow &) = delete;
    BlockedWindow &operator=(const BlockedWindow &) = delete;

private:
    QPointer<QWidget> m_window;
};

// A wait form shown around a long piece of work (pMostrarEspera), taken over by the request.
tFrmWait *idleForm()
{
    const QList<tFrmWait *> forms = tFrmWait::all();
    for (tFrmWait *f : forms) {
        if (!f->inRun() && f->isVisible())
            return f;
    }
    return nullptr;
}

// A new wait form over `window`: inside it when it is a child window of the work area, a
// window of its own in front of it otherwise.
tFrmWait *newFormOver(QWidget *window)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window);
    if (sub && sub->widget() && sub->isVisible()) {
        auto *form = new tFrmWait;
        form->embedIn(sub->widget());
        return form;
    }
    return new tFrmWait(window && window->isVisible() ? window : nullptr);
}

// Runs `loop` until `done()`: for waitFormDelayMs without user input (clicks and keys wait
// in the queue, so that a quick request leaves them to the window as typed), then with the
// wait form showing `prompt`, whose "Cancelar" calls `cancel`. Meanwhile only the window
// that asked waits; the others take input as usual. The caller connects whatever ends the
// wait to the loop's quit().
void esperarConFormulario(QEventLoop &loop, const QString &prompt, const std::function<bool()> &done,
                          const std::function<void()> &cancel)
{
    QPointer<QWidget> window = WaitingWindows::instance().requester();
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(waitFormDelayMs);
    while (!done() && delay.isActive())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (done())
        return;

    BlockedWindow blocked(window);
    const QPointer<QWidget> previousFocus = QApplication::focusWidget();
    tFrmWait *existing = idleForm();
    QPointer<tFrmWait> form = existing ? existing : newFormOver(window);
    const QString previousPrompt = form->prompt();
    form->setPrompt(prompt);
    const QMetaObject::Connection onCancel = QObject::connect(form, &tFrmWait::cancelRequested, &loop, cancel);
    form->beginRun();
    form->show();
    form->raise();
    if (form->isWindow()) {
        form->activateWindow();
    } else if (QWidget *focus = QApplication::focusWidget();
               !focus || WaitingWindows::windowOf(focus) == window.data()) {
        // Esc reaches the form only when the user is still in the window that waits.
        form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->setFocus();
    }
    while (!done())
        loop.exec();
    if (!existing) {
        delete form;
        // The focus the form took goes back where it was, unless the user went elsewhere.
        const QWidget *now = QApplication::focusWidget();
        if (previousFocus && (!now || WaitingWindows::windowOf(now) == window.data()))
            previousFocus->setFocus();
    } else if (form) {
        // An outer caller showed it: give it back as it was.
        QObject::disconnect(onCancel);
        form->endRun();
        form->setPrompt(previousPrompt.mid(1, previousPrompt.size() - 2));
    }
}

} // namespace

bool fVentanaEnEspera(const QWidget *ventana)
{
    return WaitingWindows::instance().isWaiting(WaitingWindows::windowOf(ventana));
}

bool fHayPeticionEnCurso()
{
    return !runsInProgress().isEmpty();
}

bool fConexionOcupada(const db::Connection &connection)
{
    return runsInProgress().value(&connection) > 0;
}

void pEjecutarConEspera(db::Connection &connection, const QString &prompt, db::Executor::Job job)
{
    ConnectionInUse inUse(connection);
    db::Executor run(connection, std::move(job));
    QEventLoop loop;
    QObject::connect(&run, &db::Executor::finished, &loop, &QEventLoop::quit);
    esperarConFormulario(loop, prompt, [&run] { return run.isFinished(); }, [&run] { run.cancel(); });
    run.takeResult();
}

void pAbrirConEspera(db::Query &query, const QString &prompt)
{
    if (!query.connection())
        throw db::DbError(QStringLiteral("La consulta no tiene conexión"));
    std::unique_ptr<db::Query> fetched;
    pEjecutarConEspera(*query.connection(), prompt,
                       [&query, &fetched](db::Connection &) { fetched = query.fetch(); });
    query.publish(std::move(fetched));
}

void pAbrirConEspera(const std::vector<db::Query *> &queries, const QString &prompt,
                     const db::Executor::Job &before)
{
    if (queries.empty())
        return;
    db::Connection *connection = queries.front()->connection();
    if (!connection)
        throw db::DbError(QStringLiteral("La consulta no tiene conexión"));
    std::vector<std::unique_ptr<db::Query>> fetched;
    std::exception_ptr failure;
    try {
        pEjecutarConEspera(*connection, prompt, [&queries, &fetched, &before](db::Connection &c) {
            if (before)
                before(c);
            for (db::Query *q : queries)
                fetched.push_back(q->fetch());
        });
    } catch (const db::DbError &) {
        failure = std::current_exception();
    }
    for (size_t i = 0; i < fetched.size(); ++i)
        queries[i]->publish(std::move(fetched[i]));
    if (failure)
        std::rethrow_exception(failure);
}

void pAbrirEnFlujo(db::Query &query, const QString &prompt)
{
    if (!query.connection())
        throw db::DbError(QStringLiteral("La consulta no tiene conexión"));
    ConnectionInUse inUse(*query.connection());
    query.openStream();
    QPointer<db::QueryLoad> load = query.load();
    QEventLoop loop;
    QObject::connect(load, &db::QueryLoad::rowsArrived, &loop, &QEventLoop::quit);
    QObject::connect(load, &db::QueryLoad::finished, &loop, &QEventLoop::quit);
    // Also over when the query dropped this load (closed or opened again meanwhile).
    QObject::connect(load, &QObject::destroyed, &loop, &QEventLoop::quit);
    const auto detached = [&] { return !load || query.load() != load; };
    esperarConFormulario(
        loop, prompt, [&] { return detached() || load->hasRows() || load->isFinished(); },
        [&] {
            if (!detached())
                load->cancel();
        });
    if (detached())
        return;
    if (load->isFinished()) {
        if (load->error())
            throw *load->error();
        return;
    }
    // The rest streams in while the window is free; a failure then is shown when it comes,
    // unless the query's owner takes it through onLoadError.
    if (query.onLoadError)
        return;
    db::QueryLoad *running = load;
    QObject::connect(running, &db::QueryLoad::finished, running, [running] {
        if (running->error())
            db::showError(*running->error());
    });
}

db::SqlRunResult fEjecutarSqlConEspera(db::Connection &connection, const QString &text, db::RunPolicy policy,
                                       const QString &delimiter,
                                       const std::function<bool(QStringView statement)> &keep)
{
    return fEjecutarConEspera(connection, dialogs::fTextoEspera(),
                              [&](db::Connection &c) { return db::runSql(c, text, policy, delimiter, keep); });
}

void pAlQuedarLibre(const db::Connection &connection, QObject *contexto, std::function<void()> accion)
{
    if (!fConexionOcupada(connection)) {
        QMetaObject::invokeMethod(contexto, std::move(accion), Qt::QueuedConnection);
        return;
    }
    pendingWhenFree()[&connection].push_back({QPointer<QObject>(contexto), std::move(accion)});
}

void installEditRunner()
{
    db::setEditRunner([](db::Connection &connection, const QString &prompt, const db::EditJob &job) {
        const QCoreApplication *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread()) {
            job(connection);
            return;
        }
        pEjecutarConEspera(connection, prompt, job);
    });
}

} // namespace dialogs
