#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class Connection;
class DbError;
class Query;

// Opens the text on the connection and moves to its first row. Nothing without a
// connection; an error while opening reaches the caller.
std::unique_ptr<Query> fAbrirConsulta(const QString &text, Connection *connection);

// The first row's value of `column` in what `sql` returns, read straight off the client
// library on the thread that runs it (a job of the execution service, for one request per
// object in a loop); empty without rows or such a column, NULL included. A statement the
// server refuses raises its error.
QString fPrimerValor(Connection &connection, const QString &sql, const QString &column);

// The first row's value of `column` for each of `sqls` (statements that return rows), sent
// together as few requests as the server allows instead of one round trip each: a refused
// statement ends a request, and the next one starts after it. The value of a refused
// statement is unset after `seguir` accepted its error; an error that `seguir` does not
// accept (an interruption, a lost session) reaches the caller. Values read the same way as
// fPrimerValor.
std::vector<std::optional<QString>> fPrimerosValores(Connection &connection, const QStringList &sqls,
                                                     const QString &column,
                                                     const std::function<bool(const DbError &)> &seguir);

// Every row of what `sql` returns, as the texts of `columns` in that order (an empty name
// takes the first column; a column the result lacks gives an empty text, NULL a null
// QString, so it stays apart from an empty one); read the same way.
std::vector<QStringList> fFilas(Connection &connection, const QString &sql, const QStringList &columns);

} // namespace db
