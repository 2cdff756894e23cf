#pragma once

#include <QString>
#include <QStringList>
#include <exception>

namespace db {

// The one error type of the data layer: the server's (or client library's) error number,
// SQLSTATE and message, and what the program was doing at each level it passed on its way
// out. Errors of our own (bad filter, missing field) carry number 0. The number and SQLSTATE
// stay as the server sent them however many levels add their context: an error is passed
// on (rethrown, copied, carried across threads), never rebuilt from its text.
class DbError : public std::exception {
public:
    DbError(QString message, unsigned errorNumber = 0, QString sqlState = {});

    const QString &message() const { return m_message; }
    unsigned errorNumber() const { return m_errorNumber; }
    const QString &sqlState() const { return m_sqlState; }
    const char *what() const noexcept override { return m_what.constData(); }

    // What the program was doing, in Spanish, to follow "Error " ("al guardar el
    // procedimiento p1"): one entry a level, the outermost first. addContext is called by
    // each level on the way out, so it puts its text in front of those already there.
    const QStringList &contexts() const { return m_contexts; }
    void addContext(const QString &context);
    // The contexts as one text, outermost first; empty when the error carries none.
    QString context() const;
    // Same as addContext, for the level that knows what it was doing.
    void setContext(const QString &context) { addContext(context); }

    // Something that went wrong afterwards, while cleaning up from this error (a setting
    // that could not be put back); shown after the server's message, which stays its own.
    const QStringList &notes() const { return m_notes; }
    void addNote(const QString &note);

    // The server's message with the notes after it: what an editor's log shows.
    QString fMensajeCompleto() const;
    // The text shown to the user: the contexts, the server's message as it came with the
    // notes, and the server's error number and SQLSTATE when it sent them.
    QString texto() const;

private:
    QString m_message;
    unsigned m_errorNumber;
    QString m_sqlState;
    QByteArray m_what;
    QStringList m_contexts;
    QStringList m_notes;
};

// Runs `job`; a DbError it raises leaves with `contexto` in front of the contexts it
// already carries.
template <typename Job>
auto fConContexto(const QString &contexto, Job &&job) -> decltype(job())
{
    try {
        return job();
    } catch (DbError &e) {
        e.addContext(contexto);
        throw;
    }
}

} // namespace db
