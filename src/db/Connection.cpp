/*
 * Implements the server connection over the MariaDB client library. connect builds a handle (TCP,
 * utf8mb4, optional compression, a 15-second connect timeout, TLS options) and runs a non-blocking
 * handshake in connectCancellable's poll loop, so that a cancelled job can leave it. When SSH is
 * enabled, the handshake goes to the local end of a shared SSH tunnel. Before they touch the
 * handle, the statement methods check the job thread and the connection, and most of them finish
 * with noteStatus, which mirrors the server's in-transaction flag and calls the listener when that
 * flag changes. Every library failure passes through raiseLastError, which clears the session
 * state when the session is lost. beginJob and endJob tie the connection to one thread and one
 * cancel flag, and afterJob carries out query closes that were deferred during the job.
 */
#include "Connection.h"

#include "Query.h"
#include "SshTunnel.h"
#include "TlsClient.h"

#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

#include <algorithm>
#include <chrono>

#include <poll.h>
#include <sys/socket.h>

namespace db {

namespace {

// The client library keeps one-time global state; initialise it once per process.
void ensureLibrary()
{
    // A function-local static is initialised once, even when several threads race into it, so
    // mysql_library_init runs once per process.
    static const bool ready = [] {
        mysql_library_init(0, nullptr, nullptr);
        return true;
    }();
    (void)ready;
}

// These are the errors after which the session cannot carry on; raiseLastError drops the handle
// for them so that the next connect starts afresh.
bool sessionLost(unsigned error)
{
    return error == CR_SERVER_GONE_ERROR || error == CR_SERVER_LOST || error == CR_SERVER_LOST_EXTENDED
        || error == 1927 /* ER_CONNECTION_KILLED */
        // Over TLS a session the server dropped shows as a broken TLS stream.
        || error == CR_SSL_CONNECTION_ERROR;
}

// Used only to decide on compression, and tested on the configured server, not the routed host:
// through an SSH tunnel a remote server name keeps compression on.
bool isLoopback(const QString &host)
{
    return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1");
}

// How often a connect in progress looks at its job's "Cancelar".
constexpr int kCancelPollMs = 50;

// What failed, in Spanish, ahead of the server's or the library's own message.
QString connectContext(unsigned error, const QString &server, unsigned port)
{
    // For example, server "srv" and port 3312 give "srv:3312".
    const QString where = QStringLiteral("%1:%2").arg(server).arg(port);
    // Codes that share a cause share a message; any other code falls to the generic text, which
    // still names the target.
    switch (error) {
    case ER_ACCESS_DENIED_ERROR:
    case 1698 /* ER_ACCESS_DENIED_NO_PASSWORD_ERROR */:
        return QStringLiteral("al iniciar sesión en %1: el servidor rechazó el usuario o el password").arg(where);
    case ER_DBACCESS_DENIED_ERROR:
        return QStringLiteral("al iniciar sesión en %1: el usuario no tiene acceso a la base de datos").arg(where);
    case ER_BAD_DB_ERROR:
        return QStringLiteral("al iniciar sesión en %1: la base de datos no existe").arg(where);
    case ER_HOST_NOT_PRIVILEGED:
    case ER_HOST_IS_BLOCKED:
        return QStringLiteral("al conectar con %1: el servidor no admite conexiones desde este equipo").arg(where);
    case CR_UNKNOWN_HOST:
        return QStringLiteral("al conectar con %1: no se encontró el servidor %2").arg(where, server);
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
        return QStringLiteral("al conectar con %1: no se pudo abrir la conexión (¿el servidor está en marcha "
                              "y escucha en ese puerto?)")
            .arg(where);
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
    case CR_SERVER_GONE_ERROR:
        return QStringLiteral("al conectar con %1: el servidor aceptó la conexión pero no respondió al "
                              "inicio de sesión")
            .arg(where);
    case ER_CON_COUNT_ERROR:
        return QStringLiteral("al conectar con %1: el servidor no admite más conexiones").arg(where);
    default:
        return QStringLiteral("al conectar con %1").arg(where);
    }
}

// The events a connect in progress waits for, as poll() takes them.
short pollEvents(int status)
{
    // TIMEOUT has no poll counterpart; connectCancellable handles it with its own deadline.
    short events = 0;
    if (status & MYSQL_WAIT_READ)
        events |= POLLIN;
    if (status & MYSQL_WAIT_WRITE)
        events |= POLLOUT;
    if (status & MYSQL_WAIT_EXCEPT)
        events |= POLLPRI;
    return events;
}

int waitStatus(short revents)
{
    // A hang-up or socket error counts as both readable and writable, so whichever side the
    // library waits on, its next step sees the failure.
    int status = 0;
    if (revents & (POLLIN | POLLHUP | POLLERR))
        status |= MYSQL_WAIT_READ;
    if (revents & (POLLOUT | POLLHUP | POLLERR))
        status |= MYSQL_WAIT_WRITE;
    if (revents & POLLPRI)
        status |= MYSQL_WAIT_EXCEPT;
    return status;
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    // Closes the bound queries and the handle and drops this connection's share of the tunnel.
    disconnect();
}

void Connection::connect()
{
    // Refuses the call from another thread's job, or from a cancelled job, before the old session
    // is touched.
    checkJobAccess();
    // disconnect clears m_tunnel; saving and restoring it lets route() reuse the tunnel if it is
    // still alive and serves the same target.
    if (m_mysql) {
        // Connecting again goes through the same tunnel.
        const std::shared_ptr<SshTunnel> tunnel = m_tunnel.load();
        disconnect();
        m_tunnel.store(tunnel);
    }
    ensureLibrary();
    const auto [host, port] = route();
    tls::refuseServerWithoutTls(m_tls, host, port, m_server, m_port);
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        throw DbError(QStringLiteral("No hay memoria para abrir la conexión"));
    // Forcing TCP makes "localhost" go through the port instead of a local socket file.
    unsigned int protocol = MYSQL_PROTOCOL_TCP;
    mysql_optionsv(mysql, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Compression pays across a network; on this machine it only costs time (three times
    // slower to read a large result over loopback).
    if (m_compress && !isLoopback(m_server))
        mysql_optionsv(mysql, MYSQL_OPT_COMPRESS, nullptr);
    // connectCancellable derives its timeout deadline from this value
    // (mysql_get_timeout_value_ms).
    unsigned int timeout = 15;
    mysql_optionsv(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // The handshake runs step by step, so that a cancelled job can leave it at any point.
    // The TLS handshake runs on the step's own stack: give it room.
    size_t stack = 1024 * 1024;
    // MYSQL_OPT_NONBLOCK takes the step stack size in bytes, here 1024 * 1024 = 1048576.
    mysql_options(mysql, MYSQL_OPT_NONBLOCK, &stack);
    if (m_readTimeout > 0)
        mysql_optionsv(mysql, MYSQL_OPT_READ_TIMEOUT, &m_readTimeout);
    tls::applyOptions(mysql, m_tls);

    // The library keeps pointers into these arrays during the handshake, so they must outlive
    // connectCancellable.
    const QByteArray hostName = host.toUtf8();
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    const QByteArray database = this->database().toUtf8();
    if (!connectCancellable(mysql, hostName, user, password, database, port)) {
        // A cancel makes the handshake fail with a library error; this test comes first so the
        // user sees "Conexión cancelada" instead of that error.
        if (cancelRequested()) {
            mysql_close(mysql);
            throw DbError(QStringLiteral("Conexión cancelada"), ER_QUERY_INTERRUPTED, QStringLiteral("70100"));
        }
        // Built before mysql_close, since it reads the handle's error.
        DbError error = tls::connectError(mysql, m_tls, m_server, m_port, host);
        mysql_close(mysql);
        // Through a tunnel the library only saw the tunnel's end close: the SSH server's
        // reason is the one that explains it.
        const std::shared_ptr<SshTunnel> tunnel = m_tunnel.load();
        if (tunnel && !tunnel->lastForwardError().isEmpty())
            error.addNote(QStringLiteral("El servidor SSH %1 no abrió el reenvío hacia %2:%3: %4")
                              .arg(m_ssh.host, m_server)
                              .arg(m_port)
                              .arg(tunnel->lastForwardError()));
        // The context names the configured server and port, never the tunnel's local end.
        error.addContext(connectContext(error.errorNumber(), m_server, m_port));
        throw error;
    }
    // The handle is published only after success, so isConnected stays false throughout the
    // handshake.
    m_mysql = mysql;
    m_serverId = mysql_thread_id(mysql);
    // A new session has no transaction; the listener fires only if the old flag was true.
    setInTransaction(false);
    // May disconnect and throw when TLS is required and the session is in the clear.
    readTlsStatus();
}

bool Connection::cancelRequested() const
{
    // Only the job's own thread sees a cancel; outside a job m_jobCancelled may be null, and the
    // thread test keeps it from being read.
    return m_jobThread.load() == std::this_thread::get_id() && m_jobCancelled && m_jobCancelled->load();
}

bool Connection::connectCancellable(st_mysql *mysql, const QByteArray &host, const QByteArray &user,
                                    const QByteArray &password, const QByteArray &database, unsigned port)
{
    using Clock = std::chrono::steady_clock;
    MYSQL *ret = nullptr;
    // A status of 0 means the connect finished at once. An empty database becomes null (no default
    // database). With FOUND_ROWS, an UPDATE reports the rows it matched, not only those it
    // changed.
    int status = mysql_real_connect_start(&ret, mysql, host.constData(), user.constData(), password.constData(),
                                          database.isEmpty() ? nullptr : database.constData(), port, nullptr,
                                          CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS);
    // max means the library is not waiting on a timeout.
    Clock::time_point deadline = Clock::time_point::max();
    if (status & MYSQL_WAIT_TIMEOUT)
        deadline = Clock::now() + std::chrono::milliseconds(mysql_get_timeout_value_ms(mysql));
    while (status != 0) {
        if (cancelRequested()) {
            // A server that accepted the connection and stays silent holds the handshake's
            // read: shutting the socket ends it now, and every step after that fails.
            const my_socket socket = mysql_get_socket(mysql);
            if (socket >= 0)
                ::shutdown(socket, SHUT_RDWR);
            // At most 8 more steps, each told its timeout expired, let the library finish failing
            // on the shut socket without looping for ever.
            for (int step = 0; status != 0 && step < 8; ++step)
                status = mysql_real_connect_cont(&ret, mysql, status | MYSQL_WAIT_TIMEOUT);
            return false;
        }
        int events = 0;
        const my_socket socket = mysql_get_socket(mysql);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The deadline has passed and the library asked to hear of it: report the timeout without
        // polling.
        if (left <= 0 && (status & MYSQL_WAIT_TIMEOUT)) {
            events = MYSQL_WAIT_TIMEOUT;
        } else {
            pollfd fd{socket, pollEvents(status), 0};
            // The wait is capped at 50 ms so that cancellation is checked again soon: 30 ms left
            // waits 30, 400 left waits 50.
            const int wait = int(std::min<long long>(kCancelPollMs, std::max<long long>(left, 0)));
            // With no socket yet, poll with no descriptors only sleeps for the wait.
            const int ready = socket >= 0 ? ::poll(&fd, 1, wait) : ::poll(nullptr, 0, wait);
            if (ready > 0)
                events = waitStatus(fd.revents);
        }
        // Nothing happened: go round again, which re-checks the cancel and the deadline.
        if (events == 0)
            continue;
        status = mysql_real_connect_cont(&ret, mysql, events);
        // Each step that asks for a timeout gets a fresh deadline from the library.
        if (status & MYSQL_WAIT_TIMEOUT)
            deadline = Clock::now() + std::chrono::milliseconds(mysql_get_timeout_value_ms(mysql));
        else
            deadline = Clock::time_point::max();
    }
    // ret is set to the handle only when the connect succeeded.
    return ret != nullptr;
}

void Connection::setTransactionListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(m_listenerMutex);
    m_transactionListener = std::move(listener);
}

void Connection::setInTransaction(bool open)
{
    // exchange returns the old value, so repeating the same value calls nobody.
    if (m_inTransaction.exchange(open) == open)
        return;
    std::function<void()> listener;
    {
        std::lock_guard<std::mutex> lock(m_listenerMutex);
        // The listener is copied under the lock and run outside it, so it may call
        // setTransactionListener without deadlocking.
        listener = m_transactionListener;
    }
    if (listener)
        listener();
}

void Connection::noteStatus()
{
    // With no session the flag is left as it is; disconnect and raiseLastError set it themselves.
    if (st_mysql *h = m_mysql.load())
        setInTransaction((h->server_status & SERVER_STATUS_IN_TRANS) != 0);
}

void Connection::setSshTunnel(const SshTunnelOptions &ssh)
{
    // Other SSH settings drop this connection's reference, so the next route opens a new tunnel;
    // siblings keep theirs.
    if (!(ssh == m_ssh))
        m_tunnel.store(nullptr);
    m_ssh = ssh;
}

std::pair<QString, unsigned> Connection::route()
{
    if (!m_ssh.isEnabled()) {
        m_tunnel.store(nullptr);
        return {m_server, m_port};
    }
    std::shared_ptr<SshTunnel> tunnel = m_tunnel.load();
    // A tunnel is rebuilt when it is missing, dead, or serves another target.
    if (!tunnel || !tunnel->isAlive() || !tunnel->serves(m_ssh, m_server, m_port)) {
        // The old one closes first: it may hold the SSH server's last free session.
        m_tunnel.store(nullptr);
        tunnel.reset();
        tunnel = std::make_shared<SshTunnel>(m_ssh, m_server, m_port);
        m_tunnel.store(tunnel);
    }
    return {QStringLiteral("127.0.0.1"), tunnel->localPort()};
}

void Connection::readTlsStatus()
{
    // Cleared first, so a disabled mode or a failed query leaves them empty.
    m_tlsVersion.clear();
    m_tlsCipher.clear();
    if (m_tls.mode == TlsMode::Disabled)
        return;
    ExecResult ignored;
    executeWithResult(QByteArrayLiteral("SHOW SESSION STATUS WHERE Variable_name IN "
                                        "('Ssl_version', 'Ssl_cipher')"),
                      [this](MYSQL_RES *res) {
                          while (MYSQL_ROW row = mysql_fetch_row(res)) {
                              const QString value = QString::fromUtf8(row[1] ? row[1] : "");
                              // The query returns only these two names, so any other row is the
                              // cipher.
                              if (qstrcmp(row[0], "Ssl_version") == 0)
                                  m_tlsVersion = value;
                              else
                                  m_tlsCipher = value;
                          }
                      },
                      ignored);
    // The library enforces this already; a session in the clear is never handed out.
    if (tls::requiresTls(m_tls.mode) && m_tlsCipher.isEmpty()) {
        // The session is closed before the error is raised, so an unencrypted session never stays
        // open.
        disconnect();
        tls::raiseNotEncrypted(m_server, m_port);
    }
}

void Connection::disconnect()
{
    closeQueries();
    // exchange makes other threads see the connection as closed before mysql_close frees the
    // handle; a second call finds null and only clears state.
    if (st_mysql *h = m_mysql.exchange(nullptr))
        mysql_close(h);
    m_serverId = 0;
    // The tunnel itself closes once its last owner, possibly a sibling, lets it go.
    m_tunnel.store(nullptr);
    m_tlsVersion.clear();
    m_tlsCipher.clear();
    setInTransaction(false);
}

void Connection::closeQueries()
{
    // Queries tell their views, which live on the queries' thread, not on a job's.
    if (m_jobThread.load() == std::this_thread::get_id()) {
        // Run later by afterJob, on the queries' thread.
        m_closePending = true;
        return;
    }
    // Copy: a query may be destroyed by a handler told of the close.
    const std::vector<Query *> queries = m_queries;
    for (Query *q : queries)
        q->close();
}

quint64 Connection::serverId() const
{
    const quint64 id = m_serverId.load();
    // 0 means no session: never connected, disconnected or lost.
    if (id == 0)
        throw DbError(QStringLiteral("No hay conexión con el servidor"), CR_SERVER_GONE_ERROR);
    return id;
}

std::unique_ptr<Connection> Connection::sibling() const
{
    // Copies the settings and shares the tunnel, not the handle, the read timeout, the listener or
    // the bound queries.
    auto other = std::make_unique<Connection>();
    other->m_server = m_server;
    other->m_port = m_port;
    other->m_user = m_user;
    other->m_password = m_password;
    other->m_database = database();
    other->m_compress = m_compress;
    other->m_tls = m_tls;
    other->m_ssh = m_ssh;
    other->m_tunnel.store(m_tunnel.load());
    return other;
}

void Connection::beginJob(const std::atomic<bool> *cancelled)
{
    // The flag is not owned and must outlive the job, until endJob clears it.
    m_jobCancelled = cancelled;
    m_jobThread = std::this_thread::get_id();
}

void Connection::endJob()
{
    m_jobThread = std::thread::id();
    m_jobCancelled = nullptr;
}

void Connection::afterJob()
{
    // A close deferred during the job runs once, here.
    if (m_closePending) {
        m_closePending = false;
        closeQueries();
    }
}

void Connection::checkJobAccess() const
{
    checkJobThread();
    // The same test as cancelRequested, raised as the interruption error with SQLSTATE 70100.
    if (m_jobThread.load() == std::this_thread::get_id() && m_jobCancelled && m_jobCancelled->load())
        throw DbError(QStringLiteral("Query execution was interrupted"), ER_QUERY_INTERRUPTED,
                      QStringLiteral("70100"));
}

void Connection::checkJobThread() const
{
    const std::thread::id owner = m_jobThread.load();
    // Allowed when no job runs (default id) or when the caller is the job's own thread.
    if (owner != std::thread::id() && owner != std::this_thread::get_id())
        throw DbError(QStringLiteral("La conexión está ocupada con otra petición"));
}

void Connection::ensureConnected() const
{
    if (!m_mysql)
        throw DbError(QStringLiteral("No hay conexión con el servidor"), CR_SERVER_GONE_ERROR);
}

void Connection::raiseLastError()
{
    // The error is read before any close, since mysql_close frees the handle it comes from.
    DbError error(QString::fromUtf8(mysql_error(m_mysql)), mysql_errno(m_mysql),
                  QString::fromLatin1(mysql_sqlstate(m_mysql)));
    if (sessionLost(error.errorNumber())) {
        // The session is gone (killed, server restarted): say so in the state, so that
        // connecting again starts afresh.
        mysql_close(m_mysql.exchange(nullptr));
        m_serverId = 0;
        setInTransaction(false);
        // On the job's thread this only marks the close for afterJob.
        closeQueries();
    } else if (error.errorNumber() == ER_LOCK_DEADLOCK) {
        // The server rolled the whole transaction back; the error packet says nothing of it.
        setInTransaction(false);
    }
    throw error;
}

unsigned Connection::drainResults()
{
    // A CALL may leave further results; the connection must be free for the next statement.
    unsigned sets = 0;
    int status;
    // mysql_next_result gives 0 when a further result is ready, -1 when none is left, and more
    // than 0 on error.
    while ((status = mysql_next_result(m_mysql)) == 0) {
        // Row-less results give null and are not counted: a CALL whose one row set was already
        // read, followed by its status result, counts 0.
        if (MYSQL_RES *res = mysql_use_result(m_mysql)) {
            ++sets;
            while (mysql_fetch_row(res)) {
            }
            mysql_free_result(res);
        }
    }
    if (status > 0)
        raiseLastError();
    return sets;
}

void Connection::selectDatabase(const QString &database)
{
    checkJobAccess();
    ensureConnected();
    const QByteArray name = database.toUtf8();
    if (mysql_select_db(m_mysql, name.constData()) != 0)
        raiseLastError();
    noteStatus();
    // Recorded only once the server accepted the name, so a refused name does not become the next
    // connect's database.
    setDatabase(database);
}

void Connection::setDatabase(const QString &database)
{
    std::lock_guard<std::mutex> lock(m_databaseMutex);
    m_database = database;
}

QString Connection::database() const
{
    std::lock_guard<std::mutex> lock(m_databaseMutex);
    return m_database;
}

void Connection::setMultiStatements(bool on)
{
    // Also in a job told to stop: putting the session back to one statement per request
    // after a cancelled statement must not fail.
    checkJobThread();
    ensureConnected();
    if (mysql_set_server_option(m_mysql, on ? MYSQL_OPTION_MULTI_STATEMENTS_ON : MYSQL_OPTION_MULTI_STATEMENTS_OFF) != 0)
        raiseLastError();
}

ExecResult Connection::execute(const QByteArray &sql)
{
    ExecResult result;
    executeWithResult(sql, [](MYSQL_RES *res) {
        // Every row is read and dropped, so the connection is free afterwards.
        while (mysql_fetch_row(res)) {
        }
    }, result);
    return result;
}

bool Connection::executeWithResult(const QByteArray &sql, const ResultReader &reader, ExecResult &result)
{
    checkJobAccess();
    ensureConnected();
    if (mysql_real_query(m_mysql, sql.constData(), sql.size()) != 0)
        raiseLastError();
    // Statements ahead of the first one that returns rows only report what they did.
    while (mysql_field_count(m_mysql) == 0 && mysql_more_results(m_mysql)) {
        if (mysql_next_result(m_mysql) > 0)
            raiseLastError();
    }
    bool hadResult = false;
    if (mysql_field_count(m_mysql) > 0) {
        // Rows stream from the server, so the connection stays busy until res has been read to its
        // end.
        MYSQL_RES *res = mysql_use_result(m_mysql);
        if (!res)
            raiseLastError();
        hadResult = true;
        try {
            reader(res);
        } catch (...) {
            // The remaining rows are read before the error is passed on, so the reader's exception
            // leaves the connection usable.
            while (mysql_fetch_row(res)) {
            }
            mysql_free_result(res);
            throw;
        }
        // A row read that failed half way (lost connection, killed query) shows here.
        const unsigned error = mysql_errno(m_mysql);
        mysql_free_result(res);
        if (error)
            raiseLastError();
        result.rowsAffected = 0;
    } else {
        const my_ulonglong affected = mysql_affected_rows(m_mysql);
        // my_ulonglong(-1) marks an unknown count, which is reported as 0.
        result.rowsAffected = affected == my_ulonglong(-1) ? 0 : affected;
        result.lastInsertId = mysql_insert_id(m_mysql);
    }
    result.moreResults = mysql_more_results(m_mysql) ? drainResults() : 0;
    noteStatus();
    return hadResult;
}

void Connection::executeEachResult(const QByteArray &sql, const ResultReader &reader)
{
    checkJobAccess();
    ensureConnected();
    if (mysql_real_query(m_mysql, sql.constData(), sql.size()) != 0)
        raiseLastError();
    // Each result in turn: row sets go to the reader, row-less ones are skipped, and a refused
    // statement stops the request through mysql_next_result.
    for (;;) {
        if (mysql_field_count(m_mysql) > 0) {
            MYSQL_RES *res = mysql_use_result(m_mysql);
            if (!res)
                raiseLastError();
            try {
                reader(res);
            } catch (...) {
                while (mysql_fetch_row(res)) {
                }
                mysql_free_result(res);
                // Later results are drained too, so the connection is free for the next statement.
                drainResults();
                throw;
            }
            const unsigned error = mysql_errno(m_mysql);
            mysql_free_result(res);
            if (error)
                raiseLastError();
        }
        if (!mysql_more_results(m_mysql))
            break;
        if (mysql_next_result(m_mysql) > 0)
            raiseLastError();
    }
    noteStatus();
}

QByteArray Connection::quoteString(const QByteArray &utf8) const
{
    QByteArray out;
    // Each byte escapes to at most 2, plus 3 for the two quotes and the terminating null the
    // library writes. For "it's" (4 bytes) the buffer is 11, n is 5 (it\'s), and the result,
    // 'it\'s', is 7 bytes.
    out.resize(utf8.size() * 2 + 3);
    out[0] = '\'';
    unsigned long n;
    if (m_mysql) {
        n = mysql_real_escape_string(m_mysql, out.data() + 1, utf8.constData(), utf8.size());
    } else {
        // Without a session the character set is ours: utf8mb4, for which escaping these
        // bytes is enough.
        char *p = out.data() + 1;
        // These are the bytes the library escapes as well: NUL, newline, carriage return,
        // backslash, both quotes and Ctrl-Z.
        for (char c : utf8) {
            switch (c) {
            case '\0': *p++ = '\\'; *p++ = '0'; break;
            case '\n': *p++ = '\\'; *p++ = 'n'; break;
            case '\r': *p++ = '\\'; *p++ = 'r'; break;
            case '\\': *p++ = '\\'; *p++ = '\\'; break;
            case '\'': *p++ = '\\'; *p++ = '\''; break;
            case '"': *p++ = '\\'; *p++ = '"'; break;
            case '\032': *p++ = '\\'; *p++ = 'Z'; break;
            default: *p++ = c;
            }
        }
        n = (unsigned long)(p - (out.data() + 1));
    }
    out[int(n) + 1] = '\'';
    // Trims the buffer to the escaped text plus its two quotes.
    out.resize(int(n) + 2);
    return out;
}

void Connection::attach(Query *query)
{
    // A query already attached is not added twice.
    if (std::find(m_queries.begin(), m_queries.end(), query) == m_queries.end())
        m_queries.push_back(query);
}

void Connection::detach(Query *query)
{
    // Removes every entry for the query; one that was never attached is ignored.
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), query), m_queries.end());
}

} // namespace db
