#pragma once

#include <QString>

#include <memory>

namespace db {

class Connection;
class Query;

// Runs a text of statements separated by ";". A failing statement is shown by the
// application's error display and the run goes on, so the result stays true; only an error
// outside a statement (no working connection) ends the run: its message goes to `message`
// and the result is false.
bool fEjecutarScript(const QString &text, Connection *connection, QString &message);

// Opens the text on the connection and moves to its first row. Nothing without a
// connection; an error while opening reaches the caller.
std::unique_ptr<Query> fAbrirConsulta(const QString &text, Connection *connection);

} // namespace db
