#pragma once

#include "DbError.h"

#include <QObject>

#include <functional>
#include <memory>

namespace db {

class Connection;

// Runs one job (a statement, a script, the fetch phase of a query, any work on a
// connection) on a thread of its own, so that the calling thread keeps its event loop.
// Jobs on one connection run one after another, never overlapping; while one runs, the
// connection refuses statements from other threads instead of mixing them into the
// protocol. A job may be cancelled: the statement it is running is stopped on the server
// ("KILL QUERY" through a short-lived second session) and the job ends with the server's
// interruption error; the session itself stays, with its variables and temporary tables.
//
// The job must not touch what views of the calling thread see (see Query::fetch and
// Query::publish). Its DbError is carried back and raised again by takeResult.
class Executor : public QObject {
    Q_OBJECT
public:
    using Job = std::function<void(Connection &)>;

    // Starts the job at once.
    Executor(Connection &connection, Job job, QObject *parent = nullptr);
    // A job still running is cancelled and waited for.
    ~Executor() override;

    bool isFinished() const;
    // Returns at once; the job ends soon after with the interruption error.
    void cancel();
    bool isCancelRequested() const;
    // Blocks the calling thread; false when `msecs` passed first (negative: no limit).
    bool waitForFinished(int msecs = -1);

    // Once finished, on the thread that started the job: hands the connection back and
    // raises the job's error, if it failed.
    void takeResult();

signals:
    // Emitted on the thread that started the job, once it is over.
    void finished();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace db
