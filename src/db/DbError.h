#pragma once

#include <QString>
#include <exception>

namespace db {

// The one error type of the data layer: the server's (or client library's) error number,
// SQLSTATE and message. Errors of our own (bad filter, missing field) carry number 0.
class DbError : public std::exception {
public:
    DbError(QString message, unsigned errorNumber = 0, QString sqlState = {});

    const QString &message() const { return m_message; }
    unsigned errorNumber() const { return m_errorNumber; }
    const QString &sqlState() const { return m_sqlState; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    unsigned m_errorNumber;
    QString m_sqlState;
    QByteArray m_what;
};

} // namespace db
