#pragma once

#include "Connection.h"
#include "DbError.h"

#include <QString>

#include <optional>
#include <functional>
#include <vector>

namespace db {

// How a text of statements runs.
enum class RunPolicy {
    OneStatement,          // the text is one statement, sent as it is (no splitting)
    StopAtFirstFailure,    // statement by statement; the first failure ends the run
    GoOnAfterFailures,     // statement by statement; every one is tried
};

// What one statement sent to the server did.
struct StatementRun {
    QString text;            // as sent
    qsizetype offset = 0;    // where it starts in the whole text
    int line = 0;            // the line it starts on in the whole text, from 0
    ExecResult result;       // rows affected (a result's rows are read and dropped)
    std::optional<DbError> error;

    bool failed() const { return error.has_value(); }
};

// What a run did, statement by statement, in order. A statement that was never sent (after
// the first failure under StopAtFirstFailure) is not in it.
struct SqlRunResult {
    std::vector<StatementRun> statements;

    bool ok() const { return firstFailure() == nullptr; }
    const StatementRun *firstFailure() const;
    const StatementRun *lastSucceeded() const;
    int failureCount() const;
    // Raises the first failure's error as the server gave it (the messages of later ones,
    // under GoOnAfterFailures, as its notes); nothing when all ran.
    void raiseFailures() const;
};

// The one way the program runs SQL text on a connection, on whatever thread calls it (a job
// of the execution service from windows). The text is split at `delimiter` as the
// command-line client does (db::Script::split: DELIMITER lines, quotes and comments); with a
// delimiter other than ";" one piece may hold several ";" statements, which the server runs
// in order up to the first failure (that failure is the piece's). A session lost before a
// statement is opened again; a failure to open it is that statement's failure and ends the
// run, as does a statement stopped by "Cancelar" (the server's interruption error), under
// any policy. Nothing is shown from here: the caller reports the result.
//
// A run of a long script need not hold a record per statement: with `keep` given, a
// statement that ran is recorded only when `keep` says so, or while it is the last one that
// ran (lastSucceeded() still names it); failures are always recorded.
SqlRunResult runSql(Connection &connection, const QString &text, RunPolicy policy,
                    const QString &delimiter = QStringLiteral(";"),
                    const std::function<bool(QStringView statement)> &keep = {});

} // namespace db
