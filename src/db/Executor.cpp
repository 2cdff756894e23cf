#include "Executor.h"

#include "Connection.h"

#include <QDebug>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace db {

namespace {

using namespace std::chrono_literals;

// A KILL that reaches the server between two statements of the job, or just before its
// statement starts, finds nothing to stop: the canceller tries again at this pace while the
// job goes on (the job's own flag already refuses its next statements).
constexpr auto killRetryInterval = 250ms;
constexpr int killAttempts = 40;

} // namespace

struct Executor::State {
    State(Connection &c, Job j) : connection(c), job(std::move(j)) {}

    Connection &connection;
    Job job;
    std::atomic<bool> cancelled{false};

    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;    // the job holds the connection
    bool finished = false;
    bool handedBack = false;
    std::exception_ptr error;

    std::thread worker;
    std::thread canceller;

    void run(Executor *owner);
    void stopStatement(std::unique_ptr<Connection> &killer);
    void cancelLoop();
};

void Executor::State::run(Executor *owner)
{
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> jobLock(connection.jobMutex());
        connection.beginJob(&cancelled);
        {
            std::lock_guard<std::mutex> lock(mutex);
            started = true;
        }
        try {
            job(connection);
        } catch (...) {
            // Carried to the thread that started the job and raised there.
            failure = std::current_exception();
        }
        connection.endJob();
    }
    std::lock_guard<std::mutex> lock(mutex);
    error = failure;
    finished = true;
    // The owner outlives this thread: its destructor joins it.
    QMetaObject::invokeMethod(owner, [owner] { emit owner->finished(); }, Qt::QueuedConnection);
    changed.notify_all();
}

void Executor::State::stopStatement(std::unique_ptr<Connection> &killer)
{
    try {
        if (!killer) {
            killer = connection.sibling();
            // The default database may be gone; the KILL needs none.
            killer->setDatabase(QString());
            killer->connect();
        }
        killer->execute(QByteArrayLiteral("KILL QUERY ") + QByteArray::number(connection.serverId()));
    } catch (const DbError &e) {
        // The job still ends: its next statement is refused as interrupted.
        qWarning().noquote() << "No se pudo detener la consulta en curso:" << e.message();
    }
}

void Executor::State::cancelLoop()
{
    std::unique_ptr<Connection> killer;
    for (int attempt = 0; attempt < killAttempts; ++attempt) {
        bool running;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (finished)
                return;
            running = started;
        }
        // A job still waiting for the connection has no statement on the server yet, and
        // one that is connecting has no session to stop: the connect watches the flag.
        if (running && connection.isConnected())
            stopStatement(killer);
        std::unique_lock<std::mutex> lock(mutex);
        if (changed.wait_for(lock, killRetryInterval, [this] { return finished; }))
            return;
    }
}

Executor::Executor(Connection &connection, Job job, QObject *parent)
    : QObject(parent), m_state(std::make_shared<State>(connection, std::move(job)))
{
    m_state->worker = std::thread([state = m_state.get(), this] { state->run(this); });
}

Executor::~Executor()
{
    if (!isFinished())
        cancel();
    m_state->worker.join();
    if (m_state->canceller.joinable())
        m_state->canceller.join();
}

bool Executor::isFinished() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->finished;
}

void Executor::cancel()
{
    if (m_state->cancelled.exchange(true))
        return;
    if (isFinished())
        return;
    m_state->canceller = std::thread([state = m_state.get()] { state->cancelLoop(); });
}

bool Executor::isCancelRequested() const
{
    return m_state->cancelled.load();
}

bool Executor::waitForFinished(int msecs)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    const auto done = [this] { return m_state->finished; };
    if (msecs < 0) {
        m_state->changed.wait(lock, done);
        return true;
    }
    return m_state->changed.wait_for(lock, std::chrono::milliseconds(msecs), done);
}

void Executor::takeResult()
{
    waitForFinished();
    std::exception_ptr error;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->handedBack)
            return;
        m_state->handedBack = true;
        error = m_state->error;
    }
    m_state->connection.afterJob();
    if (error)
        std::rethrow_exception(error);
}

} // namespace db
