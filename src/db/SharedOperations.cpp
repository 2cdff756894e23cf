/*
 * Reads values out of statements run on a Connection through the MySQL C API: each function passes
 * a callback that receives the MYSQL_RES of a result, finds the wanted columns by name among its
 * fields and converts cells from UTF-8. fPrimerosValores joins statements into multi-statement
 * requests of up to PorPeticion each, turning the connection's multi-statement mode on for the
 * whole run and off again both on success and on failure.
 */
#include "SharedOperations.h"

#include <mysql.h>

#include "Connection.h"
#include "Query.h"

#include <algorithm>

namespace db {

std::unique_ptr<Query> fAbrirConsulta(const QString &text, Connection *connection)
{
    if (!connection)
        return nullptr;
    auto query = std::make_unique<Query>(connection);
    query->setSql(text);
    // An exception from open or first destroys the query on its way out to the caller.
    query->open();
    query->first();
    return query;
}

namespace {

// The first row's value of the column named `wanted`; the result is read to its end.
QString firstValue(MYSQL_RES *res, const QByteArray &wanted)
{
    QString value;
    const unsigned count = mysql_num_fields(res);
    const MYSQL_FIELD *fields = mysql_fetch_fields(res);
    int at = -1;
    for (unsigned i = 0; i < count && at < 0; ++i) {
        // Names are compared byte for byte, case included, and the first match wins; fFilas
        // compares without case.
        if (QByteArray(fields[i].name, int(fields[i].name_length)) == wanted)
            at = int(i);
    }
    MYSQL_ROW row = mysql_fetch_row(res);
    // A NULL cell, a missing column or a result without rows leaves the QString null.
    if (row && at >= 0 && row[at]) {
        const unsigned long *lengths = mysql_fetch_lengths(res);
        value = QString::fromUtf8(row[at], qsizetype(lengths[at]));
    }
    // The remaining rows are fetched and dropped, so the result is consumed whatever the caller
    // wanted from it.
    while (mysql_fetch_row(res)) {
    }
    return value;
}

// Statements a request carries at most: a few kilobytes of text.
constexpr qsizetype PorPeticion = 500;

} // namespace

QString fPrimerValor(Connection &connection, const QString &sql, const QString &column)
{
    QString value;
    // Filled by executeWithResult and not read here.
    ExecResult result;
    const QByteArray wanted = column.toUtf8();
    connection.executeWithResult(sql.toUtf8(), [&](MYSQL_RES *res) { value = firstValue(res, wanted); }, result);
    return value;
}

std::vector<std::optional<QString>> fPrimerosValores(Connection &connection, const QStringList &sqls,
                                                     const QString &column,
                                                     const std::function<bool(const DbError &)> &seguir)
{
    // Every value starts unset, and the value of a refused statement stays that way.
    std::vector<std::optional<QString>> values(size_t(sqls.size()));
    const QByteArray wanted = column.toUtf8();
    connection.setMultiStatements(true);
    qsizetype next = 0;
    try {
        while (next < sqls.size()) {
            // Example: 1200 statements go as 0 to 499, 500 to 999 and 1000 to 1199; if statement
            // 120 is refused and seguir accepts the error, the first request yields 0 to 119 and
            // the next one starts at 121.
            const qsizetype end = std::min(sqls.size(), next + PorPeticion);
            QByteArray text;
            for (qsizetype i = next; i < end; ++i) {
                if (i > next)
                    text += ";\n";
                text += sqls.at(i).toUtf8();
            }
            try {
                connection.executeEachResult(text, [&](MYSQL_RES *res) {
                    // next advances with each result, which relies on each statement giving
                    // exactly one result; after an error it names the refused statement.
                    values[size_t(next)] = firstValue(res, wanted);
                    ++next;
                });
            } catch (const DbError &e) {
                // The statement at `next` was refused; the request ended there.
                if (!seguir(e))
                    throw;
                // Skips the refused statement, whose value stays unset, and the loop builds a new
                // request from the one after it.
                ++next;
            }
        }
    } catch (const DbError &) {
        // Back to one statement per request before the error goes on: the session's other
        // users count on it (a lost session starts that way when it connects again).
        if (connection.isConnected())
            connection.setMultiStatements(false);
        throw;
    }
    connection.setMultiStatements(false);
    return values;
}

std::vector<QStringList> fFilas(Connection &connection, const QString &sql, const QStringList &columns)
{
    std::vector<QStringList> rows;
    ExecResult result;
    connection.executeWithResult(sql.toUtf8(), [&](MYSQL_RES *res) {
        const unsigned count = mysql_num_fields(res);
        const MYSQL_FIELD *fields = mysql_fetch_fields(res);
        std::vector<int> at;
        for (const QString &column : columns) {
            // An empty name takes column 0 when the result has any column; -1 marks a column that
            // was not found.
            int found = column.isEmpty() && count > 0 ? 0 : -1;
            const QByteArray wanted = column.toUtf8();
            for (unsigned i = 0; i < count && found < 0; ++i) {
                if (QByteArray(fields[i].name, int(fields[i].name_length)).compare(wanted, Qt::CaseInsensitive) == 0)
                    found = int(i);
            }
            at.push_back(found);
        }
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long *lengths = mysql_fetch_lengths(res);
            QStringList values;
            for (const int i : at) {
                if (i < 0 || !row[i]) {
                    values << QString();
                    continue;
                }
                QString v = QString::fromUtf8(row[i], qsizetype(lengths[i]));
                // Keeps a non-NULL empty cell apart from NULL, should fromUtf8 give a null string
                // for zero bytes.
                if (v.isNull())
                    v = QStringLiteral("");
                values << v;
            }
            rows.push_back(std::move(values));
        }
    }, result);
    return rows;
}

} // namespace db
