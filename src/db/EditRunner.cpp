/*
 * Holds one process-wide runner and passes each edit job through it, or runs the job directly when
 * none is set.
 */
#include "EditRunner.h"

namespace db {

namespace {
EditRunner &current()
{
    static EditRunner runner;
    return runner;
}
} // namespace

void setEditRunner(EditRunner runner)
{
    current() = std::move(runner);
}

void runEdit(Connection &connection, const QString &prompt, const EditJob &job)
{
    if (current())
        current()(connection, prompt, job);
    else
        job(connection);
}

} // namespace db
