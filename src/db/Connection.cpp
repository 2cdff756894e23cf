#include "Connection.h"

#include "Query.h"
#include "SshTunnel.h"
#include "TlsClient.h"

#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

#include <algorithm>

namespace db {

namespace {

// The client library keeps one-time global state; initialise it once per process.
void ensureLibrary()
{
    static const bool ready = [] {
        mysql_library_init(0, nullptr, nullptr);
        return true;
    }();
    (void)ready;
}

bool sessionLost(unsigned error)
{
    return error == CR_SERVER_GONE_ERROR || error == CR_SERVER_LOST || error == CR_SERVER_LOST_EXTENDED
        || error == 1927 /* ER_CONNECTION_KILLED */
        // Over TLS a session the server dropped shows as a broken TLS stream.
        || error == CR_SSL_CONNECTION_ERROR;
}

bool isLoopback(const QString &host)
{
    return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1");
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    disconnect();
}

void Connection::connect()
{
    checkJobAccess();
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
    unsigned int protocol = MYSQL_PROTOCOL_TCP;
    mysql_optionsv(mysql, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Compression pays across a network; on this machine it only costs time (three times
    // slower to read a large result over loopback).
    if (m_compress && !isLoopback(m_server))
        mysql_optionsv(mysql, MYSQL_OPT_COMPRESS, nullptr);
    unsigned int timeout = 15;
    mysql_optionsv(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    if (m_readTimeout > 0)
        mysql_optionsv(mysql, MYSQL_OPT_READ_TIMEOUT, &m_readTimeout);
    tls::applyOptions(mysql, m_tls);

    const QByteArray hostName = host.toUtf8();
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    const QByteArray database = this->database().toUtf8();
    if (!mysql_real_connect(mysql, hostName.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(), port, nullptr,
                            CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS)) {
        DbError error = tls::connectError(mysql, m_tls, m_server, m_port, host);
        mysql_close(mysql);
        const std::shared_ptr<SshTunnel> tunnel = m_tunnel.load();
        if (tunnel && !tunnel->lastForwardError().isEmpty())
            error = DbError(QStringLiteral("El servidor SSH %1 no abrió el reenvío hacia %2:%3: %4")
                                .arg(m_ssh.host, m_server).arg(m_port).arg(tunnel->lastForwardError()),
                            error.errorNumber(), error.sqlState());
        throw error;
    }
    m_mysql = mysql;
    m_serverId = mysql_thread_id(mysql);
    readTlsStatus();
}

void Connection::setSshTunnel(const SshTunnelOptions &ssh)
{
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
                              if (qstrcmp(row[0], "Ssl_version") == 0)
                                  m_tlsVersion = value;
                              else
                                  m_tlsCipher = value;
                          }
                      },
                      ignored);
    // The library enforces this already; a session in the clear is never handed out.
    if (tls::requiresTls(m_tls.mode) && m_tlsCipher.isEmpty()) {
        disconnect();
        tls::raiseNotEncrypted(m_server, m_port);
    }
}

void Connection::disconnect()
{
    closeQueries();
    if (st_mysql *h = m_mysql.exchange(nullptr))
        mysql_close(h);
    m_serverId = 0;
    m_tunnel.store(nullptr);
    m_tlsVersion.clear();
    m_tlsCipher.clear();
}

void Connection::closeQueries()
{
    // Queries tell their views, which live on the queries' thread, not on a job's.
    if (m_jobThread.load() == std::this_thread::get_id()) {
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
    if (id == 0)
        throw DbError(QStringLiteral("No hay conexión con el servidor"), CR_SERVER_GONE_ERROR);
    return id;
}

std::unique_ptr<Connection> Connection::sibling() const
{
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
    if (m_closePending) {
        m_closePending = false;
        closeQueries();
    }
}

void Connection::checkJobAccess() const
{
    checkJobThread();
    if (m_jobThread.load() == std::this_thread::get_id() && m_jobCancelled && m_jobCancelled->load())
        throw DbError(QStringLiteral("Query execution was interrupted"), ER_QUERY_INTERRUPTED,
                      QStringLiteral("70100"));
}

void Connection::checkJobThread() const
{
    const std::thread::id owner = m_jobThread.load();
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
    DbError error(QString::fromUtf8(mysql_error(m_mysql)), mysql_errno(m_mysql),
                  QString::fromLatin1(mysql_sqlstate(m_mysql)));
    if (sessionLost(error.errorNumber())) {
        // The session is gone (killed, server restarted): say so in the state, so that
        // connecting again starts afresh.
        mysql_close(m_mysql.exchange(nullptr));
        m_serverId = 0;
        closeQueries();
    }
    throw error;
}

unsigned Connection::drainResults()
{
    // A CALL may leave further results; the connection must be free for the next statement.
    unsigned sets = 0;
    int status;
    while ((status = mysql_next_result(m_mysql)) == 0) {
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
        MYSQL_RES *res = mysql_use_result(m_mysql);
        if (!res)
            raiseLastError();
        hadResult = true;
        try {
            reader(res);
        } catch (...) {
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
        result.rowsAffected = affected == my_ulonglong(-1) ? 0 : affected;
        result.lastInsertId = mysql_insert_id(m_mysql);
    }
    result.moreResults = mysql_more_results(m_mysql) ? drainResults() : 0;
    return hadResult;
}

QByteArray Connection::quoteString(const QByteArray &utf8) const
{
    QByteArray out;
    out.resize(utf8.size() * 2 + 3);
    out[0] = '\'';
    unsigned long n;
    if (m_mysql) {
        n = mysql_real_escape_string(m_mysql, out.data() + 1, utf8.constData(), utf8.size());
    } else {
        // Without a session the character set is ours: utf8mb4, for which escaping these
        // bytes is enough.
        char *p = out.data() + 1;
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
    out.resize(int(n) + 2);
    return out;
}

void Connection::attach(Query *query)
{
    if (std::find(m_queries.begin(), m_queries.end(), query) == m_queries.end())
        m_queries.push_back(query);
}

void Connection::detach(Query *query)
{
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), query), m_queries.end());
}

} // namespace db
