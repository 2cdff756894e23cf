#pragma once

#include "db/Connection.h"
#include "db/DbError.h"

#include <QString>
#include <QTest>

// The private test server started by ./test.sh (see scripts/server.sh). Tests fail hard,
// never skip, when it cannot be reached.
namespace testsupport {

struct ServerParams {
    QString host;
    unsigned port = 0;
    QString user;
    QString password;
};

ServerParams serverParams();

// Sets the connection to the test server (and the database, may be empty) and connects.
void connectTo(db::Connection &connection, const QString &database = {});

// Runs SELECT SLEEP(30) on the connection off the test's thread, stops it after 300 ms as
// "Cancelar" does, and returns the milliseconds until the job gave control back; -1 when it
// had not ended after 10 s.
qint64 msHastaCancelar(db::Connection &connection);

// One scratch schema per test program, created empty and dropped at the end.
class ScratchSchema {
public:
    explicit ScratchSchema(const QString &name);
    ~ScratchSchema();
    const QString &name() const { return m_name; }
    db::Connection &connection() { return m_connection; }
    void exec(const QString &sql);

private:
    QString m_name;
    db::Connection m_connection;
};

} // namespace testsupport

// Runs a statement block; a DbError fails the test with the server's message.
#define DB_CHECK(statement)                                                       \
    do {                                                                          \
        try {                                                                     \
            statement;                                                            \
        } catch (const db::DbError &e_) {                                         \
            QFAIL(qPrintable(QStringLiteral("error del servidor: ") + e_.message())); \
        }                                                                         \
    } while (false)
