#include "DbError.h"

namespace db {

DbError::DbError(QString message, unsigned errorNumber, QString sqlState)
    : m_message(std::move(message)), m_errorNumber(errorNumber), m_sqlState(std::move(sqlState)),
      m_what(m_message.toUtf8())
{
}

} // namespace db
