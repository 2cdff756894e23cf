#pragma once

#include "TransactionWatch.h"

#include "db/Connection.h"

#include <QString>

// The program's one server session: the connection every window works on, and whether it
// was opened, so that a session the server dropped (killed, restarted, timed out) can be
// opened again as it was, default database included.
class Session {
public:
    Session() = default;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    db::Connection &connection() { return m_cx; }
    const db::Connection &connection() const { return m_cx; }

    // Whether the session holds an open transaction, and which window opened it.
    TransactionWatch &transaction() { return m_transaction; }

    const QString &server() const { return m_cx.server(); }
    unsigned port() const { return m_cx.port(); }
    const QString &userName() const { return m_cx.userName(); }
    QString database() const { return m_cx.database(); }
    // The server's id of the session; 0 when it is not connected.
    quint64 connectionId() const;

    // Connects with the connection's settings; raises db::DbError when that fails, and the
    // session then counts as never opened.
    void open();
    // Ends the session on purpose: nothing is reconnected until it is opened again.
    void close();

    // True when the session was opened and the server still answers on it. A session
    // found gone is closed (its bound result sets with it).
    bool isAlive();

    // Makes sure an opened session is still there: when the server no longer answers,
    // connects again with the same server, user and default database. True when it had to
    // reconnect; false when the session was alive or was never opened. A failing
    // reconnect raises db::DbError with the client's message.
    bool reconnect();

private:
    db::Connection m_cx;
    // Declared after the connection: it stops listening to it before the connection goes.
    TransactionWatch m_transaction{m_cx};
    bool m_opened = false;
};
