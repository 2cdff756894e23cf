#include "DbError.h"

namespace db {

DbError::DbError(QString message, unsigned errorNumber, QString sqlState)
    : m_message(std::move(message)), m_errorNumber(errorNumber), m_sqlState(std::move(sqlState)),
      m_what(m_message.toUtf8())
{
}

QString DbError::texto() const
{
    if (m_context.isEmpty())
        return m_message;
    return QStringLiteral("Error ") + m_context + QStringLiteral(":\n") + m_message;
}

} // namespace db
