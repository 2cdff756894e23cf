#include "SharedOperations.h"

#include "Connection.h"
#include "Query.h"
#include "Script.h"

namespace db {

bool fEjecutarScript(const QString &text, Connection *connection, QString &message,
                     std::vector<ScriptError> *errors)
{
    message.clear();
    if (errors)
        errors->clear();
    Script script(connection);
    try {
        script.setSql(text);
        script.execute();
    } catch (const DbError &error) {
        message = error.message();
        if (errors)
            errors->push_back({QString(), error});
        return false;
    }
    if (script.errors().empty())
        return true;
    message = describeErrors(script.errors());
    if (errors)
        *errors = script.errors();
    return false;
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
