#pragma once

#include <QString>
#include <exception>

namespace db {

// The one error type of the data layer: the server's (or client library's) error number,
// SQLSTATE and message, and what the program was doing when it failed. Errors of our own
// (bad filter, missing field) carry number 0.
class DbError : public std::exception {
public:
    DbError(QString message, unsigned errorNumber = 0, QString sqlState = {});

    const QString &message() const { return m_message; }
    unsigned errorNumber() const { return m_errorNumber; }
    const QString &sqlState() const { return m_sqlState; }
    const char *what() const noexcept override { return m_what.constData(); }

    // What the program was doing, in Spanish, to follow "Error " ("al guardar el
    // procedimiento p1"); empty when the error carries none.
    const QString &context() const { return m_context; }
    void setContext(const QString &context) { m_context = context; }
    // The text shown to the user: the context, then the server's message as it came.
    QString texto() const;

private:
    QString m_message;
    unsigned m_errorNumber;
    QString m_sqlState;
    QByteArray m_what;
    QString m_context;
};

// Runs `job`; a DbError it raises without a context of its own leaves with `contexto`.
template <typename Job>
auto fConContexto(const QString &contexto, Job &&job) -> decltype(job())
{
    try {
        return job();
    } catch (DbError &e) {
        if (e.context().isEmpty())
            e.setContext(contexto);
        throw;
    }
}

} // namespace db
