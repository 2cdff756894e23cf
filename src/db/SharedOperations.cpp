#include "SharedOperations.h"

#include "Connection.h"
#include "Query.h"
#include "Script.h"

namespace db {

bool fEjecutarScript(const QString &text, Connection *connection, QString &message)
{
    message.clear();
    try {
        Script script(connection);
        script.setSql(text);
        script.execute();
    } catch (const DbError &error) {
        message = error.message();
        return false;
    }
    return true;
}

std::unique_ptr<Query> fAbrirConsulta(const QString &text, Connection *connection)
{
    if (!connection)
        return nullptr;
    auto query = std::make_unique<Query>(connection);
    query->setSql(text);
    query->open();
    query->first();
    return query;
}

} // namespace db
