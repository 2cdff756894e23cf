#pragma once

#include "DbError.h"
#include "SshTunnelOptions.h"
#include "TlsOptions.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct st_mysql;
struct st_mysql_res;

namespace db {

class Query;
class SshTunnel;

// What a statement that returns no rows reports.
struct ExecResult {
    quint64 rowsAffected = 0;
    quint64 lastInsertId = 0;
    unsigned moreResults = 0;   // result sets after the one read, discarded
};

// The program's server connection over MariaDB Connector/C: TCP, utf8mb4, compressed
// protocol towards other machines, TLS and an SSH tunnel as set. Settings take effect at the next connect. Every failure is a DbError with the
// server's message.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void setServer(const QString &server) { m_server = server; }
    void setPort(unsigned port) { m_port = port; }
    void setUserName(const QString &user) { m_user = user; }
    void setPassword(const QString &password) { m_password = password; }
    // The database name is read by the thread that cancels a job (sibling()) while the job
    // may be setting it (selectDatabase): both go through a lock.
    void setDatabase(const QString &database);
    void setCompress(bool compress) { m_compress = compress; }
    // Seconds a read may wait for the server before the statement fails (0: no limit, the
    // default). For background work that must end even when the server stops answering.
    void setReadTimeout(unsigned int seconds) { m_readTimeout = seconds; }
    const QString &server() const { return m_server; }
    unsigned port() const { return m_port; }
    const QString &userName() const { return m_user; }
    QString database() const;
    bool compress() const { return m_compress; }
    // TLS, and an SSH tunnel the connection goes through (the server's name and port are
    // then those the SSH server sees). The tunnel opens at connect, is shared with the
    // siblings, and is opened again when a connect finds it dropped.
    void setTls(const TlsOptions &tls) { m_tls = tls; }
    const TlsOptions &tls() const { return m_tls; }
    void setSshTunnel(const SshTunnelOptions &ssh);
    const SshTunnelOptions &sshTunnel() const { return m_ssh; }
    // What the server reports of the session's encryption (Ssl_version, Ssl_cipher); empty
    // for a session in the clear.
    const QString &tlsVersion() const { return m_tlsVersion; }
    const QString &tlsCipher() const { return m_tlsCipher; }

    // Connects with the settings. Run as a job, the connect watches the job's "Cancelar":
    // the handshake is given up at once (the socket is shut), not after the timeout, and
    // the connect fails with the interruption error. A failure carries, as its context,
    // what went wrong in Spanish; the message stays the server's or the library's own.
    void connect();
    void open() { connect(); }
    void disconnect();
    void close() { disconnect(); }
    // Safe to ask from any thread: a job that finds the session lost clears the handle on
    // its own thread while the GUI may be asking (a "Reconectar" during a streamed load).
    bool isConnected() const { return m_mysql.load() != nullptr; }

    // Whether the session holds an open transaction, as the server reported with the last
    // statement it answered (its in-transaction status flag). Safe to ask from any thread.
    bool inTransaction() const { return m_inTransaction.load(); }
    // Called, on whatever thread ran the statement, each time that answer changes (also when
    // the session ends). Set it before jobs run; an empty function removes it.
    void setTransactionListener(std::function<void()> listener);

    // The server's id of this session: another connection can stop a running statement
    // with "KILL QUERY <id>". Safe to read from any thread.
    quint64 serverId() const;

    // ---- jobs run on another thread (Executor)
    // A second connection, not yet connected, with this one's settings.
    std::unique_ptr<Connection> sibling() const;
    // Held for the whole of a job, so that jobs on one connection run one after another.
    std::mutex &jobMutex() { return m_jobMutex; }
    // Called by the job's thread around the job. Meanwhile statements from any other
    // thread are refused (the protocol carries one at a time); once `*cancelled` is set,
    // every further statement of the job fails at once as interrupted; and a session that
    // ends does not close the bound queries from the job's thread: afterJob does.
    void beginJob(const std::atomic<bool> *cancelled);
    void endJob();
    // On the queries' own thread once the job is over.
    void afterJob();

    // Runs one statement and discards whatever rows it returns.
    ExecResult execute(const QByteArray &sql);
    ExecResult execute(const QString &sql) { return execute(sql.toUtf8()); }

    // Runs one statement and hands its first result set, read row by row
    // (mysql_use_result), to the reader; later results are read to their end and
    // discarded, so the connection is free for the next statement. Of a text of several
    // statements (setMultiStatements), the first one that returns rows is read. Returns
    // false when no statement produced a result set, with what the last one reported in
    // `result`.
    using ResultReader = std::function<void(st_mysql_res *)>;
    bool executeWithResult(const QByteArray &sql, const ResultReader &reader, ExecResult &result);
    // Runs a text of several statements (setMultiStatements) in one request and hands every
    // result set, in order, to the reader. A statement the server refuses raises its error
    // and ends the request there: the statements after it do not run.
    void executeEachResult(const QByteArray &sql, const ResultReader &reader);

    // Makes `database` the session's default database (mysql_select_db) without ending the
    // session: transactions, temporary tables and user variables stay. The setting for the
    // next connect follows once the server accepted it.
    void selectDatabase(const QString &database);

    // Lets the session take a text of several statements separated by ";" (off after
    // connecting).
    void setMultiStatements(bool on);

    // A string literal for this connection's character set, quotes included.
    QByteArray quoteString(const QByteArray &utf8) const;

    st_mysql *handle() const { return m_mysql; }

    // Queries bound to the connection are closed when it disconnects.
    void attach(Query *query);
    void detach(Query *query);

    // Turns the client library's last error into a DbError (and notices a lost session).
    [[noreturn]] void raiseLastError();

private:
    void ensureConnected() const;
    // Refuses a statement from outside a running job, or one of a cancelled job.
    void checkJobAccess() const;
    // Refuses a request from outside a running job only.
    void checkJobThread() const;
    void closeQueries();
    // The address the client library connects to: the server, or the tunnel's local end.
    std::pair<QString, unsigned> route();
    void readTlsStatus();
    // mysql_real_connect that a cancelled job gives up at once; false on failure.
    bool connectCancellable(st_mysql *mysql, const QByteArray &host, const QByteArray &user,
                            const QByteArray &password, const QByteArray &database, unsigned port);
    bool cancelRequested() const;
    // Takes the transaction flag from the server's last answer.
    void noteStatus();
    void setInTransaction(bool open);
    unsigned drainResults();   // the number of result sets it read

    std::atomic<st_mysql *> m_mysql{nullptr};
    QString m_server = QStringLiteral("127.0.0.1");
    unsigned m_port = 3312;
    QString m_user = QStringLiteral("root");
    QString m_password;
    QString m_database;   // under m_databaseMutex
    mutable std::mutex m_databaseMutex;
    bool m_compress = true;
    unsigned int m_readTimeout = 0;
    TlsOptions m_tls;
    SshTunnelOptions m_ssh;
    // Read by a sibling made on the canceller's thread while a job may be connecting.
    std::atomic<std::shared_ptr<SshTunnel>> m_tunnel;
    QString m_tlsVersion;
    QString m_tlsCipher;
    std::vector<Query *> m_queries;

    std::atomic<quint64> m_serverId{0};
    std::atomic<bool> m_inTransaction{false};
    std::mutex m_listenerMutex;
    std::function<void()> m_transactionListener;
    std::mutex m_jobMutex;
    std::atomic<std::thread::id> m_jobThread{};
    const std::atomic<bool> *m_jobCancelled = nullptr;
    bool m_closePending = false;
};

} // namespace db
