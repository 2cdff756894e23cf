#include "Session.h"

#include "db/DbError.h"

quint64 Session::connectionId() const
{
    return m_cx.isConnected() ? m_cx.serverId() : 0;
}

void Session::open()
{
    m_opened = false;
    m_cx.connect();
    m_opened = true;
}

void Session::close()
{
    m_opened = false;
    m_cx.disconnect();
}

bool Session::isAlive()
{
    if (!m_opened || !m_cx.isConnected())
        return false;
    try {
        // The cheapest statement there is; a session the server dropped fails it with a
        // lost-connection error, after which the connection reports itself closed.
        m_cx.execute(QByteArrayLiteral("DO 0"));
    } catch (const db::DbError &) {
        if (m_cx.isConnected())
            throw;
        return false;
    }
    return true;
}

bool Session::reconnect()
{
    if (!m_opened || isAlive())
        return false;
    open();
    return true;
}
