#include "RunWithWait.h"

#include "FrmWait.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/SharedOperations.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace dialogs {

void pEjecutarConEspera(db::Connection &connection, const QString &prompt, db::Executor::Job job)
{
    db::Executor run(connection, std::move(job));
    QEventLoop loop;
    QObject::connect(&run, &db::Executor::finished, &loop, &QEventLoop::quit);

    // Until the wait form is up, the user's clicks and keys wait in the queue: the rest of
    // the program must not start other work on the busy connection.
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(waitFormDelayMs);
    if (!run.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!run.isFinished()) {
        tFrmWait *existing = tFrmWait::find();
        QPointer<tFrmWait> form = existing ? existing : new tFrmWait;
        const QString previousPrompt = form->prompt();
        form->setPrompt(prompt);
        QObject::connect(form, &tFrmWait::cancelRequested, &run, &db::Executor::cancel);
        form->beginRun();
        form->show();
        form->raise();
        form->activateWindow();
        if (!run.isFinished())
            loop.exec();
        if (!existing) {
            delete form;
        } else if (form) {
            // An outer caller showed it: give it back as it was.
            QObject::disconnect(form, &tFrmWait::cancelRequested, &run, &db::Executor::cancel);
            form->endRun();
            form->setPrompt(previousPrompt.mid(1, previousPrompt.size() - 2));
        }
    }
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

bool fEjecutarScriptConEspera(const QString &text, db::Connection &connection, QString &message,
                              std::vector<db::ScriptError> *errors)
{
    return fEjecutarConEspera(connection, QStringLiteral("Espere por favor"), [&](db::Connection &c) {
        return db::fEjecutarScript(text, &c, message, errors);
    });
}

} // namespace dialogs
