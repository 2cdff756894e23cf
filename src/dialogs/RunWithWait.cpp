#include "RunWithWait.h"

#include "FrmWait.h"

#include "db/Connection.h"
#include "db/EditRunner.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "db/QueryLoad.h"
#include "db/SharedOperations.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace dialogs {

namespace {

// Runs `loop` until `done()`: for waitFormDelayMs without user input (the rest of the
// program must not start other work on the busy connection; clicks and keys wait in the
// queue), then with the wait form showing `prompt`, whose "Cancelar" calls `cancel`. The
// caller connects whatever ends the wait to the loop's quit().
void esperarConFormulario(QEventLoop &loop, const QString &prompt, const std::function<bool()> &done,
                          const std::function<void()> &cancel)
{
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(waitFormDelayMs);
    while (!done() && delay.isActive())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (done())
        return;

    tFrmWait *existing = tFrmWait::find();
    QPointer<tFrmWait> form = existing ? existing : new tFrmWait;
    const QString previousPrompt = form->prompt();
    form->setPrompt(prompt);
    const QMetaObject::Connection onCancel = QObject::connect(form, &tFrmWait::cancelRequested, &loop, cancel);
    form->beginRun();
    form->show();
    form->raise();
    form->activateWindow();
    while (!done())
        loop.exec();
    if (!existing) {
        delete form;
    } else if (form) {
        // An outer caller showed it: give it back as it was.
        QObject::disconnect(onCancel);
        form->endRun();
        form->setPrompt(previousPrompt.mid(1, previousPrompt.size() - 2));
    }
}

} // namespace

void pEjecutarConEspera(db::Connection &connection, const QString &prompt, db::Executor::Job job)
{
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

bool fEjecutarScriptConEspera(const QString &text, db::Connection &connection, QString &message,
                              std::vector<db::ScriptError> *errors)
{
    return fEjecutarConEspera(connection, QStringLiteral("Espere por favor"), [&](db::Connection &c) {
        return db::fEjecutarScript(text, &c, message, errors);
    });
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
