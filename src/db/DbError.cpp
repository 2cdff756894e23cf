/*
 * Builds an error's readable texts. Contexts are gathered outermost first, notes follow the
 * server's message, and the error number and SQLSTATE are added when the number is nonzero.
 */
#include "DbError.h"

namespace db {

DbError::DbError(QString message, unsigned errorNumber, QString sqlState)
    : m_message(std::move(message)), m_errorNumber(errorNumber), m_sqlState(std::move(sqlState)),
      m_what(m_message.toUtf8())
{
}

void DbError::addContext(const QString &context)
{
    // A level that repeats what the one inside it said adds nothing to read.
    if (context.isEmpty() || (!m_contexts.isEmpty() && m_contexts.front() == context))
        return;
    m_contexts.prepend(context);
}

QString DbError::context() const
{
    return m_contexts.join(QStringLiteral(",\n"));
}

void DbError::addNote(const QString &note)
{
    if (note.isEmpty())
        return;
    m_notes.append(note);
    // what() returns this cached text, so it is rebuilt after each note.
    m_what = fMensajeCompleto().toUtf8();
}

QString DbError::fMensajeCompleto() const
{
    if (m_notes.isEmpty())
        return m_message;
    return m_message + u'\n' + m_notes.join(u'\n');
}

QString DbError::texto() const
{
    QString texto = fMensajeCompleto();
    if (m_errorNumber != 0) {
        texto += QStringLiteral("\n(error %1").arg(m_errorNumber);
        if (!m_sqlState.isEmpty())
            texto += QStringLiteral(", SQLSTATE ") + m_sqlState;
        texto += u')';
    }
    if (m_contexts.isEmpty())
        return texto;
    // With contexts A (outer) and B, the result starts "Error A,\nB:\n", followed by the message,
    // the notes and the number.
    return QStringLiteral("Error ") + context() + QStringLiteral(":\n") + texto;
}

} // namespace db
