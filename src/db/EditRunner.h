#pragma once

#include <QString>

#include <functional>

namespace db {

class Connection;

// How the layers below the windows run their own requests: the server half of a query's
// post or delete (the statements on the record's base table), and the statement builder's
// statements (sqlgen::TORM). By default the job runs at once on the calling thread, which suits tests and
// programs without windows. The application installs a runner that moves it off the GUI
// thread behind the wait form, so that a record locked by another session neither freezes
// the program nor leaves the user without a way out.
//
// The job reads and writes only its own copies, never the query or anything views show; its
// DbError reaches the caller of runEdit, on the caller's thread.
using EditJob = std::function<void(Connection &)>;
using EditRunner = std::function<void(Connection &connection, const QString &prompt, const EditJob &job)>;

// An empty runner restores the default.
void setEditRunner(EditRunner runner);
// `prompt` says what the job does, for a runner that shows it.
void runEdit(Connection &connection, const QString &prompt, const EditJob &job);

} // namespace db
